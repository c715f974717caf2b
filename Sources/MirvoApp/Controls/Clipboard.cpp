/*
 * Puts text, HTML or a table on the clipboard, and finds out whether the clipboard's present owner
 * responds before a paste relies on it. The copy functions each fill one QMimeData and hand it to
 * put. The check first settles the cases that need no waiting, then runs a blocking X11 probe on a
 * pool thread. The calling thread meanwhile spins a nested event loop and looks at a shared atomic
 * until the result is there.
 */
#include "MirvoApp/Controls/Clipboard.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/DataTable.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QThreadPool>
#include <QTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

#include <atomic>
#include <memory>

namespace {

// A blocking round trip to the X server. The 0 asks it to create the name if it doesn't exist yet,
// and a failed reply gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

/// Asks the owner of CLIPBOARD, on a connection of its own, which formats it offers, and waits for its
/// answer until `limit` has passed. True when it answered or no one owns the clipboard; true too when
/// the display cannot be reached here, where Qt finds out for itself.
bool ownerAnswers(std::chrono::milliseconds limit) {
    // Started before connecting, so the set-up below uses up part of the limit.
    QElapsedTimer clock;
    clock.start();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even on failure, and it still has to be released.
        xcb_disconnect(connection);
        return true;
    }
    // Stays true unless a request is really sent below, so an unowned clipboard counts as
    // answered.
    bool answered = true;
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = atom(connection, "TARGETS");
    const xcb_atom_t property = atom(connection, "MIRVO_CLIPBOARD_PROBE");
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (owner && owner->owner != XCB_NONE && screen && clipboard != XCB_ATOM_NONE &&
        targets != XCB_ATOM_NONE) {
        // The request needs a window for the owner's reply to be addressed to. This one is never
        // mapped.
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_convert_selection(connection, window, clipboard, targets, property, XCB_CURRENT_TIME);
        // Requests are buffered; unflushed, this one might not leave before the wait.
        xcb_flush(connection);
        answered = false;
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        while (!answered && !xcb_connection_has_error(connection)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                // The top bit marks an event sent by another client, as this reply is: 159 becomes
                // 31, XCB_SELECTION_NOTIFY. A refusal counts as an answer too, since the event's
                // property isn't looked at.
                answered = answered || (event->response_type & ~0x80) == XCB_SELECTION_NOTIFY;
                std::free(event);
            }
            // Worked out anew each round, so unrelated events can't extend the wait: with a limit
            // of 1000 and 400 ms gone, poll gets 600.
            const qint64 left = limit.count() - clock.elapsed();
            if (answered || left <= 0) {
                break;
            }
            ::poll(&wait, 1, int(left));
        }
        xcb_destroy_window(connection, window);
    }
    std::free(owner);
    xcb_disconnect(connection);
    return answered;
}

// Takes ownership of the data: the clipboard keeps it, or it is deleted here.
void put(QMimeData* data) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setMimeData(data, QClipboard::Clipboard);
    } else {
        delete data;
    }
}

} // namespace

namespace Clipboard {

bool answers(std::chrono::milliseconds limit) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !clipboard || clipboard->ownsClipboard()) {
        return true;
    }
    // A paste asked for while one is waiting (a key held down) does not wait again.
    static bool asking = false;
    if (asking) {
        return false;
    }
    asking = true;
    // -1 means pending, 0 silent, 1 answered. The task holds its own reference, so the value
    // outlives this call if need be.
    const auto answer = std::make_shared<std::atomic<int>>(-1);
    QThreadPool::globalInstance()->start([answer, limit] { *answer = ownerAnswers(limit) ? 1 : 0; });
    // The window goes on meanwhile: its events are handled while the answer is awaited.
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (*answer >= 0) {
            loop.quit();
        }
    });
    look.start(10);
    // A result that lands between this check and exec is picked up at the next 10 ms tick.
    if (*answer < 0) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    asking = false;
    return *answer == 1;
}

void copyText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    put(data);
}

void copyRich(const QString& html, const QString& plain) {
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(plain);
    put(data);
}

void copy(const DataTable& table) {
    const QString tsv = toQString(table.tsv());
    auto* data = new QMimeData;
    data->setHtml(toQString(table.html()));
    // setData takes raw bytes, so the text is encoded here.
    data->setData(QString::fromLatin1(tabularType), tsv.toUtf8());
    data->setText(tsv);
    put(data);
}

} // namespace Clipboard
