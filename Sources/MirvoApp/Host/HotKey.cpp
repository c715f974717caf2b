/*
 * Registers Control+Alt+T as a key for the whole X11 display and runs a callback when it is
 * pressed, whichever window has the focus. The constructor finds the keycode that types T, grabs
 * it on the root window of every screen, and installs itself as a native event filter only if all
 * the grabs were granted. From then on the filter picks the key's events out of the application's
 * X event stream and queues the callback. The destructor takes the filter out and releases the
 * grabs.
 */
#include "MirvoApp/Host/HotKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr xcb_keysym_t keysymT = 0x74;
constexpr xcb_keysym_t keysymUpperT = 0x54;

// Null when there is no application object or it does not run on X11; the constructor then leaves
// the hot key unregistered.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Grabs take keycodes, and which one types T depends on the keyboard layout, so the server's
// mapping is searched. Zero can stand for "not found" because X keycodes start at 8.
std::uint8_t keycodeOfT(xcb_connection_t* xcb) {
    const xcb_setup_t* setup = xcb_get_setup(xcb);
    const std::uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(xcb, xcb_get_keyboard_mapping(xcb, first, std::uint8_t(count)),
                                       nullptr),
        &std::free);
    if (!mapping) {
        return 0;
    }
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        // The first two columns are the key without and with Shift in the first group.
        for (int column = 0; column < std::min(perKeycode, 2); ++column) {
            // The reply is one flat table with perKeycode entries a key: with 7 per key, code 2
            // and column 1 give index 15.
            const xcb_keysym_t sym = keysyms[code * perKeycode + column];
            if (sym == keysymT || sym == keysymUpperT) {
                return std::uint8_t(first + code);
            }
        }
    }
    return 0;
}

// A grab matches the modifier state exactly, so one for Control+Alt alone would miss the key while
// Caps Lock or Num Lock is on. Hence four states.
std::vector<std::uint16_t> grabbedStates() {
    const std::uint16_t base = HotKey::controlMask | HotKey::altMask;
    return {base, std::uint16_t(base | HotKey::lockMask), std::uint16_t(base | HotKey::numLockMask),
            std::uint16_t(base | HotKey::lockMask | HotKey::numLockMask)};
}

std::vector<xcb_window_t> roots(xcb_connection_t* xcb) {
    std::vector<xcb_window_t> windows;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(xcb)); it.rem > 0; xcb_screen_next(&it)) {
        windows.push_back(it.data->root);
    }
    return windows;
}

} // namespace

bool HotKey::isHotKey(std::uint16_t state) {
    const std::uint16_t relevant = shiftMask | controlMask | altMask | superMask;
    // Lock bits are masked out, so the key still matches with Num Lock on, while an added Shift or
    // Super makes it a different key.
    return (state & relevant) == (controlMask | altMask);
}

HotKey::HotKey(std::function<void()> pressed, QObject* parent)
    : QObject(parent), pressed_(std::move(pressed)) {
    xcb_connection_t* xcb = connection();
    if (!xcb) {
        return;
    }
    const std::uint8_t code = keycodeOfT(xcb);
    if (code == 0) {
        return;
    }
    // All requests are sent before any answer is awaited, which saves a round trip for each grab.
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_window_t root : roots(xcb)) {
        for (std::uint16_t state : grabbedStates()) {
            cookies.push_back(
                xcb_grab_key_checked(xcb, 1, root, state, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool refused = false;
    for (const auto& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(xcb, cookie)) {
            // Another program holds the key (BadAccess): leave it to that program.
            refused = true;
            std::free(error);
        }
    }
    // One refusal undoes the whole set, so the key never works only in some lock states or on some
    // screens.
    if (refused) {
        for (xcb_window_t root : roots(xcb)) {
            for (std::uint16_t state : grabbedStates()) {
                xcb_ungrab_key(xcb, code, root, state);
            }
        }
        xcb_flush(xcb);
        return;
    }
    keycode_ = code;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

HotKey::~HotKey() {
    if (!registered()) {
        return;
    }
    if (auto* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
    if (xcb_connection_t* xcb = connection()) {
        for (xcb_window_t root : roots(xcb)) {
            for (std::uint16_t state : grabbedStates()) {
                xcb_ungrab_key(xcb, keycode_, root, state);
            }
        }
        xcb_flush(xcb);
    }
}

bool HotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is cleared before comparing
    // types.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    // Press and release events share one layout in xcb, so this cast serves both.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->detail != keycode_ || !isHotKey(key->state)) {
        return false;
    }
    if (type == XCB_KEY_PRESS) {
        // The filter returns at once; the page's work happens in a later turn of the event loop.
        QMetaObject::invokeMethod(
            this, [this] { pressed_(); }, Qt::QueuedConnection);
    }
    // The release is consumed too, though only the press runs the callback.
    return true;
}
