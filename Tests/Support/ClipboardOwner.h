#pragma once

// Another program that owns the X clipboard, for the tests that paste from one: a child process of the
// test executable runs one of these on the test's own X server until the test ends it. Each says
// "owning" on its standard output once the clipboard is its own.

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace MirvoTest {

/// Takes the clipboard with six formats, then stops handling its events for good (a program that hangs
/// while it holds the clipboard), so every request for the clipboard's content waits for an answer that
/// never comes. False when the clipboard could not be taken.
inline bool ownTheClipboardAndNeverAnswer() {
    auto* offered = new QMimeData;
    for (const char* type : {"text/plain", "text/html", "text/uri-list", "image/png", "application/x-one",
                             "application/x-two"}) {
        offered->setData(QLatin1String(type), "12 + 30");
    }
    QGuiApplication::clipboard()->setMimeData(offered);
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        return false;
    }
    QGuiApplication::sync();
    std::fputs("owning\n", stdout);
    std::fflush(stdout);
    // Ended by the test; the limit only keeps a forgotten owner from staying.
    QThread::sleep(120);
    return true;
}

/// Takes the clipboard with `data` and answers every request until ended.
inline void ownTheClipboardWith(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    std::fputs("owning\n", stdout);
    std::fflush(stdout);
    // Ended by the test; the limit only keeps a forgotten owner from staying.
    QTimer::singleShot(120'000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

} // namespace MirvoTest
