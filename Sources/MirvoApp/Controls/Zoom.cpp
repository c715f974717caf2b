#include "MirvoApp/Controls/Zoom.h"

#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// The sizes in points registered on one widget or layout, and the zoom of a page root.
struct Sizes {
    std::optional<double> zoom;
    std::optional<Theme::Font> fontRole;
    double tracking = 0.0;
    std::optional<QPointF> systemFont; // points, weight
    std::optional<double> spacing;
    std::optional<QRectF> margins; // left, top, right, bottom
    std::optional<double> fixedWidth;
    std::optional<double> fixedHeight;
    std::optional<double> minimumWidth;
    std::optional<double> maximumWidth;
};

/// Kept beside the objects rather than as properties on them: a page applies them to every widget it
/// has, and a property is looked up by name through the class's own properties first, a string compare
/// for each, which a page of some hundred widgets paid for many times over. An entry goes with its
/// object.
QHash<const QObject*, Sizes>& table() {
    static QHash<const QObject*, Sizes> sizes;
    return sizes;
}

const Sizes* sizesOf(const QObject* object) {
    const QHash<const QObject*, Sizes>& sizes = table();
    const auto found = sizes.constFind(object);
    return found == sizes.cend() ? nullptr : &*found;
}

Sizes& registered(QObject* object) {
    QHash<const QObject*, Sizes>& sizes = table();
    const auto found = sizes.find(object);
    if (found != sizes.end()) {
        return *found;
    }
    QObject::connect(object, &QObject::destroyed, [](QObject* gone) { table().remove(gone); });
    return sizes[object];
}

void applyLayout(QLayout* layout, double zoom) {
    const Sizes* sizes = sizesOf(layout);
    if (!sizes) {
        return;
    }
    if (sizes->spacing) {
        layout->setSpacing(Zoom::scaled(*sizes->spacing, zoom));
    }
    if (sizes->margins) {
        const QRectF m = *sizes->margins;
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
    const Sizes* found = sizesOf(widget);
    if (!found || (!found->fontRole && !found->systemFont && !found->fixedWidth && !found->fixedHeight &&
                   !found->minimumWidth && !found->maximumWidth)) {
        if (widget->layout()) {
            applyOwnLayouts(widget, Zoom::of(widget));
        }
        return;
    }
    // A copy: setting a font or a size may register another object, which can move the table's entries.
    const Sizes sizes = *found;
    const double zoom = Zoom::of(widget);
    if (sizes.fontRole) {
        QFont font = Theme::font(*sizes.fontRole, zoom);
        if (sizes.tracking != 0.0) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, sizes.tracking * zoom);
        }
        widget->setFont(font);
    } else if (sizes.systemFont) {
        widget->setFont(
            Theme::systemFont(sizes.systemFont->x(), QFont::Weight(int(sizes.systemFont->y())), zoom));
    }
    if (sizes.fixedWidth) {
        widget->setFixedWidth(Zoom::scaled(*sizes.fixedWidth, zoom));
    }
    if (sizes.fixedHeight) {
        widget->setFixedHeight(Zoom::scaled(*sizes.fixedHeight, zoom));
    }
    if (sizes.minimumWidth) {
        widget->setMinimumWidth(Zoom::scaled(*sizes.minimumWidth, zoom));
    }
    if (sizes.maximumWidth) {
        widget->setMaximumWidth(Zoom::scaled(*sizes.maximumWidth, zoom));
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
        if (const Sizes* sizes = sizesOf(w); sizes && sizes->zoom) {
            return *sizes->zoom;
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
    Sizes& sizes = registered(root);
    const std::optional<double> old = sizes.zoom;
    sizes.zoom = zoom;
    if (old != zoom) {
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
    Sizes& sizes = registered(widget);
    sizes.fontRole = role;
    sizes.tracking = letterSpacing;
    sizes.systemFont.reset();
    follow(widget);
    applyWidget(widget);
}

void setSystemFont(QWidget* widget, double points, QFont::Weight weight) {
    Sizes& sizes = registered(widget);
    sizes.fontRole.reset();
    sizes.tracking = 0.0;
    sizes.systemFont = QPointF(points, double(weight));
    follow(widget);
    applyWidget(widget);
}

void setSpacing(QLayout* layout, double points) {
    registered(layout).spacing = points;
    follow(layout);
    applyLayout(layout, of(layout->parentWidget()));
}

void setMargins(QLayout* layout, double left, double top, double right, double bottom) {
    registered(layout).margins = QRectF(left, top, right, bottom);
    follow(layout);
    applyLayout(layout, of(layout->parentWidget()));
}

void setMargins(QLayout* layout, double all) {
    setMargins(layout, all, all, all, all);
}

void setFixedWidth(QWidget* widget, double points) {
    registered(widget).fixedWidth = points;
    follow(widget);
    widget->setFixedWidth(scaled(points, widget));
}

void setFixedHeight(QWidget* widget, double points) {
    registered(widget).fixedHeight = points;
    follow(widget);
    widget->setFixedHeight(scaled(points, widget));
}

void setFixedSize(QWidget* widget, double width, double height) {
    setFixedWidth(widget, width);
    setFixedHeight(widget, height);
}

void setMinimumWidth(QWidget* widget, double points) {
    registered(widget).minimumWidth = points;
    follow(widget);
    widget->setMinimumWidth(scaled(points, widget));
}

void setMaximumWidth(QWidget* widget, double points) {
    registered(widget).maximumWidth = points;
    follow(widget);
    widget->setMaximumWidth(scaled(points, widget));
}

} // namespace Zoom
