#include "MirvoApp/Base/AppInfo.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Shell/CalculatorWiring.h"
#include "MirvoApp/Shell/InterfaceStart.h"
#include "MirvoApp/Shell/MirvoMainApp.h"
#include "MirvoApp/Shell/QuitSignals.h"
#include "MirvoApp/Shell/SingleInstance.h"
#include "MirvoApp/Shell/StartupWarmUp.h"
#include "MirvoCore/Store/DatabaseLock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    StartupWarmUp warmUp;
    CalculatorHost::prepareApplication();
    QApplication app(argc, argv);
    // The thread uses the application object: it ends first, whichever way main returns.
    const auto joinWarmUp = qScopeGuard([&warmUp] { warmUp.finish(); });
    QApplication::setApplicationName(QStringLiteral("Mirvo Oskel"));
    QApplication::setApplicationVersion(AppInfo::buildVersion());
    // Wayland matches the window to mirvo-oskel.desktop (its name and icon) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("mirvo-oskel"));
    InterfaceStart::apply(app);
    warmUp.applicationMade();

    // One instance per database: a later launch on the same file hands over its command line and ends.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // The file is made here if need be, so that it can be locked and named by its device and inode.
    const QString database = MirvoMainApp::databasePath();
    auto databaseLock = std::make_unique<DatabaseLock>(QFile::encodeName(database).toStdString());
    SingleInstance channel(SingleInstance::channelName(database));
    channel.guard(std::move(databaseLock));
    switch (channel.claim(arguments, QDir::currentPath())) {
    case SingleInstance::Claim::forwarded:
        return 0;
    case SingleInstance::Claim::tooLarge:
        std::fprintf(
            stderr,
            "mirvo-oskel: the text is too large to hand to the running Mirvo Oskel (at most %lld bytes); "
            "nothing was sent.\n",
            static_cast<long long>(SingleInstance::maximumMessageSize));
        return 2;
    case SingleInstance::Claim::refused:
        std::fprintf(stderr, "mirvo-oskel: the running Mirvo Oskel could not read the command line.\n");
        return 1;
    case SingleInstance::Claim::unanswered:
        std::fprintf(stderr, "mirvo-oskel: Mirvo Oskel already runs on this database but does not answer.\n");
        return 1;
    case SingleInstance::Claim::heldElsewhere:
        std::fprintf(stderr,
                     "mirvo-oskel: Mirvo Oskel already runs on this database in another session, where it "
                     "cannot be reached; this one ends so that only one writes to the file: %s\n",
                     QFile::encodeName(database).constData());
        return 1;
    case SingleInstance::Claim::listening:
        break;
    }

    MirvoMainApp mirvo(&channel);
    CalculatorWiring::install(mirvo, mirvo.calculator());
    CalculatorWiring::automate(mirvo, mirvo.calculator());
    // kill, a shutdown and a closing terminal end the program the way Quit does.
    QuitSignals endSignals([&mirvo](int) { mirvo.quitBySignal(); });
    mirvo.start();
    mirvo.handleCommandLine(arguments, QDir::currentPath());
    return QApplication::exec();
}
