#pragma once

// A grid of cells that is one stop of the Tab key, as a group of radio buttons is: Tab enters it on one
// cell (the chosen one), the arrows move the focus from cell to cell, with the keyboard's focus ring,
// and Space or Enter choose the focused cell. The cells are the callers' own widgets (the days of a
// month, the QR designs); these are the steps they share.

#include <QWidget>

#include <optional>
#include <vector>

class QKeyEvent;

namespace KeyGrid {

/// The cells an arrow key moves the focus by, in reading order, in a grid `columns` wide: Left and
/// Right one cell (the other way round right to left), Up and Down a row. None for any other key, or
/// with Control, Alt or Meta held.
std::optional<int> step(const QKeyEvent* key, int columns, Qt::LayoutDirection direction);
/// Whether the key chooses the focused cell: Space, Enter or Return, without Control, Alt or Meta.
bool chooses(const QKeyEvent* key);
/// How many of `cells` (shown, in reading order) stand in the first row, at least one.
int columns(const std::vector<QWidget*>& cells);

/// Makes `stop` the one cell of `cells` that the Tab key stops on; the others take the focus from a
/// click alone. A null `stop` leaves the first shown cell the stop.
void setTabStop(const std::vector<QWidget*>& cells, QWidget* stop);
/// Gives `cell` the focus as the keyboard moved it there, so it shows the focus ring, and makes it the
/// grid's stop, so that Tab out and Shift+Tab back return to it.
void focusByKey(const std::vector<QWidget*>& cells, QWidget* cell);
/// Moves the focus `by` cells on from `from` (focusByKey); gives false, moving nothing, when that
/// falls outside the grid.
bool moveFocus(const std::vector<QWidget*>& cells, QWidget* from, int by);

} // namespace KeyGrid
