#pragma once

// The zoom of wide windows. A page in a window wider than 1240 points is enlarged as a whole: it is
// laid out as if it were W / zoom wide and drawn W wide. Qt cannot scale a widget tree, so instead
// every size of the page is multiplied by the zoom: its Theme fonts, the spacing and margins of its
// layouts and its fixed sizes. A page registers those sizes here, in points, once; they are applied
// at the zoom of the page the widget is on, and again whenever that zoom changes or the widget moves
// to another page. Custom-drawn widgets read Zoom::of(this) when they measure and paint, and update
// on the event Zoom::changeEvent().
//
//     auto* label = new QLabel(text, parent);
//     Zoom::setFont(label, Theme::Font::body);
//     auto* row = new QHBoxLayout(container);
//     Zoom::setSpacing(row, 12);

#include "MirvoApp/Controls/Theme.h"

#include <QEvent>
#include <QFont>

class QLayout;
class QWidget;

namespace Zoom {

/// The zoom of a page W points wide: 1 up to 1240 points (and for a width that is not a number),
/// else floor(min(2.5, W / 1240) × 50) / 50, so it grows in truncated steps of 0.02 up to 2.5.
double factor(double width);

/// The zoom of the page `widget` is on: the nearest ancestor (itself included) that PageChrome made
/// a page root; 1 for a widget on no page.
double of(const QWidget* widget);
/// A length in points at a zoom, rounded to whole pixels.
int scaled(double points, double zoom);
/// A length in points at the zoom of `widget`'s page.
int scaled(double points, const QWidget* widget);

/// Makes `root` a page root with this zoom and applies every registered size below it.
void setPageZoom(QWidget* root, double zoom);

/// Applies every registered size of `root` and all its descendants (and their layouts) at their
/// current zoom, and sends them changeEvent(). PageChrome calls it; a page that builds widgets
/// without a parent and adds them later may call it on the new subtree.
void refresh(QWidget* root);

/// Sent to every widget below a page root when the page's zoom changes.
QEvent::Type changeEvent();

// Registrations. Each remembers the size in points on the object and applies it at once.
void setFont(QWidget* widget, Theme::Font role, double letterSpacing = 0.0);
/// The system font at `points` (symbols, one-off sizes).
void setSystemFont(QWidget* widget, double points, QFont::Weight weight = QFont::Normal);
void setSpacing(QLayout* layout, double points);
void setMargins(QLayout* layout, double left, double top, double right, double bottom);
void setMargins(QLayout* layout, double all);
void setFixedWidth(QWidget* widget, double points);
void setFixedHeight(QWidget* widget, double points);
void setFixedSize(QWidget* widget, double width, double height);
void setMinimumWidth(QWidget* widget, double points);
void setMaximumWidth(QWidget* widget, double points);

} // namespace Zoom
