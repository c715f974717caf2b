#include "MirvoApp/Controls/ControlStyle.h"

#include "MirvoApp/Controls/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr double bezelRadius = 6;
// A push button's symbol and title: the space between them, and at least this much on either side of
// the pair, in both reading directions.
constexpr int symbolGap = 6;
constexpr int labelPadding = 12;
constexpr double boxRadius = 4;
constexpr int indicatorSide = 16;
constexpr int scrollBarExtent = 10;
constexpr int scrollHandleMinimum = 28;

bool darkOf(const QStyleOption* option) {
    return Theme::isDark(option->palette);
}

bool enabledOf(const QStyleOption* option) {
    return option->state & QStyle::State_Enabled;
}

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    return path;
}

/// Whether the control drawn with `option` has the focus and got it from the keyboard: a click gives a
/// button the focus too, and a ring after every click would be noise.
bool keyboardFocused(const QStyleOption* option) {
    return enabledOf(option) && (option->state & QStyle::State_HasFocus) &&
           (option->state & QStyle::State_KeyboardFocusChange);
}

/// The raised, rounded face of a push button or a pop-up: the card's family, a shade darker while the
/// pointer is over it and darker again while pressed; the focus ring while it has the keyboard focus.
void drawBezel(QPainter* painter, const QRectF& rect, const QStyleOption* option, bool filled = false) {
    const bool dark = darkOf(option);
    // A filled button's face is its palette's button colour (faded already while disabled), with no
    // border; pressed or under the pointer it darkens as the others do.
    QColor fill = filled ? option->palette.color(QPalette::Button) : Theme::controlFill(dark);
    const bool lighten = dark && !filled;
    if (enabledOf(option) && (option->state & (QStyle::State_Sunken | QStyle::State_On))) {
        fill = lighten ? fill.lighter(135) : fill.darker(112);
    } else if (enabledOf(option) && (option->state & QStyle::State_MouseOver)) {
        fill = lighten ? fill.lighter(115) : fill.darker(104);
    }
    const QPainterPath path = rounded(rect, bezelRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabledOf(option) && !filled) {
        painter->setOpacity(0.55);
    }
    painter->fillPath(path, fill);
    if (!filled) {
        painter->setPen(QPen(Theme::controlBorder(dark), 1.0));
        painter->drawPath(path);
    }
    if (keyboardFocused(option)) {
        Theme::paintFocusRing(*painter, rounded(rect, bezelRadius), dark);
    }
    painter->restore();
}

/// A text field's rounded frame over its base colour.
void drawField(QPainter* painter, const QRectF& rect, const QStyleOption* option, bool fill) {
    const bool dark = darkOf(option);
    const QPainterPath path = rounded(rect, bezelRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (fill) {
        painter->fillPath(path, option->palette.brush(QPalette::Base));
    }
    const bool focused = enabledOf(option) && (option->state & QStyle::State_HasFocus);
    painter->setPen(QPen(focused ? Theme::accent() : Theme::controlBorder(dark), focused ? 1.5 : 1.0));
    painter->drawPath(path);
    painter->restore();
}

/// A small chevron pointing up or down, centred in `rect`.
void drawChevron(QPainter* painter, const QRectF& rect, bool up, const QColor& color) {
    const double half = std::min(rect.width(), rect.height()) * 0.22;
    const QPointF centre = rect.center();
    const double rise = up ? -half / 2 : half / 2;
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - rise);
    path.lineTo(centre.x(), centre.y() + rise);
    path.lineTo(centre.x() + half, centre.y() - rise);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
    painter->restore();
}

/// The two stacked chevrons of a pop-up button, in `rect`.
void drawPopUpArrows(QPainter* painter, const QRect& rect, const QColor& color) {
    const double side = std::min(rect.width(), rect.height());
    const QRectF square(rect.center().x() - side / 2 + 0.5, rect.center().y() - side / 2 + 0.5, side, side);
    drawChevron(painter, square.adjusted(0, -side * 0.16, 0, -side * 0.16), true, color);
    drawChevron(painter, square.adjusted(0, side * 0.16, 0, side * 0.16), false, color);
}

QColor markColor(const QStyleOption* option) {
    const QColor color = Theme::secondaryText(darkOf(option));
    return enabledOf(option) ? color : Theme::withOpacity(color, 0.5);
}

/// A check box or a radio button: filled with the accent colour and a white mark when on.
void drawIndicator(QPainter* painter, const QStyleOption* option, bool radio) {
    const bool dark = darkOf(option);
    const bool on = option->state & (QStyle::State_On | QStyle::State_NoChange);
    const int side = std::min({option->rect.width(), option->rect.height(), indicatorSide});
    const QRectF box(option->rect.x() + (option->rect.width() - side) / 2.0,
                     option->rect.y() + (option->rect.height() - side) / 2.0, side, side);
    QPainterPath shape;
    if (radio) {
        shape.addEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        shape = rounded(box, boxRadius);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabledOf(option)) {
        painter->setOpacity(0.5);
    }
    if (on) {
        painter->fillPath(shape, (option->state & QStyle::State_Sunken) ? Theme::accent().darker(115)
                                                                        : Theme::accent());
        painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (radio) {
            const double dot = side * 0.38;
            painter->setBrush(Qt::white);
            painter->setPen(Qt::NoPen);
            painter->drawEllipse(QRectF(box.center().x() - dot / 2, box.center().y() - dot / 2, dot, dot));
        } else if (option->state & QStyle::State_NoChange) {
            painter->drawLine(QPointF(box.left() + side * 0.28, box.center().y()),
                              QPointF(box.right() - side * 0.28, box.center().y()));
        } else {
            QPainterPath check;
            check.moveTo(box.left() + side * 0.26, box.top() + side * 0.53);
            check.lineTo(box.left() + side * 0.43, box.top() + side * 0.70);
            check.lineTo(box.left() + side * 0.75, box.top() + side * 0.33);
            painter->drawPath(check);
        }
    } else {
        painter->fillPath(shape, Theme::controlFill(dark));
        const bool hovered = enabledOf(option) && (option->state & QStyle::State_MouseOver);
        painter->setPen(QPen(hovered ? Theme::accent() : Theme::controlBorder(dark), 1.0));
        painter->drawPath(shape);
    }
    painter->restore();
}

// The arrows of a menu bar or tool bar too narrow for its entries, drawn when shown. Fusion reads them
// from image files, and the first image read loads every image-format plugin: a menu bar made before
// the first picture would pay for that on every start, for a button that is rarely seen.
class OverflowArrows final : public QIconEngine {
public:
    explicit OverflowArrows(Qt::Orientation orientation) : orientation_(orientation) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette palette = QGuiApplication::palette();
        const QColor color = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                           QPalette::ButtonText);
        const double side = std::min(rect.width(), rect.height()) * 0.5;
        const QPointF centre = QRectF(rect).center();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(color, std::max(1.0, side / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->translate(centre);
        if (orientation_ == Qt::Vertical) {
            painter->rotate(90);
        } else if (QGuiApplication::layoutDirection() == Qt::RightToLeft) {
            painter->rotate(180);
        }
        // Two chevrons pointing to where the hidden entries are.
        for (const double offset : {-side / 4, side / 4}) {
            const QPointF tip(offset + side / 4, 0);
            painter->drawPolyline(
                QList<QPointF>{tip + QPointF(-side / 4, -side / 2), tip, tip + QPointF(-side / 4, side / 2)});
        }
        painter->restore();
    }

    QIconEngine* clone() const override { return new OverflowArrows(orientation_); }

private:
    Qt::Orientation orientation_;
};

/// Qt keeps a window's keyboard focus cues (WA_KeyboardFocusChange) once a Tab has set them, through
/// every later click; a mouse press here clears them, and repaints the control that showed the ring.
// The wheel scrolls the page under the pointer: a combo box it passes over (a time zone, a currency, a
// language) keeps its choice instead of taking the next one at every notch, unseen by a user who only
// meant to scroll. The notch goes on to the page, as Qt passes on a wheel event left unaccepted; a
// choice is made by opening the box, or with the arrow keys.
class WheelToPage final : public QObject {
public:
    explicit WheelToPage(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return false;
        }
        event->ignore();
        return true;
    }
};

class FocusCues final : public QObject {
public:
    explicit FocusCues(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                window->setAttribute(Qt::WA_KeyboardFocusChange, false);
                if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == window) {
                    focused->update();
                }
            }
        }
        return false;
    }
};

} // namespace

QIcon ControlStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
        return QIcon(new OverflowArrows(Qt::Horizontal));
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(new OverflowArrows(Qt::Vertical));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

ControlStyle::ControlStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ControlStyle::install() {
    QApplication::setStyle(new ControlStyle);
}

void ControlStyle::polish(QApplication* application) {
    QProxyStyle::polish(application);
    if (focusCues_ == nullptr) {
        focusCues_ = new FocusCues(application);
        application->installEventFilter(focusCues_);
    }
}

void ControlStyle::unpolish(QApplication* application) {
    delete focusCues_;
    QProxyStyle::unpolish(application);
}

void ControlStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (qobject_cast<QComboBox*>(widget)) {
        if (wheelToPage_ == nullptr) {
            wheelToPage_ = new WheelToPage(this);
        }
        widget->installEventFilter(wheelToPage_);
    }
}

void ControlStyle::unpolish(QWidget* widget) {
    if (wheelToPage_ != nullptr) {
        widget->removeEventFilter(wheelToPage_);
    }
    QProxyStyle::unpolish(widget);
}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    switch (element) {
    case PE_PanelButtonCommand: {
        // A flat button shows its face only while pressed.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button && (button->features & QStyleOptionButton::Flat) &&
            !(option->state & (State_Sunken | State_On))) {
            return;
        }
        drawBezel(painter, option->rect, option,
                  widget != nullptr && widget->property(filledProperty).toBool());
        return;
    }
    case PE_FrameFocusRect:
        // A push button whose style sheet paints its face has no bezel of ours to carry the ring: it goes
        // along the button's edge here, over the face.
        if (qobject_cast<const QPushButton*>(widget) && widget->testAttribute(Qt::WA_StyleSheetTarget)) {
            if (keyboardFocused(option)) {
                Theme::paintFocusRing(*painter, rounded(QRectF(widget->rect()), bezelRadius), darkOf(option));
            }
            return;
        }
        // Push buttons and pop-ups show the focus on their edge, symbol buttons around their symbol.
        if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
            qobject_cast<const QToolButton*>(widget)) {
            return;
        }
        break;
    case PE_IndicatorCheckBox:
        drawIndicator(painter, option, false);
        return;
    case PE_IndicatorRadioButton:
        drawIndicator(painter, option, true);
        return;
    case PE_PanelLineEdit:
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && frame->lineWidth > 0) {
            drawField(painter, option->rect, option, true);
            return;
        }
        break;
    case PE_FrameLineEdit:
        drawField(painter, option->rect, option, false);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonLabel && button != nullptr && !button->icon.isNull() &&
        !button->text.isEmpty() && !(button->features & QStyleOptionButton::HasMenu)) {
        // The symbol and the title as one group, centred, the symbol first in reading order. Qt's own
        // label centres the title in what the symbol leaves, which pushes it onto the trailing edge.
        const QFontMetrics metrics(button->fontMetrics);
        const int textWidth = metrics.horizontalAdvance(button->text) + 1;
        const int iconWidth = button->iconSize.width();
        const QRect area = option->rect;
        const int group = iconWidth + symbolGap + textWidth;
        const int start = area.left() + std::max(0, (area.width() - group) / 2);
        const QRect iconBox(start, area.top() + (area.height() - button->iconSize.height()) / 2, iconWidth,
                            button->iconSize.height());
        const QRect textBox(iconBox.right() + 1 + symbolGap, area.top(),
                            std::max(0, area.right() + 1 - (iconBox.right() + 1 + symbolGap)), area.height());
        const bool enabled = enabledOf(option);
        const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        const QIcon::State state = (option->state & State_On) ? QIcon::On : QIcon::Off;
        const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = button->icon.pixmap(button->iconSize, ratio, mode, state);
        proxy()->drawItemPixmap(painter, visualRect(option->direction, area, iconBox), Qt::AlignCenter,
                                pixmap);
        proxy()->drawItemText(painter, visualRect(option->direction, area, textBox),
                              visualAlignment(option->direction, Qt::AlignLeading | Qt::AlignVCenter) |
                                  Qt::TextShowMnemonic,
                              option->palette, enabled, button->text, QPalette::ButtonText);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // A flat button shows its face only while pressed, so the ring has no bezel to go on: it goes along
    // the button's edge, or the keyboard's focus would stop on the button unseen.
    if (element == CE_PushButton && button != nullptr && (button->features & QStyleOptionButton::Flat) &&
        keyboardFocused(option)) {
        Theme::paintFocusRing(*painter, rounded(QRectF(option->rect), bezelRadius), darkOf(option));
    }
}

QSize ControlStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                     const QWidget* widget) const {
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_PushButton) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button != nullptr && !button->text.isEmpty()) {
            // The contents are the title, after the symbol and Qt's 4 pixels when there is one: room for
            // the wider gap, the padding on both sides and the bezel's edges, so a button with a title
            // alone has the same room as one with a symbol.
            const int frame = 2 * proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
            const int gap = button->icon.isNull() ? 0 : (symbolGap - 4) + 1;
            size.setWidth(std::max(size.width(), contents.width() + gap + 2 * labelPadding + frame));
            // As tall in Arabic as in English: an Arabic title is measured in the Arabic font, whose
            // lines are taller, and made the button taller than the fields beside it. The font's own
            // line (or the symbol) sets the height.
            const int line = std::max(button->fontMetrics.height(), button->iconSize.height());
            if (contents.height() > line) {
                size.setHeight(size.height() - (contents.height() - line));
            }
        }
    }
    return size;
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    switch (control) {
    case CC_ToolButton:
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (keyboardFocused(option)) {
            Theme::paintFocusRing(*painter, rounded(option->rect, bezelRadius), darkOf(option));
        }
        return;
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            if (combo->editable) {
                drawField(painter, option->rect, option, true);
            } else {
                drawBezel(painter, option->rect, option);
            }
            const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            drawPopUpArrows(painter, arrow.adjusted(2, 4, -4, -4), markColor(option));
            return;
        }
        break;
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            if (spin->frame) {
                drawField(painter, option->rect, option, true);
            }
            if (spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
                const QRect up = subControlRect(CC_SpinBox, spin, SC_SpinBoxUp, widget);
                const QRect down = subControlRect(CC_SpinBox, spin, SC_SpinBoxDown, widget);
                QStyleOption upState = *option;
                upState.state = (spin->stepEnabled & QAbstractSpinBox::StepUpEnabled)
                                    ? option->state
                                    : (option->state & ~State_Enabled);
                QStyleOption downState = *option;
                downState.state = (spin->stepEnabled & QAbstractSpinBox::StepDownEnabled)
                                      ? option->state
                                      : (option->state & ~State_Enabled);
                drawChevron(painter, up.adjusted(0, 1, 0, 3), true, markColor(&upState));
                drawChevron(painter, down.adjusted(0, -3, 0, -1), false, markColor(&downState));
            }
            return;
        }
        break;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // A clear track and a slim rounded handle, a little stronger under the pointer.
            const QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
            if (!handle.isValid() || bar->maximum == bar->minimum) {
                return;
            }
            const bool horizontal = bar->orientation == Qt::Horizontal;
            const QRectF shape = QRectF(handle).adjusted(horizontal ? 0 : 2, horizontal ? 2 : 0,
                                                         horizontal ? 0 : -2, horizontal ? -2 : 0);
            const double radius = (horizontal ? shape.height() : shape.width()) / 2;
            QColor color = Theme::scrollHandle(darkOf(option));
            if ((bar->activeSubControls & SC_ScrollBarSlider) &&
                (option->state & (State_MouseOver | State_Sunken))) {
                color = Theme::withOpacity(color, 1.6);
            }
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            painter->drawRoundedRect(shape, radius, radius);
            painter->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect ControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                   const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // No arrow buttons: the handle runs the whole length of the bar.
            const bool horizontal = bar->orientation == Qt::Horizontal;
            const QRect whole = option->rect;
            const int length = horizontal ? whole.width() : whole.height();
            const qint64 range = qint64(bar->maximum) - bar->minimum;
            int handleLength = length;
            if (range > 0) {
                handleLength = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
                handleLength = std::clamp(handleLength, std::min(scrollHandleMinimum, length), length);
            }
            const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                      length - handleLength, bar->upsideDown);
            QRect result;
            const auto span = [&](int from, int size) {
                return horizontal ? QRect(whole.x() + from, whole.y(), size, whole.height())
                                  : QRect(whole.x(), whole.y() + from, whole.width(), size);
            };
            switch (sub) {
            case SC_ScrollBarGroove:
                result = whole;
                break;
            case SC_ScrollBarSlider:
                result = span(start, handleLength);
                break;
            case SC_ScrollBarSubPage:
                result = span(0, start);
                break;
            case SC_ScrollBarAddPage:
                result = span(start + handleLength, length - start - handleLength);
                break;
            default:
                return {};
            }
            return horizontal ? visualRect(option->direction, whole, result) : result;
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    case PM_ScrollBarSliderMin:
        return scrollHandleMinimum;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorSide;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
