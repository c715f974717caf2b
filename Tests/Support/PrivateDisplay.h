#pragma once

// An X server of a test's own, for the cases that need a real one (the clipboard between programs, a
// global hot key, keys pressed through XTest): the test starts Xvfb on a display it picks itself, and
// runs some of its own cases again, as child processes of this test program, on that display.

#include "Support/ChildOutput.h"
#include "Support/WaitUntil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace AppTest {

class PrivateDisplay {
public:
    /// Starts `xvfb` with one screen of `screen` ("800x600x24"); `name()` is empty when it did not start.
    PrivateDisplay(const QString& xvfb, const QString& screen) {
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd 1: the server picks a free display and writes its number to standard output, so
        // two suites running at once never share one.
        server_.start(xvfb,
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (server_.waitForStarted() && waitUntil([this] { return server_.canReadLine(); })) {
            name_ = u':' + QString::fromLatin1(server_.readLine().trimmed());
        }
    }

    ~PrivateDisplay() {
        server_.terminate();
        server_.waitForFinished();
    }

    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    /// The display's name, ":N".
    QString name() const { return name_; }

    /// This test program on the display with `arguments` (a case filter, say), with `extra` added to
    /// its environment; its standard output and error come merged.
    void start(QProcess& child, const QStringList& arguments, const QProcessEnvironment& extra = {}) const {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        variables.insert(QStringLiteral("DISPLAY"), name_);
        variables.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const QString& key : extra.keys()) {
            variables.insert(key, extra.value(key));
        }
        child.setProcessEnvironment(variables);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), arguments);
    }

private:
    QProcess server_;
    QString name_;
};

/// Whether this process is the run of a suite's X11 cases on the display the suite started for them.
inline bool x11Run() {
    return qEnvironmentVariable("MIRVO_TEST_X11") == QLatin1String("1");
}

/// Runs the cases of this test program that `filter` names (a gtest filter) as the X11 run, on a display
/// of their own with one screen of `screen`, and checks that every one of them ran and passed. Skips
/// where Xvfb is not installed.
inline void runX11Cases(const QString& filter, const QString& screen, int timeoutMs) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const PrivateDisplay display(xvfb, screen);
    ASSERT_FALSE(display.name().isEmpty());
    QProcess child;
    QProcessEnvironment x11Cases;
    x11Cases.insert(QStringLiteral("MIRVO_TEST_X11"), QStringLiteral("1"));
    display.start(child, {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_brief=1")},
                  x11Cases);
    ASSERT_TRUE(child.waitForFinished(timeoutMs));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << MirvoTest::quotedChildOutput(output.toStdString());
    EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]")))
        << MirvoTest::quotedChildOutput(output.toStdString());
}

} // namespace AppTest
