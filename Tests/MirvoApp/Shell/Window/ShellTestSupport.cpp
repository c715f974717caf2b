/*
 * Gives the test executable one QApplication in private XDG folders. GoogleTest calls SetUp before
 * the first test and TearDown after the last; in between, tests share that application, the
 * scratch folder and the interface language picked by arabicRun. The environment variables are set
 * before the application is made, because Qt reads its platform then.
 */
#include "ShellTestSupport.h"

#include "MirvoApp/Host/PendraHost.h"
#include "MirvoApp/Shell/AppModel.h"
#include "MirvoApp/Shell/Loc.h"
#include "MirvoApp/Shell/Scheduler.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Store/Store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

class ApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        const QString root = folder().path();
        for (const char* sub : {"config", "data", "runtime"}) {
            QDir(root).mkpath(QString::fromLatin1(sub));
        }
        // The XDG runtime directory must be mode 0700, its owner's alone.
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
        qputenv("LANGUAGE", ShellTest::arabicRun() ? "ar" : "en");
        // A platform chosen by the caller stays; offscreen needs no display.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // As main() does: the calculator page (the first module) runs in the web engine, whose
        // sandbox refuses to start as root; the program these tests start inherits the switch.
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        }
        PendraHost::prepareApplication();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // As main() does: the names switch and the direction follow the interface language.
        CalendarKit::arabicNames = Loc::arabic();
        Loc::installTranslator(*app_);
        QApplication::setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    }
    void TearDown() override {
        // The shared host ends while the application still exists.
        PendraHost::endShared();
        app_.reset();
    }

private:
    // Members, not locals: QApplication keeps references to argc and argv for as long as it lives.
    int argc_ = 1;
    char name_[16] = "mirvo-shell";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

namespace ShellTest {

// Only the exact value 1 counts; unset, empty or 0 means the English run.
bool arabicRun() {
    return qEnvironmentVariable("MIRVO_TEST_ARABIC") == QLatin1String("1");
}

QString scratch() {
    return folder().path();
}

// processEvents alone leaves deleteLater objects alive when no event loop runs, hence the explicit
// DeferredDelete pass. Further rounds deliver what earlier handlers posted; timers not yet due
// stay pending.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The store has to be initialised before the model, which receives it.
ModelOnFile::ModelOnFile(const QString& path)
    : store(std::make_shared<Store>(std::filesystem::path(QFile::encodeName(path).toStdString()))),
      model(std::make_unique<AppModel>(store, std::make_shared<ManualScheduler>())) {}

ModelOnFile::~ModelOnFile() = default;

} // namespace ShellTest
