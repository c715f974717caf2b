#pragma once

// The fixed look of every native page: eight fonts, three colours and the few colours that follow the
// window's light or dark appearance. Sizes are in points, which are Qt logical pixels here; fonts are
// set by pixel size so a page looks the same on every screen setting.
//
// Pages that zoom (everything inside a PageChrome) must not call setFont(Theme::font(...)) directly:
// they register the role with Zoom::setFont (Zoom.h), which applies it at the page's zoom and again
// whenever the zoom changes.

#include <QColor>
#include <QFont>

#include <cstdint>

class QPalette;
class QWidget;

namespace Theme {

/// The font roles. "Rounded" roles take the same family as the others: no rounded face with Arabic
/// is available as an open font, and Arabic must render everywhere.
enum class Font : std::uint8_t {
    headline,     ///< 27 semibold: the value of a headline result row
    title,        ///< 20 semibold: the page title
    sectionLabel, ///< 12 bold: card titles, the small labels above inputs
    body,         ///< 15 regular: ordinary text, subtitles, labels of ordinary rows
    bodyBold,     ///< 15 semibold: pill labels, labels of headline rows
    value,        ///< 17 semibold: values of result rows that are not headlines
    field,        ///< 18 medium: text typed into date, time and number inputs
    caption,      ///< 12 regular: hints, notes under rows, error lines
};

/// The size of a role in points (zoom 1).
double pointSize(Font role);
/// The font of a role at `zoom` (pixel sizes round to whole pixels).
QFont font(Font role, double zoom = 1.0);
/// The system font at any size and weight, as symbols and one-off texts are drawn.
QFont systemFont(double points, QFont::Weight weight = QFont::Normal, double zoom = 1.0);

/// The letter spacing of upper-case section labels: 0.8 pt in English, none in Arabic.
double sectionLabelTracking();

// Colours: sRGB, full opacity, the same in both appearances.
QColor accent();
QColor up();
QColor down();
/// The warning colour of input error lines.
QColor warning();

/// Whether a widget shows the dark appearance. Qt 6.4 has no colour-scheme query, so this reads the
/// lightness of the palette's window colour, which every platform theme sets.
bool isDark(const QWidget* widget);
bool isDark(const QPalette& palette);

QColor pageBackground(bool dark);
QColor cardFill(bool dark);
QColor cardBorder(bool dark);
/// Behind a strip of pill tabs.
QColor tabStripFill(bool dark);
/// The primary and secondary text colours of an appearance.
QColor primaryText(bool dark);
QColor secondaryText(bool dark);
/// A thin line between two rows (before any extra opacity).
QColor separator(bool dark);

/// The colour `color` at `opacity` times its own alpha.
QColor withOpacity(QColor color, double opacity);

/// Shows a label's text (and a line edit's) in the secondary colour of its appearance, and keeps it
/// so when the window switches between light and dark.
void useSecondaryText(QWidget* widget);
/// Shows a widget's text in a fixed colour (a tint, the warning orange).
void useTextColor(QWidget* widget, const QColor& color);

} // namespace Theme
