#pragma once

// What the calendar page's week, month and year views draw with in common: the module's tint, the
// faint text colour, the caption label and the accent card the week and month grids fill.

#include "MirvoApp/Controls/Theme.h"

#include <QColor>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace CalendarLook {

/// The calendar module's tint.
QColor tint();
/// The tertiary text colour: the secondary one, fainter.
QColor tertiary(bool dark);
/// A plain-text label in the zoomed font of `role`, measured once a run for its text (MeasuredLabel).
QLabel* captionLabel(QWidget* parent, Theme::Font role = Theme::Font::caption);
/// Fills `view` edge to edge with one accent card and gives the card's content column.
QVBoxLayout* accentCardColumn(QWidget* view);

} // namespace CalendarLook
