#pragma once

// Keys and clicks through the XTest extension of an X server, as a keyboard and a mouse give them, for
// the cases that run on a real server (Support/PrivateDisplay.h). Only the suites that link xcb and
// xcb-xtest include it.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QPoint>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace AppTest {

/// The key code that carries `keysym` in the first column of the server's keyboard map; 0 when none does.
inline xcb_keycode_t keycodeOf(xcb_connection_t* xcb, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(xcb);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(
            xcb, xcb_get_keyboard_mapping(xcb, setup->min_keycode, std::uint8_t(count)), nullptr),
        &std::free);
    if (!mapping) {
        return 0;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = 0; i < count; ++i) {
        if (syms[i * mapping->keysyms_per_keycode] == keysym) {
            return xcb_keycode_t(setup->min_keycode + i);
        }
    }
    return 0;
}

/// A connection of its own to the display named by DISPLAY, standing for the keyboard, the mouse and
/// the window manager.
class XInput {
public:
    static constexpr xcb_keysym_t tab = 0xff09;
    static constexpr xcb_keysym_t shift = 0xffe1;
    static constexpr xcb_keysym_t space = 0x20;

    XInput() : xcb_(xcb_connect(nullptr, nullptr), &xcb_disconnect) {}

    bool connected() const { return !xcb_connection_has_error(xcb_.get()); }

    /// Presses and releases the key of `keysym`, with Shift held when `shifted`; false when the keyboard
    /// map has no such key.
    bool key(xcb_keysym_t keysym, bool shifted = false) {
        const xcb_keycode_t code = keycodeOf(xcb_.get(), keysym);
        const xcb_keycode_t shiftCode = keycodeOf(xcb_.get(), shift);
        if (code == 0 || shiftCode == 0) {
            return false;
        }
        if (shifted) {
            fake(XCB_KEY_PRESS, shiftCode);
        }
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
        if (shifted) {
            fake(XCB_KEY_RELEASE, shiftCode);
        }
        xcb_flush(xcb_.get());
        return true;
    }

    /// Types `text`, of small Latin letters, digits and spaces (whose keysyms are their codes).
    bool type(const QString& text) {
        for (const QChar letter : text) {
            if (!key(letter.unicode())) {
                return false;
            }
        }
        return true;
    }

    /// A left click at `global`, in the screen's coordinates.
    void click(QPoint global) {
        point(global);
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
        xcb_flush(xcb_.get());
    }

    /// Gives the keyboard to `window`, as a window manager does once the window is on screen.
    void focus(xcb_window_t window) {
        xcb_set_input_focus(xcb_.get(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(xcb_.get());
    }

    /// Moves the pointer to `global` without clicking: with no window manager, the keys go to the
    /// window under it.
    void point(QPoint global) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(xcb_.get())).data->root;
        xcb_test_fake_input(xcb_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                            std::int16_t(global.x()), std::int16_t(global.y()), 0);
        xcb_flush(xcb_.get());
    }

private:
    void fake(std::uint8_t type, std::uint8_t detail) {
        xcb_test_fake_input(xcb_.get(), type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> xcb_;
};

} // namespace AppTest
