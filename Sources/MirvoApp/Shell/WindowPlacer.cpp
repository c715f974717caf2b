/*
 * Carries a window's frame across a restart as text in the user defaults. On the way out,
 * frameToRemember picks a window and frameText writes its geometry; on the way in, restore reads
 * the value back, tests it against the attached screens and applies it. The functions keep no
 * state of their own, so the saved key is the only link between the two processes.
 */
#include "MirvoApp/Shell/WindowPlacer.h"

#include "MirvoApp/Base/UserDefaults.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cmath>

namespace WindowPlacer {

QString frameText(const QRect& frame) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

QRect frameFromText(const QString& text) {
    // Braces and commas are skipped, not checked: "{{-1920, 0}, {800, 600}}" yields -1920, 0, 800
    // and 600.
    static const QRegularExpression number(QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    std::array<double, 4> values{};
    std::size_t found = 0;
    for (auto it = number.globalMatch(text); it.hasNext() && found < values.size();) {
        bool ok = false;
        const double value = it.next().captured().toDouble(&ok); // C locale: "." is the decimal mark
        // The bound keeps lround's result, and later sums such as x plus width, inside int. One
        // number beyond it discards the whole text.
        if (!ok || !std::isfinite(value) || std::abs(value) > 1e7) {
            return {};
        }
        values[found++] = value;
    }
    return QRect(int(std::lround(values[0])), int(std::lround(values[1])), int(std::lround(values[2])),
                 int(std::lround(values[3])));
}

bool acceptable(const QRect& frame, const QList<QRect>& screens) {
    // Both limits are exclusive, so 300 by 200 is refused. This also stops the empty rectangle
    // that frameFromText returns for unreadable text.
    if (frame.width() <= 300 || frame.height() <= 200) {
        return false;
    }
    for (const QRect& screen : screens) {
        if (screen.intersects(frame)) {
            return true;
        }
    }
    return false;
}

QList<QRect> availableScreens() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->availableGeometry());
    }
    return areas;
}

bool qualifies(const QWindow& window) {
    const Qt::WindowType type = window.type();
    const bool titled =
        (type == Qt::Window || type == Qt::Dialog) && !window.flags().testFlag(Qt::FramelessWindowHint);
    return window.isVisible() && titled && window.geometry().width() > 600;
}

std::optional<QRect> frameToRemember() {
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (qualifies(*window)) {
            return window->geometry();
        }
    }
    return std::nullopt;
}

bool restore(QWidget& window) {
    const QVariant saved = UserDefaults::value(frameKey);
    if (!saved.isValid()) {
        return false;
    }
    // Used at most once: gone before it is even looked at, so a bad value goes too.
    UserDefaults::remove(frameKey);
    const QRect frame = frameFromText(saved.toString());
    if (!acceptable(frame, availableScreens())) {
        return false;
    }
    window.setGeometry(frame);
    // The checks run after restore has returned, so they hold their own copy of the frame and a
    // pointer that turns null if the window is destroyed.
    const QPointer<QWidget> target(&window);
    const auto check = [target, frame] {
        if (target && target->geometry() != frame) {
            target->setGeometry(frame);
        }
    };
    QTimer::singleShot(0, &window, check);
    QTimer::singleShot(250, &window, check);
    return true;
}

} // namespace WindowPlacer
