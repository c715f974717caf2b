#include "MirvoApp/Controls/Zoom.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The sizes in points live on the objects themselves, so they go when the object goes.
constexpr const char* zoomProperty = "mirvoZoom";
constexpr const char* fontRoleProperty = "mirvoFontRole";
constexpr const char* trackingProperty = "mirvoFontTracking";
constexpr const char* systemFontProperty = "mirvoSystemFont"; // QPointF(points, weight)
constexpr const char* spacingProperty = "mirvoSpacing";
constexpr const char* marginsProperty = "mirvoMargins"; // QRectF(left, top, right, bottom)
constexpr const char* fixedWidthProperty = "mirvoFixedWidth";
constexpr const char* fixedHeightProperty = "mirvoFixedHeight";
constexpr const char* minimumWidthProperty = "mirvoMinimumWidth";
constexpr const char* maximumWidthProperty = "mirvoMaximumWidth";

/// Looking a property up by name first searches the class's own properties, which is slow across a
/// large page; most widgets carry no sizes of their own at all.
bool hasOwnProperties(const QObject* object) {
    return !object->dynamicPropertyNames().isEmpty();
}

void applyLayout(QLayout* layout, double zoom) {
    if (!hasOwnProperties(layout)) {
        return;
    }
    if (const QVariant spacing = layout->property(spacingProperty); spacing.isValid()) {
        layout->setSpacing(Zoom::scaled(spacing.toDouble(), zoom));
    }
    if (const QVariant margins = layout->property(marginsProperty); margins.isValid()) {
        const QRectF m = margins.toRectF();
        layout->setContentsMargins(Zoom::scaled(m.x(), zoom), Zoom::scaled(m.y(), zoom),
                                   Zoom::scaled(m.width(), zoom), Zoom::scaled(m.height(), zoom));
    }
}

/// The layouts that arrange `widget`'s children: its top layout and the layouts nested in it.
void applyOwnLayouts(QWidget* widget, double zoom) {
    QLayout* top = widget->layout();
    if (!top) {
        return;
    }
    applyLayout(top, zoom);
    for (QLayout* nested : top->findChildren<QLayout*>()) {
        applyLayout(nested, zoom);
    }
}

void applyWidget(QWidget* widget) {
    if (!hasOwnProperties(widget)) {
        if (widget->layout()) {
            applyOwnLayouts(widget, Zoom::of(widget));
        }
        return;
    }
    const double zoom = Zoom::of(widget);
    if (const QVariant role = widget->property(fontRoleProperty); role.isValid()) {
        QFont font = Theme::font(Theme::Font(role.toInt()), zoom);
        const double tracking = widget->property(trackingProperty).toDouble();
        if (tracking != 0.0) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, tracking * zoom);
        }
        widget->setFont(font);
    } else if (const QVariant system = widget->property(systemFontProperty); system.isValid()) {
        const QPointF sizeAndWeight = system.toPointF();
        widget->setFont(Theme::systemFont(sizeAndWeight.x(), QFont::Weight(int(sizeAndWeight.y())), zoom));
    }
    if (const QVariant w = widget->property(fixedWidthProperty); w.isValid()) {
        widget->setFixedWidth(Zoom::scaled(w.toDouble(), zoom));
    }
    if (const QVariant h = widget->property(fixedHeightProperty); h.isValid()) {
        widget->setFixedHeight(Zoom::scaled(h.toDouble(), zoom));
    }
    if (const QVariant w = widget->property(minimumWidthProperty); w.isValid()) {
        widget->setMinimumWidth(Zoom::scaled(w.toDouble(), zoom));
    }
    if (const QVariant w = widget->property(maximumWidthProperty); w.isValid()) {
        widget->setMaximumWidth(Zoom::scaled(w.toDouble(), zoom));
    }
    applyOwnLayouts(widget, zoom);
}

/// Applies a widget's sizes when it is first shown (it may have been built before it had a page) and
/// when it moves to another parent.
class ZoomFollower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            return false;
        }
        if (event->type() == QEvent::Polish) {
            applyWidget(widget);
        } else if (event->type() == QEvent::ParentChange) {
            Zoom::refresh(widget);
        }
        return false;
    }
};

void follow(QObject* object) {
    static QPointer<ZoomFollower> shared;
    if (!shared) {
        shared = new ZoomFollower(qApp);
    }
    QWidget* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        if (auto* layout = qobject_cast<QLayout*>(object)) {
            widget = layout->parentWidget();
        }
    }
    if (widget) {
        // Installing the same filter twice keeps one copy.
        widget->installEventFilter(shared);
    }
}

} // namespace

namespace Zoom {

double factor(double width) {
    if (!(width > 1240.0)) { // also false for NaN
        return 1.0;
    }
    // Whole fiftieths, computed from the integer count so no rounding of a binary fraction can push a
    // step past its boundary.
    const double steps = std::floor(std::min(2.5, width / 1240.0) * 50.0 + 1e-9);
    return steps / 50.0;
}

double of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!hasOwnProperties(w)) {
            continue;
        }
        if (const QVariant zoom = w->property(zoomProperty); zoom.isValid()) {
            return zoom.toDouble();
        }
    }
    return 1.0;
}

int scaled(double points, double zoom) {
    return int(std::lround(points * zoom));
}

int scaled(double points, const QWidget* widget) {
    return scaled(points, of(widget));
}

QEvent::Type changeEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void setPageZoom(QWidget* root, double zoom) {
    const QVariant old = root->property(zoomProperty);
    root->setProperty(zoomProperty, zoom);
    if (!old.isValid() || old.toDouble() != zoom) {
        refresh(root);
    }
}

void refresh(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        applyWidget(widget);
    }
    for (QWidget* widget : std::as_const(widgets)) {
        QEvent event(changeEvent());
        QCoreApplication::sendEvent(widget, &event);
        widget->updateGeometry();
        widget->update();
    }
}

void setFont(QWidget* widget, Theme::Font role, double letterSpacing) {
    widget->setProperty(fontRoleProperty, int(role));
    widget->setProperty(trackingProperty, letterSpacing);
    widget->setProperty(systemFontProperty, QVariant());
    follow(widget);
    applyWidget(widget);
}

void setSystemFont(QWidget* widget, double points, QFont::Weight weight) {
    widget->setProperty(fontRoleProperty, QVariant());
    widget->setProperty(systemFontProperty, QPointF(points, double(weight)));
    follow(widget);
    applyWidget(widget);
}

void setSpacing(QLayout* layout, double points) {
    layout->setProperty(spacingProperty, points);
    follow(layout);
    applyLayout(layout, of(layout->parentWidget()));
}

void setMargins(QLayout* layout, double left, double top, double right, double bottom) {
    layout->setProperty(marginsProperty, QRectF(left, top, right, bottom));
    follow(layout);
    applyLayout(layout, of(layout->parentWidget()));
}

void setMargins(QLayout* layout, double all) {
    setMargins(layout, all, all, all, all);
}

void setFixedWidth(QWidget* widget, double points) {
    widget->setProperty(fixedWidthProperty, points);
    follow(widget);
    widget->setFixedWidth(scaled(points, widget));
}

void setFixedHeight(QWidget* widget, double points) {
    widget->setProperty(fixedHeightProperty, points);
    follow(widget);
    widget->setFixedHeight(scaled(points, widget));
}

void setFixedSize(QWidget* widget, double width, double height) {
    setFixedWidth(widget, width);
    setFixedHeight(widget, height);
}

void setMinimumWidth(QWidget* widget, double points) {
    widget->setProperty(minimumWidthProperty, points);
    follow(widget);
    widget->setMinimumWidth(scaled(points, widget));
}

void setMaximumWidth(QWidget* widget, double points) {
    widget->setProperty(maximumWidthProperty, points);
    follow(widget);
    widget->setMaximumWidth(scaled(points, widget));
}

} // namespace Zoom
