#pragma once

// The global hot key Ctrl+Alt+T on X11: a passive grab of the T key with Control and Alt on every
// root window (also with Caps Lock and Num Lock on, which X reports as modifiers of their own), and
// a native event filter that sees the presses before Qt does. Wayland offers applications no global
// keys; there the desktop's own shortcut settings run `mirvo-oskel --show-calculator` instead.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

class HotKey final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    /// X11 modifier bits (the core protocol's key masks).
    static constexpr std::uint16_t shiftMask = 1;
    static constexpr std::uint16_t lockMask = 2;
    static constexpr std::uint16_t controlMask = 4;
    static constexpr std::uint16_t altMask = 8;
    static constexpr std::uint16_t numLockMask = 16;
    static constexpr std::uint16_t superMask = 64;

    /// Whether a press with this modifier state is Ctrl+Alt+T: Control and Alt, no Shift or Super;
    /// Caps Lock, Num Lock and the rest do not matter.
    static bool isHotKey(std::uint16_t state);

    /// Grabs the key when the application runs on X11; `pressed` then runs on the main thread, after
    /// the event filter has returned, for each press. Elsewhere, or when another program holds the
    /// key, nothing is grabbed and `registered()` is false; the program works on without it.
    explicit HotKey(std::function<void()> pressed, QObject* parent = nullptr);
    ~HotKey() override;

    bool registered() const { return keycode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> pressed_;
    std::uint8_t keycode_ = 0;
};
