/*
 * Sets up a run (a model, services and a stopwatch sharing one store and one scheduler) and drives
 * widgets over it with clicks and key presses. The services and the stopwatch are made when first
 * asked for, and a page context gathers them with the model. Input and resizing are followed by
 * settling, so callers see the state after the queued events have run. Teardown settles once more,
 * then fails the test if Arabic forms were missing or Latin words were drawn.
 */
#include "Support/PageFixture.h"

#include "Support/DrawnText.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Shell/Sidebar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

namespace PageTest {

void click(QWidget* widget) {
    AppTest::click(widget);
    settle();
}

// Sizes the widget twice: the page gets its real width in the first layout, and only then can its
// height for that width be asked. With heights of 1000, 900 and 950 the largest wins, and the
// widget becomes 1024 high.
QImage shoot(QWidget* widget, int width, const QString& name) {
    widget->resize(width, 800);
    widget->show();
    settle();
    int height = 800;
    if (auto* chrome = widget->findChild<PageChrome*>()) {
        // The scroll area never makes the page shorter than its minimum, which counts wrapped texts at
        // their narrowest.
        height = std::max({chrome->page()->heightForWidth(chrome->page()->width()),
                           chrome->page()->sizeHint().height(), chrome->page()->minimumSizeHint().height()}) +
                 24;
    }
    widget->resize(width, height);
    settle();
    const QImage image = widget->grab().toImage();
    keep(image, name);
    return image;
}

void keep(const QImage& image, const QString& name) {
    const QString shots = qEnvironmentVariable("MIRVO_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        image.save(QDir(shots).filePath(
            QStringLiteral("%1-%2.png")
                .arg(name, Loc::arabic() ? QStringLiteral("ar") : QStringLiteral("en"))));
    }
}

// Members are built in declaration order, so the folder exists before the path and the store that
// need it. Destruction runs backwards, letting go of the store before the folder is removed.
Run::Run()
    : path(QFile::encodeName(folder.filePath(QStringLiteral("mirvo.sqlite"))).toStdString()),
      store(std::make_shared<Store>(path)) {
    model = std::make_unique<AppModel>(store, scheduler);
}

WindowOnPage::WindowOnPage(Run& run, Module module) {
    window_ = std::make_unique<MainWindow>(run.context());
    window_->resize(MainWindow::defaultContentSize);
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    settle();
    QListWidget* list = window_->sidebar()->list();
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (const auto shown = Sidebar::module(item); shown && *shown == module) {
            // The click below uses viewport coordinates, so a row scrolled out of view would be
            // missed.
            list->scrollToItem(item);
            settle();
            // Through the window, as the system hands a click over: the list takes the focus from it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(item).center());
            break;
        }
    }
    settle();
    EXPECT_EQ(run.model->selection(), module) << "the sidebar row was not chosen";
    EXPECT_EQ(QApplication::focusWidget(), list);
}

// Defined here because the header only forward-declares MainWindow, and unique_ptr needs the
// complete type to delete it.
WindowOnPage::~WindowOnPage() = default;

QWidget* WindowOnPage::window() const {
    return window_.get();
}

QWidget* WindowOnPage::page() const {
    return window_->pageHost()->page();
}

QWidget* WindowOnPage::sidebarList() const {
    return window_->sidebar()->list();
}

QWidget* WindowOnPage::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window_.get(), key, modifiers);
    settle();
    return QApplication::focusWidget();
}

void PageFixture::TearDown() {
    settle();
    // Every text a page showed in Arabic has its Arabic form.
    const QStringList missed = AppTest::takeMisses();
    EXPECT_TRUE(missed.isEmpty()) << "shown without an Arabic form: \""
                                  << missed.join(QStringLiteral("\", \"")).toStdString() << "\"";
    // And no English reached the Arabic window some other way.
    const QStringList latin = AppTest::takeDrawnLatin();
    EXPECT_TRUE(latin.isEmpty()) << "Latin words drawn in the Arabic window: "
                                 << latin.join(QStringLiteral("; ")).toStdString();
}

// The endpoints are passed on the first call, which context() also makes, so set them before
// either.
RunServices& Run::services() {
    if (!services_) {
        services_ = std::make_unique<RunServices>(store, scheduler, endpoints);
    }
    return *services_;
}

ClockState& Run::stopwatch() {
    if (!stopwatch_) {
        stopwatch_ = std::make_unique<ClockState>(scheduler);
    }
    return *stopwatch_;
}

PageContext Run::context() {
    return PageContext{*model, scheduler, services(), stopwatch()};
}

} // namespace PageTest
