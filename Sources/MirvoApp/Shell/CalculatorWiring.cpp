#include "MirvoApp/Shell/CalculatorWiring.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Host/Automation.h"
#include "MirvoApp/Host/AutomationEntry.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Host/HotKey.h"
#include "MirvoApp/Host/TraceLog.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/MirvoMainApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace CalculatorWiring {

namespace {

QString number(double value) {
    // The shortest form, as a frame's numbers are written: 1120, not 1120.0.
    return QString::number(value, 'g', 15);
}

void bringForward(QWidget* window) {
    window->raise();
    window->activateWindow();
    if (QWindow* handle = window->windowHandle()) {
        handle->requestActivate();
    }
}

void startShot(MirvoMainApp& app, CalculatorHost& host) {
    const auto arguments = UserDefaults::launchArguments();
    const auto target = OskelShot::target(arguments);
    if (!target) {
        return;
    }
    const auto size = OskelShot::size(arguments);
    const bool scroll = OskelShot::scroll(arguments);
    // Queued: the window's content is still being shown when it says so, and the run changes pages.
    QObject::connect(
        &app.window(), &MainWindow::contentShown, &host,
        [&app, &host, target = *target, size, scroll] {
            auto scheduler = defaultScheduler();
            if (!target.module) {
                OskelShot::photographAlone(AutomationEntry::monthGrid(app.model().calendar()), target.picture,
                                           scheduler, Automation::quitApplication);
                return;
            }
            QPointer<CalculatorHost> weakHost(&host);
            OskelShot::Windows windows;
            windows.mainWindow = frontWindow;
            windows.select = [&app](Module module) { app.model().setSelection(module); };
            windows.webSnapshot = [weakHost] { return AutomationEntry::webPicture(weakHost); };
            (new OskelShot::Run(target, size, scroll, windows, scheduler, Automation::quitApplication, &host))
                ->start();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace

QWidget* frontWindow() {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        for (QWidget* widget : widgets) {
            if (widget->windowHandle() != window || !qobject_cast<QMainWindow*>(widget)) {
                continue;
            }
            if (widget->isVisible() && !widget->isMinimized()) {
                return widget;
            }
        }
    }
    return nullptr;
}

void install(MirvoMainApp& app, CalculatorHost& host) {
    MainWindow& window = app.window();
    auto painted = std::make_shared<bool>(false);
    auto entry = [&app, &host, painted] {
        windowShown(
            host, &app.model(), [&app] { app.start(); }, *painted);
    };
    // The action is installed at once, so a command line handled right after start-up finds it; the
    // page itself starts loading only once the window has been painted, never delaying that.
    QObject::connect(&window, &MainWindow::contentShown, &host, entry);
    // Direct: the signal comes once the frame is on screen, outside any paint, and the engine's library
    // starts loading on its thread at once, not behind the window icon the window draws next.
    QObject::connect(&window, &MainWindow::firstPainted, &host, [&host, painted] {
        *painted = true;
        host.webSoon();
    });
    // A test run reports it itself, as the reason for its status.
    if (!OskelTest::input()) {
        QObject::connect(&host, &CalculatorHost::webUnavailable, &host, [](const QString& reason) {
            std::fprintf(stderr, "mirvo-oskel: the calculator page cannot start: %s\n", qPrintable(reason));
        });
    }
    QObject::connect(&app, &MirvoMainApp::commandLine, &host,
                     [&host](const QStringList& arguments) { handleCommandLine(host, arguments); });
    QTimer::singleShot(0, &host, [&host] { launched(host).release()->setParent(&host); });
}

void windowShown(CalculatorHost& host, AppModel* model, std::function<void()> openWindow, bool makeWeb) {
    oskelTrace(QStringLiteral("window up"));
    QPointer<AppModel> weakModel(model);
    host.showCalculator = [weakModel, openWindow = std::move(openWindow)] {
        if (weakModel) {
            weakModel->setSelection(Module::calculator);
        }
        if (QWidget* window = frontWindow()) {
            bringForward(window);
        } else if (openWindow) {
            openWindow();
        }
    };
    if (makeWeb) {
        host.web();
    }
}

QString windowFrames() {
    QStringList frames;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible()) {
            continue;
        }
        const QRect frame = window->frameGeometry();
        frames.append(
            QStringLiteral("\"{{%1, %2}, {%3, %4}}\"")
                .arg(number(frame.x()), number(frame.y()), number(frame.width()), number(frame.height())));
    }
    return u'[' + frames.join(QStringLiteral(", ")) + u']';
}

std::unique_ptr<HotKey> launched(CalculatorHost& host) {
    oskelTrace(QStringLiteral("launched, windows: ") +
               QString::number(QGuiApplication::topLevelWindows().size()));
    QTimer::singleShot(1500, Qt::PreciseTimer, &host,
                       [] { oskelTrace(QStringLiteral("window frames: ") + windowFrames()); });
    QPointer<CalculatorHost> weakHost(&host);
    return std::make_unique<HotKey>([weakHost] {
        if (weakHost) {
            weakHost->showCalculator();
            weakHost->sendClipboard();
        }
    });
}

void automate(MirvoMainApp& app, CalculatorHost& host) {
    if (const auto input = OskelTest::input()) {
        if (AutomationEntry::testRun(host, *input, Automation::quitApplication)) {
            // The window opens on the calculator, so the page is laid out at the window's size when it
            // answers.
            app.model().setSelection(Module::calculator);
        }
    }
    startShot(app, host);
}

bool handleCommandLine(CalculatorHost& host, const QStringList& arguments) {
    bool found = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--show-calculator")) {
            found = true;
            host.showCalculator();
            host.sendClipboard();
        } else if (arguments[i] == QLatin1String("--add-up")) {
            found = true;
            if (i + 1 >= arguments.size()) {
                continue;
            }
            const QString text = arguments[++i];
            // Only an empty text is ignored: a selection of spaces is still handed over.
            if (!text.isEmpty()) {
                host.showCalculator();
                host.send({{QStringLiteral("text"), text}});
            }
        }
    }
    return found;
}

} // namespace CalculatorWiring
