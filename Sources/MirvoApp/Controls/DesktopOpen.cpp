#include "MirvoApp/Controls/DesktopOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace DesktopOpen {

namespace {

/// Qt takes the portal in these sandboxes, where no program of the desktop can be run.
bool sandboxed() {
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

/// Tells of a failure once the current event is handled, as the watched route does, so a caller never
/// hears of it in the middle of its own command.
void tellLater(QObject* context, std::function<void()> failed) {
    QTimer::singleShot(0, context, std::move(failed));
}

} // namespace

void open(const QString& path, QObject* context, std::function<void()> failed) {
    const QString opener =
        sandboxed() ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            tellLater(context, std::move(failed));
        }
        return;
    }
    // Owned by the application, not the page: an application xdg-open waits for (on a desktop without a
    // session of its own it runs the viewer until that is closed) stays when the page goes.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({path});
    // The application it starts shares our output (where xdg-open's own complaint also goes) and reads
    // nothing: it never depends on pipes this process might close.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QPointer<QObject> guard(context);
    auto report = [guard, failed = std::move(failed)] {
        if (guard && failed) {
            failed();
        }
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             report();
                         }
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             report();
                             process->deleteLater();
                         }
                     });
    // A program still waited for when the application ends is let go quietly; what it started stays.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    });
    process->start();
}

} // namespace DesktopOpen
