#include "MirvoApp/Shell/MirvoMainApp.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/Bell.h"
#include "MirvoApp/Host/Automation.h"
#include "MirvoApp/Host/PendraHost.h"
#include "MirvoApp/Shell/LanguageSwitch.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/SingleInstance.h"
#include "MirvoApp/Shell/WindowPlacer.h"
#include "MirvoCore/Store/Store.h"

#include <QFile>

#include <filesystem>
#include <optional>

MirvoMainApp::MirvoMainApp(SingleInstance* channel, QObject* parent)
    : QObject(parent), channel_(channel), calculator_(std::make_unique<PendraHost>()) {
    if (channel_) {
        connect(channel_, &SingleInstance::received, this,
                [this](const QStringList& arguments, const QString& workingDirectory) {
                    // A later launch means the user wants the window.
                    if (window_) {
                        window_->present();
                    }
                    handleCommandLine(arguments, workingDirectory);
                });
    }
    LanguageSwitch::Hooks hooks = LanguageSwitch::defaultHooks();
    hooks.release = [this] {
        if (channel_) {
            channel_->stopListening();
        }
    };
    hooks.reclaim = [this] {
        if (channel_) {
            channel_->listen();
        }
    };
    hooks.report = [this](const QString& message) {
        if (window_) {
            window_->showNotice(message);
        }
    };
    LanguageSwitch::setHooks(std::move(hooks));
}

MirvoMainApp::~MirvoMainApp() {
    LanguageSwitch::setHooks(LanguageSwitch::defaultHooks());
    window_.reset();
    calculator_.reset();
}

QString MirvoMainApp::databasePath() {
    const auto arguments = UserDefaults::launchArguments();
    std::optional<QString> value;
    if (auto found = arguments.constFind(QStringLiteral("MirvoDatabase")); found != arguments.constEnd()) {
        value = *found;
    }
    const std::filesystem::path path = AppModel::databaseArgument(value).value_or(Store::defaultURL());
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

AppModel& MirvoMainApp::model() {
    if (!model_) {
        model_ = std::make_unique<AppModel>(AppModel::launchStore());
    }
    return *model_;
}

RunServices& MirvoMainApp::services() {
    if (!services_) {
        services_ = std::make_unique<RunServices>(model().sharedStore());
    }
    return *services_;
}

ClockState& MirvoMainApp::clock() {
    if (!clock_) {
        clock_ = std::make_unique<ClockState>(model().scheduler());
        clock_->bell = [this] { Bell::ring(window_.get()); };
        ClockState* clock = clock_.get();
        QObject::connect(clock, &ClockState::changed, clock, [clock] {
            if (clock->tEnd()) {
                Bell::prepare();
            }
        });
    }
    return *clock_;
}

PageContext MirvoMainApp::pageContext() {
    PageContext context{model(), model().scheduler(), services()};
    context.clock = &clock();
    context.calculator = calculator_.get();
    context.launch.demo = OskelShot::demo();
    context.switchLanguage = [](bool arabic) { Loc::switchTo(arabic); };
    return context;
}

MainWindow& MirvoMainApp::window() {
    if (!window_) {
        window_ = std::make_unique<MainWindow>(pageContext());
    }
    return *window_;
}

void MirvoMainApp::start() {
    MainWindow& main = window();
    WindowPlacer::restore(main);
    main.show();
}

void MirvoMainApp::handleCommandLine(const QStringList& arguments, const QString& workingDirectory) {
    // The calculator host connects to commandLine and acts on "--show-calculator" and
    // "--add-up TEXT" itself; nothing else of a command line needs the running instance.
    emit commandLine(arguments, workingDirectory);
}
