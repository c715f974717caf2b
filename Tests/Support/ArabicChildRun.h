#pragma once

// The interface language is fixed for a process, so an application suite runs its cases a second
// time in a child process of the same test program with the Arabic interface. Header only: just the
// suites that have Qt include it.

#include "Support/ChildOutput.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <string>

namespace MirvoTest {

struct ChildRun {
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    /// Ready to quote in a failure message.
    std::string output;
};

/// Runs this test program again on the cases `filter` selects (a GoogleTest filter), with the Arabic
/// interface, and waits at most `timeoutMs` for it.
inline ChildRun runInArabic(const QString& filter, int timeoutMs) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRVO_TEST_ARABIC"), QStringLiteral("1"));
    // The system locale may be read before the suite's set-up runs: the child starts in Arabic.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ar"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_brief=1")});
    ChildRun run;
    run.finished = child.waitForFinished(timeoutMs);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.exitStatus = child.exitStatus();
    run.exitCode = child.exitCode();
    run.output = quotedChildOutput(QString::fromUtf8(child.readAll()).toStdString());
    return run;
}

} // namespace MirvoTest
