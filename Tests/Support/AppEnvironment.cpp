/*
 * Prepares the process for widget tests and supplies the helpers that drive and inspect widgets.
 * useEnvironment registers an environment with GoogleTest; its SetUp points settings and data at a
 * temporary folder and only then builds the QApplication, which reads such variables as it starts.
 * Helpers that press keys call settle before they look at the result, so that queued work is done.
 * Whether focus can be seen is decided by comparing pictures of a widget taken with and without
 * it. The same tests can run again with the Arabic interface in a child process, which
 * MIRVO_TEST_ARABIC switches over.
 */
#include "Support/AppEnvironment.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Shell/InterfaceStart.h"
#include "MirvoCore/Store/Store.h"
#include "Support/ArabicChildRun.h"
#include "Support/DrawnText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

namespace AppTest {

namespace {

// Created on first use and shared by SetUp and scratch, so both name the same folder. It is
// removed at process exit, after TearDown has destroyed the application.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The number of ExpectedDialogs objects alive. A count, unlike a flag, lets such scopes nest;
// above zero, DialogWatch lets dialogs through.
int expectedDialogs = 0;

/// Fails the running test when a modal dialog opens that it did not expect, and rejects the dialog as
/// soon as its own event loop runs, so that the code waiting on it goes on as after a Cancel.
class DialogWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter sees the events of other objects too, so the
        // widget check must come before the cast below.
        if (event->type() != QEvent::Show || !watched->isWidgetType() || expectedDialogs > 0) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isModal()) {
            return false;
        }
        QString text;
        if (const auto* box = qobject_cast<const QMessageBox*>(window)) {
            text = box->text();
        }
        ADD_FAILURE() << "a modal dialog opened that the test did not expect: "
                      << window->metaObject()->className() << " \"" << window->objectName().toStdString()
                      << "\" \"" << window->windowTitle().toStdString() << "\" " << text.toStdString();
        // The call is queued because exec shows a dialog before it starts its event loop. With
        // window as the context object, the call is dropped if the window is destroyed first.
        QMetaObject::invokeMethod(
            window,
            [window] {
                if (auto* dialog = qobject_cast<QDialog*>(window)) {
                    dialog->reject();
                } else {
                    window->close();
                }
            },
            Qt::QueuedConnection);
        return false;
    }
};

class Environment final : public testing::Environment {
public:
    explicit Environment(Options options) : options_(options) {}

    void SetUp() override {
        const QString root = folder().path();
        for (const char* sub : {"config", "data", "runtime"}) {
            QDir(root).mkpath(QString::fromLatin1(sub));
        }
        // Qt expects the runtime folder to be open to its owner alone and warns otherwise.
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Settings, data and the language must not come from the machine the tests run on.
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
        qputenv("LANGUAGE", arabicRun() ? "ar" : "en");
        qunsetenv("MIRVO_TRACE");
        // The Arabic run collects the texts the translation table lacks (unless the suite named its own
        // file first), so a page that shows an untranslated text fails its own suite.
        if (arabicRun() && !qEnvironmentVariableIsSet("MIRVO_MISSES")) {
            qputenv("MIRVO_MISSES", QFile::encodeName(root + QStringLiteral("/misses.txt")));
        }
        // A platform already chosen is kept; otherwise the tests run without a display.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // The programs these tests start inherit the switch too.
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        }
        // Qt WebEngine needs its set-up done before the QApplication exists, so this cannot move
        // below the next step.
        if (options_.webEngine) {
            CalculatorHost::prepareApplication();
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // The watch is a child of the application and is deleted with it.
        app_->installEventFilter(new DialogWatch(app_.get()));
        // The program's control style, and the language deciding the core's names, the translator and
        // the direction, as the program's start-up sets them.
        InterfaceStart::apply(*app_);
        if (options_.afterStart) {
            options_.afterStart();
        }
        // English the translation table never sees (a text built in English, a stored value) is found
        // where it is drawn.
        if (arabicRun()) {
            watchDrawnText();
        }
    }

    // GoogleTest keeps the environment object until late in the shutdown, so the application is
    // destroyed here, while static objects it may use still exist.
    void TearDown() override { app_.reset(); }

private:
    Options options_;
    // QApplication keeps using argc and argv after its constructor returns. They are therefore
    // members, declared before app_ so that they outlive it.
    int argc_ = 1;
    char name_[16] = "mirvo-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace

// GoogleTest takes ownership of the environment. Returning a value lets a call initialise a
// namespace-scope variable, which registers the environment before the tests run.
bool useEnvironment(Options options) {
    testing::AddGlobalTestEnvironment(new Environment(options));
    return true;
}

bool arabicRun() {
    return qEnvironmentVariable("MIRVO_TEST_ARABIC") == QLatin1String("1");
}

QString scratch() {
    return folder().path();
}

// Emptying the file after reading means that a miss is handed out once. Opening it for reading and
// writing creates it if it is absent, which gives an empty list.
QStringList takeMisses() {
    if (!qEnvironmentVariableIsSet("MIRVO_MISSES")) {
        return {};
    }
    QFile file(qEnvironmentVariable("MIRVO_MISSES"));
    if (!file.open(QIODevice::ReadWrite)) {
        return {};
    }
    const QStringList missed = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.resize(0);
    return missed;
}

// Handling one event can post another, hence several rounds; a longer chain may still be pending
// afterwards. Deferred deletions are sent by name because processEvents, called outside an event
// loop, does not carry them out.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

ExpectedDialogs::ExpectedDialogs() {
    ++expectedDialogs;
}

ExpectedDialogs::~ExpectedDialogs() {
    --expectedDialogs;
}

// An editable combo box or a spin box also has an inner line edit among its children, so the same
// text can appear twice in the result.
QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    QList<const QWidget*> widgets{root};
    for (QWidget* child : root->findChildren<QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* widget : widgets) {
        // isVisibleTo asks whether the widget would show if root did, so this also works on a page
        // that was never shown. The root itself is kept even when hidden.
        if (!widget->isVisibleTo(root) && widget != root) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts.append(label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts.append(button->text());
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
            texts.append(spin->text());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            texts.append(combo->currentText());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            texts.append(edit->text());
        }
    }
    texts.removeAll(QString());
    return texts;
}

QStringList withEasternDigits(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts) {
        // One such digit is enough. The ranges are the Arabic-Indic digits and their extended
        // forms, used for Persian among others.
        const bool eastern = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return (c.unicode() >= 0x0660 && c.unicode() <= 0x0669) ||
                   (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9);
        });
        if (eastern) {
            found.append(text);
        }
    }
    return found;
}

void click(QWidget* widget, QPoint pos) {
    // The point (-1, -1) stands for the centre of the widget.
    if (pos == QPoint(-1, -1)) {
        pos = widget->rect().center();
    }
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The last argument but one gives the buttons still down, which after a release is none. Both
    // events go straight to the widget without hit testing, so a widget covered by another gets
    // them too.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

QImage drawn(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The window background flag is left out, so pixels that nothing paints stay transparent.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    // Pictures of different sizes count as wholly different: 10 x 10 against 10 x 12 gives 120.
    if (a.size() != b.size()) {
        return std::max(a.width() * a.height(), b.width() * b.height());
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) == b.pixel(x, y) ? 0 : 1;
        }
    }
    return count;
}

void expectTabRingsAlong(const std::vector<QWidget*>& stops, const char* what) {
    ASSERT_FALSE(stops.empty());
    // These pictures are the baseline for both the ring appearing and the ring going away, so no
    // stop may have the focus when this is called.
    std::vector<QImage> unfocused;
    for (QWidget* stop : stops) {
        unfocused.push_back(drawn(stop));
    }
    // Focus starts before the first stop so that it arrives there by Tab, as from the keyboard.
    // The focus chain also holds widgets that Tab passes over, so several presses may be needed.
    stops.front()->previousInFocusChain()->setFocus(Qt::OtherFocusReason);
    settle();
    for (int step = 0; step < 10 && !stops.front()->hasFocus(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    for (std::size_t index = 0; index < stops.size(); ++index) {
        SCOPED_TRACE(index);
        if (index > 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
        }
        ASSERT_TRUE(stops[index]->hasFocus()) << "Tab skips a " << what;
        EXPECT_TRUE(Theme::showsFocusRing(stops[index]));
        // More pixels than the widget is high must change. A vertical line one pixel wide, such as
        // a text cursor, changes at most that many and does not pass for a ring.
        EXPECT_GT(differingPixels(unfocused[index], drawn(stops[index])), stops[index]->height())
            << "the focused " << what << " looks as it does without the focus";
        if (index > 0) {
            EXPECT_EQ(differingPixels(unfocused[index - 1], drawn(stops[index - 1])), 0)
                << "the ring stays on the " << what << " the focus left";
        }
    }
}

namespace {

QImage drawnAlone(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Leaving out DrawChildren gives the widget's own painting, without what its children show.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

std::string named(const QWidget* widget) {
    return widget ? std::string(widget->metaObject()->className()) + " \"" +
                        widget->objectName().toStdString() + '"'
                  : std::string("nothing");
}

} // namespace

std::vector<QWidget*> tabUntil(QWidget* target, int limit) {
    return tabUntil([target](QWidget* focused) { return focused == target; }, limit);
}

// The result runs from the widget focused at the call to the one reached, both included: from A by
// way of B to C it is A, B, C. The test is skipped before the first press, so a walk that starts
// on its target goes round until it comes back. On failure the stops met so far are returned.
std::vector<QWidget*> tabUntil(const std::function<bool(QWidget*)>& reached, int limit) {
    std::vector<QWidget*> stops;
    for (int step = 0; step <= limit; ++step) {
        QWidget* stop = QApplication::focusWidget();
        stops.push_back(stop);
        if (step > 0 && reached(stop)) {
            return stops;
        }
        if (!stop) {
            ADD_FAILURE() << "nothing has the focus after " << step << " presses of Tab";
            return stops;
        }
        // Where the walk starts from a click, the focus is the mouse's, which shows no ring.
        const bool shown = step > 0 || stop->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        const QImage whole = drawn(stop);
        const QImage alone = drawnAlone(stop);
        QTest::keyClick(stop, Qt::Key_Tab);
        settle();
        QWidget* next = QApplication::focusWidget();
        // When Tab moves into a child, the child's own ring would change the picture of its parent
        // and hide a missing one. The pictures without children are compared then, so the change
        // has to be the stop's own.
        const bool into = next && stop->isAncestorOf(next);
        if (shown) {
            EXPECT_GT(differingPixels(into ? alone : whole, into ? drawnAlone(stop) : drawn(stop)), 0)
                << named(stop) << " takes the focus (stop " << step << ") but shows nothing of it";
        }
    }
    ADD_FAILURE() << "Tab did not reach its mark in " << limit << " presses";
    return stops;
}

void expectArabicRunPasses(const QString& filter, int timeoutMs) {
    ASSERT_FALSE(Loc::arabic());
    // The child must not start children of its own.
    const QString self = QStringLiteral("ArabicRun.TheSuitePassesWithTheArabicInterface");
    QString cases = filter.isEmpty() ? QStringLiteral("*") : filter;
    // In a GoogleTest filter everything after the first minus is excluded, with colons between the
    // patterns. So * becomes *- and this test's name, while a filter that already has a minus gets
    // the name added after a colon.
    cases += cases.contains(u'-') ? u':' + self : u'-' + self;
    const MirvoTest::ChildRun run = MirvoTest::runInArabic(cases, timeoutMs);
    // A child that did not finish has no exit status worth checking. One that crashed did finish,
    // so the kind of exit is checked apart from the code.
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

} // namespace AppTest
