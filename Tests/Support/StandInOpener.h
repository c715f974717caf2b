#pragma once

// A stand-in for the desktop's opener, so a test sees what the program asks the desktop to open without
// starting an application: while it lives, an `xdg-open` script of its own comes first on PATH, writes
// each argument it is given to a log (one a line) and ends with the status it was made with. Status 3
// is what xdg-open gives when no application on the desktop opens the file ("no method available"),
// and it says so on stderr as xdg-open does. Made absent, it leaves no xdg-open on PATH at all.

#include "Support/WaitUntil.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace AppTest {

class StandInOpener {
public:
    explicit StandInOpener(int status = 0, bool present = true) : path_(qgetenv("PATH")) {
        const QString log = folder_.filePath(QStringLiteral("opened.log"));
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(log) + "'\n";
        if (status != 0) {
            text += "echo \"xdg-open: no method available for opening '$1'\" >&2\n";
        }
        text += "exit " + QByteArray::number(status) + "\n";
        script.write(text);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        log_ = log;
        if (!present) {
            script.remove();
            qputenv("PATH", QFile::encodeName(folder_.path()));
            return;
        }
        // The stand-in's folder first, then the system's own, where the script finds printf and echo.
        qputenv("PATH", QFile::encodeName(folder_.path()) + ":/usr/bin:/bin");
    }
    ~StandInOpener() { qputenv("PATH", path_); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    /// What it was asked to open, in order.
    QStringList opened() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    /// Runs the event loop until it was asked `count` times in all.
    bool waitForOpened(qsizetype count) const {
        return waitUntil([&] { return opened().size() >= count; });
    }

private:
    QTemporaryDir folder_;
    QByteArray path_;
    QString log_;
};

} // namespace AppTest
