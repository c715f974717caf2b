#include "MirvoApp/Controls/Theme.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Module.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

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

/// The colour a widget's text takes: a fixed colour, made readable on the appearance, or the secondary
/// text colour.
struct Tone {
    std::optional<QColor> fixed;
    bool secondary = false;
};

/// Kept beside the widgets, as the zoom's sizes are, so that a change of appearance can set the colour
/// again: a page gives a tone to most of its labels, and a property set by name is looked up through
/// the class's own properties first and sends an event. An entry goes with its widget.
QHash<const QObject*, Tone>& tones() {
    static QHash<const QObject*, Tone> kept;
    return kept;
}

void setTone(QWidget* widget, Tone tone) {
    QHash<const QObject*, Tone>& kept = tones();
    const auto found = kept.find(widget);
    if (found != kept.end()) {
        *found = std::move(tone);
        return;
    }
    QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { tones().remove(gone); });
    kept.insert(widget, std::move(tone));
}

void applyTone(QWidget* widget) {
    const auto found = tones().constFind(widget);
    if (found == tones().cend()) {
        return;
    }
    QColor color;
    if (found->fixed) {
        color = Theme::readableText(*found->fixed, Theme::isDark(widget));
    } else if (found->secondary) {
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

/// The relative luminance of WCAG 2 of an opaque sRGB colour.
double luminance(const QColor& color) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

/// `top` laid over the opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom) {
    const double alpha = top.alphaF();
    const auto mix = [alpha](double a, double b) { return float(a * alpha + b * (1 - alpha)); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

/// `color` moved a fraction `amount` of the way towards `target`, keeping its alpha.
QColor toward(const QColor& color, const QColor& target, double amount) {
    const auto mix = [amount](double a, double b) { return float(a + (b - a) * amount); };
    return QColor::fromRgbF(mix(color.redF(), target.redF()), mix(color.greenF(), target.greenF()),
                            mix(color.blueF(), target.blueF()), color.alphaF());
}

constexpr double textRatio = 4.5;

/// The green of workdays, as the platform's standard green.
QColor workdayGreen() {
    return {0x34, 0xc7, 0x59};
}

} // namespace

namespace Theme {

double pointSize(Font font) {
    return role(font).points;
}

QFont systemFont(double points, QFont::Weight weight, double zoom) {
    const int pixels = std::max(1, int(std::lround(points * zoom)));
    // Every label of every page asks for one of a few fonts each time the page is made; a copy of a
    // font made once shares its data.
    thread_local QHash<std::pair<int, int>, QFont> made;
    const std::pair<int, int> key{pixels, int(weight)};
    if (const auto found = made.constFind(key); found != made.cend()) {
        return *found;
    }
    QFont font;
    // Noto Sans for Latin text, Noto Sans Arabic for Arabic; both come with the system's Noto fonts.
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")});
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    made.insert(key, font);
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

QColor destructive() {
    return QColor(0xff, 0x3b, 0x30);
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
    // Black at 0.5 is 3.9:1 on white, short of the 4.5:1 that small text needs.
    return dark ? grey(1.0, 0.55) : grey(0.0, 0.56);
}

QColor separator(bool dark) {
    return dark ? grey(1.0, 0.1) : grey(0.0, 0.1);
}

double contrast(const QColor& text, const QColor& background, bool dark) {
    const QColor base = over(background, dark ? pageBackground(true) : QColor(Qt::white));
    const double a = luminance(over(text, base));
    const double b = luminance(base);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {

/// `color` moved towards black (light) or white (dark), 5 % of the way a step, until it reaches the
/// text ratio on every one of `backgrounds`; at most 20 steps, which always ends at black or white.
QColor readableOn(const QColor& color, std::initializer_list<QColor> backgrounds, bool dark) {
    const QColor target = dark ? QColor(Qt::white) : QColor(Qt::black);
    QColor shown = color;
    for (int step = 1; step <= 20; ++step) {
        const bool readable =
            std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
                return contrast(shown, background, dark) >= textRatio;
            });
        if (readable) {
            break;
        }
        shown = toward(color, target, step * 0.05);
    }
    return shown;
}

/// The colour `make` gives for `color` in the light or dark look, worked out once: labels ask, on every
/// opening of a page, for one of a few colours, and the answer depends on nothing else. Each caller
/// keeps its own answers, at most 64 of them.
template <typename Make> QColor remembered(const QColor& color, bool dark, const Make& make) {
    struct Known {
        QColor color;
        bool dark;
        QColor shown;
    };
    thread_local std::vector<Known> known;
    for (const Known& entry : known) {
        if (entry.dark == dark && entry.color == color) {
            return entry.shown;
        }
    }
    const QColor shown = make();
    if (known.size() >= 64) {
        known.clear();
    }
    known.push_back({color, dark, shown});
    return shown;
}

} // namespace

QColor readableText(const QColor& color, bool dark) {
    return remembered(color, dark, [&] {
        return readableOn(color, {cardFill(dark), pageBackground(dark)}, dark);
    });
}

QColor buttonFill(const QColor& tint) {
    QColor fill = tint;
    fill.setAlphaF(1.0f);
    for (int step = 1; step <= 20 && contrast(Qt::white, fill) < textRatio; ++step) {
        fill = toward(tint, Qt::black, step * 0.05);
        fill.setAlphaF(1.0f);
    }
    return fill;
}

QColor quietFill(bool dark) {
    return dark ? grey(0.30) : grey(0.86);
}

QColor chipText(const QColor& tint, bool dark) {
    return remembered(tint, dark, [&] {
        const QColor card = cardFill(dark);
        QColor opaque = tint;
        opaque.setAlphaF(1.0f);
        return readableOn(opaque, {over(withOpacity(tint, 0.12), card), over(withOpacity(tint, 0.24), card)},
                          dark);
    });
}

QColor quietSymbol(bool dark) {
    return dark ? grey(1.0, 0.42) : grey(0.0, 0.46);
}

QColor weekendChipText(bool dark) {
    return readableOn(warning(), {over(weekendChipFill(dark), cardFill(dark))}, dark);
}

QColor weekendChipFill(bool /*dark*/) {
    return withOpacity(warning(), 0.18);
}

QColor workdayChipText(bool dark) {
    return readableOn(workdayGreen(), {over(workdayChipFill(dark), cardFill(dark))}, dark);
}

QColor workdayChipFill(bool /*dark*/) {
    return withOpacity(workdayGreen(), 0.16);
}

std::vector<TextPair> textPairs(bool dark) {
    std::vector<TextPair> pairs;
    for (const auto& [where, background] :
         {std::pair{"card", cardFill(dark)}, {"page", pageBackground(dark)}}) {
        (void)where;
        pairs.push_back({"primary text", primaryText(dark), background});
        pairs.push_back({"secondary text", secondaryText(dark), background});
        pairs.push_back({"accent text", readableText(accent(), dark), background});
        pairs.push_back({"up values", readableText(up(), dark), background});
        pairs.push_back({"down values", readableText(down(), dark), background});
        pairs.push_back({"warnings", readableText(warning(), dark), background});
    }
    const QColor card = cardFill(dark);
    pairs.push_back({"weekend chip", weekendChipText(dark), over(weekendChipFill(dark), card)});
    pairs.push_back({"workday chip", workdayChipText(dark), over(workdayChipFill(dark), card)});
    // Chips and tiles come in the theme's colours and in every module's tint.
    std::vector<QColor> tints{accent(), up(), down(), warning()};
    for (const Module module : Module::allCases()) {
        tints.push_back(module.tint().color());
    }
    for (const QColor& tint : tints) {
        for (const double fill : {0.12, 0.24}) {
            pairs.push_back({"chip text", chipText(tint, dark), over(withOpacity(tint, fill), card)});
        }
    }
    for (const auto& background : {cardFill(dark), pageBackground(dark)}) {
        // A symbol needs 3:1, as large text does.
        pairs.push_back({"quiet symbol", quietSymbol(dark), background, true});
    }
    pairs.push_back({"filled button", Qt::white, buttonFill(accent())});
    pairs.push_back({"quiet button", primaryText(dark), quietFill(dark)});
    pairs.push_back({"standard control", primaryText(dark), controlFill(dark)});
    return pairs;
}

QColor controlFill(bool dark) {
    return dark ? grey(0.24) : grey(1.0);
}

QColor controlBorder(bool dark) {
    return dark ? grey(1.0, 0.16) : grey(0.0, 0.18);
}

bool showsFocusRing(const QWidget* widget) {
    return widget != nullptr && widget->hasFocus() &&
           widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter& painter, const QPainterPath& shape, bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Strokes are centred on the outline: clipped to the shape, only their inner halves show.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setPen(QPen(cardFill(dark), 7.0));
    painter.drawPath(shape);
    painter.setPen(QPen(dark ? accent().lighter(135) : accent(), 5.0));
    painter.drawPath(shape);
    painter.restore();
}

QColor scrollHandle(bool dark) {
    return dark ? grey(1.0, 0.28) : grey(0.0, 0.24);
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

void useSecondaryText(QWidget* widget) {
    setTone(widget, Tone{std::nullopt, true});
    widget->installEventFilter(follower());
    applyTone(widget);
}

void useTextColor(QWidget* widget, const QColor& color) {
    setTone(widget, Tone{color, false});
    widget->installEventFilter(follower());
    applyTone(widget);
}

} // namespace Theme
