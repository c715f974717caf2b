#pragma once

// An X server of a test's own, for the cases that need a real one (the clipboard between programs, a
// global hot key, keys pressed through XTest): the test starts Xvfb on a display it picks itself, and
// runs some of its own cases again, as child processes of this test program, on that display.

#include "Support/WaitUntil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

} // namespace AppTest
