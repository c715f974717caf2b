#include "MirvoApp/Controls/Theme.h"

#include "MirvoApp/Base/Loc.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

struct Role {
    double points;
    QFont::Weight weight;
};

Role role(Theme::Font font) {
    switch (font) {
    case Theme::Font::headline:
        return {27, QFont::DemiBold};
    case Theme::Font::title:
        return {20, QFont::DemiBold};
    case Theme::Font::sectionLabel:
        return {12, QFont::Bold};
    case Theme::Font::body:
        return {15, QFont::Normal};
    case Theme::Font::bodyBold:
        return {15, QFont::DemiBold};
    case Theme::Font::value:
        return {17, QFont::DemiBold};
    case Theme::Font::field:
        return {18, QFont::Medium};
    case Theme::Font::caption:
        return {12, QFont::Normal};
    }
    return {15, QFont::Normal};
}

QColor grey(double white, double opacity = 1.0) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(opacity));
}

// The colour a widget's text takes, kept as a property so that a change of appearance can set it again.
constexpr const char* toneProperty = "mirvoTextTone";
constexpr const char* colorProperty = "mirvoTextColor";

void applyTone(QWidget* widget) {
    QColor color;
    if (const QVariant fixed = widget->property(colorProperty); fixed.isValid()) {
        color = fixed.value<QColor>();
    } else if (widget->property(toneProperty).toString() == QLatin1String("secondary")) {
        color = Theme::secondaryText(Theme::isDark(widget));
    } else {
        return;
    }
    QPalette palette = widget->palette();
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color) {
        return;
    }
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Theme::withOpacity(color, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::Text, Theme::withOpacity(color, 0.5));
    widget->setPalette(palette);
}

/// Sets the text colour again after the window's appearance changed.
class ToneFollower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
            // Setting the colour sends this widget another palette change, which must not recurse;
            // its children still follow their own.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && !busy_.contains(widget)) {
                busy_.insert(widget);
                applyTone(widget);
                busy_.remove(widget);
            }
        }
        return false;
    }

private:
    QSet<QObject*> busy_;
};

ToneFollower* follower() {
    static QPointer<ToneFollower> shared;
    if (!shared) {
        shared = new ToneFollower(qApp);
    }
    return shared;
}

} // namespace

namespace Theme {

double pointSize(Font font) {
    return role(font).points;
}

QFont systemFont(double points, QFont::Weight weight, double zoom) {
    QFont font;
    // Noto Sans for Latin text, Noto Sans Arabic for Arabic; both come with the system's Noto fonts.
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")});
    font.setPixelSize(std::max(1, int(std::lround(points * zoom))));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont font(Font font, double zoom) {
    const Role r = role(font);
    return systemFont(r.points, r.weight, zoom);
}

double sectionLabelTracking() {
    return Loc::arabic() ? 0.0 : 0.8;
}

QColor accent() {
    return QColor::fromRgbF(0.16f, 0.44f, 0.94f);
}

QColor up() {
    return QColor::fromRgbF(0.13f, 0.68f, 0.36f);
}

QColor down() {
    return QColor::fromRgbF(0.9f, 0.26f, 0.24f);
}

QColor warning() {
    return QColor::fromRgbF(1.0f, 0.58f, 0.0f);
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

bool isDark(const QWidget* widget) {
    return widget ? isDark(widget->palette()) : isDark(QApplication::palette());
}

QColor pageBackground(bool dark) {
    return dark ? grey(0.09) : QColor::fromRgbF(0.945f, 0.953f, 0.965f);
}

QColor cardFill(bool dark) {
    return dark ? grey(0.14) : grey(1.0);
}

QColor cardBorder(bool dark) {
    return dark ? grey(1.0, 0.10) : grey(0.0, 0.08);
}

QColor tabStripFill(bool dark) {
    return dark ? grey(1.0, 0.07) : grey(0.0, 0.05);
}

QColor primaryText(bool dark) {
    return dark ? grey(1.0, 0.85) : grey(0.0, 0.85);
}

QColor secondaryText(bool dark) {
    return dark ? grey(1.0, 0.55) : grey(0.0, 0.5);
}

QColor separator(bool dark) {
    return dark ? grey(1.0, 0.1) : grey(0.0, 0.1);
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

void useSecondaryText(QWidget* widget) {
    widget->setProperty(colorProperty, QVariant());
    widget->setProperty(toneProperty, QStringLiteral("secondary"));
    widget->installEventFilter(follower());
    applyTone(widget);
}

void useTextColor(QWidget* widget, const QColor& color) {
    widget->setProperty(colorProperty, color);
    widget->installEventFilter(follower());
    applyTone(widget);
}

} // namespace Theme
