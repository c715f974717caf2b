#pragma once

// What the calendar page's week, month and year views draw with in common: the module's tint, the
// faint text colour and the caption label.

#include "MirvoApp/Controls/Theme.h"

#include <QColor>

class QLabel;
class QWidget;

namespace CalendarLook {

/// The calendar module's tint.
QColor tint();
/// The tertiary text colour: the secondary one, fainter.
QColor tertiary(bool dark);
/// A plain-text label in the zoomed font of `role`.
QLabel* captionLabel(QWidget* parent, Theme::Font role = Theme::Font::caption);

} // namespace CalendarLook
