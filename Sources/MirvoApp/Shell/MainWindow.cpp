#include "MirvoApp/Shell/MainWindow.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/FirstPicture.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/AppMark.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Shell/Menus.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Shell/PagesAhead.h"
#include "MirvoApp/Shell/Sidebar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTimer>

namespace {

/// The hairline between the sidebar and the page.
class Divider final : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::pageBackground(Theme::isDark(this)));
        painter.fillRect(rect(), Theme::separator(Theme::isDark(this)));
    }
};

class Splitter final : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override { return new Divider(orientation(), this); }
};

} // namespace

MainWindow::MainWindow(const PageContext& context, QWidget* parent)
    : QMainWindow(parent), model_(context.model) {
    setObjectName(QStringLiteral("mainWindow"));
    // Before the pages: a restored page's work on other threads waits for this window's first picture.
    FirstPicture::expect();
    connect(this, &QObject::destroyed, [] { FirstPicture::shown(); });

    splitter_ = new Splitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("mainSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(1);
    sidebar_ = new Sidebar(model_, splitter_);
    pages_ = new PageHost(context, splitter_);
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(pages_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setMinimumSize(minimumContentSize);
    setCentralWidget(splitter_);

    Menus::install(*this, model_, [this] { quit(); });

    resize(defaultContentSize.width(), defaultContentSize.height() + menuBar()->sizeHint().height());
    splitter_->setSizes({Sidebar::idealColumnWidth, defaultContentSize.width() - Sidebar::idealColumnWidth});

    updateTitle();
    connect(&model_, &AppModel::selectionChanged, this, &MainWindow::updateTitle);
    // Said where it is seen whatever page is open; the settings page keeps saying it.
    connect(&model_, &AppModel::storeReplacedFound, this,
            [this] { showNotice(Loc::t(AppModel::storeReplacedText)); });
    connect(&model_, &AppModel::storeDamagedFound, this,
            [this] { showNotice(Loc::t(AppModel::storeDamagedText)); });
    // What the first visits of some pages would wait for is worked out once the program has started.
    PagesAhead::install(*this, context.calculator);
}

void MainWindow::updateTitle() {
    setWindowTitle(Loc::t(model_.selection().title()));
}

void MainWindow::present() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void MainWindow::showNotice(const QString& text) {
    statusBar()->showMessage(text, 8000);
}

void MainWindow::quit() {
    if (quitting_) {
        return;
    }
    const std::optional<int> status = quitCheck_ ? quitCheck_() : std::optional<int>(0);
    if (!status) {
        return;
    }
    quitting_ = true;
    QCoreApplication::exit(*status);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program, so it asks what Quit asks.
    if (!quitting_ && quitCheck_) {
        const std::optional<int> status = quitCheck_();
        if (!status) {
            event->ignore();
            return;
        }
        quitting_ = true;
        if (*status != 0) {
            QCoreApplication::exit(*status);
        }
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    emit contentShown();
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // The window is the first widget of the frame to paint: the signal waits until its
        // content is painted and on screen too, so nothing that listens delays that frame. The
        // icon, drawn at every size, can come a moment later as well.
        QTimer::singleShot(0, this, [this] {
            FirstPicture::shown();
            emit firstPainted();
            setWindowIcon(AppMark::icon());
        });
    }
    return handled;
}
