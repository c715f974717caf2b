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
#include <vector>

class QPainter;
class QPainterPath;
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
/// The warning colour: input error lines, warnings and the weekend.
QColor warning();
/// The red of what cannot be undone: a button that deletes, the stop of a running clock.
QColor destructive();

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

// Readable colours. Text meets the WCAG AA contrast (4.5:1, or 3:1 for large text) on the card and on
// the page background of its appearance; the theme's own colours keep their hue and only get darker
// (light appearance) or lighter (dark) where they are used for text.

/// The WCAG 2 contrast ratio of `text` on `background`, a colour that is not opaque laid over the
/// background first (and a background that is not opaque over white, or the dark page).
double contrast(const QColor& text, const QColor& background, bool dark = false);
/// `color` as text of an appearance: unchanged when it already reaches 4.5:1 on both the card and the
/// page background, else darkened or lightened in small steps until it does.
QColor readableText(const QColor& color, bool dark);
/// The fill of a filled button in `tint`: unchanged when white text reaches 4.5:1 on it, else darkened
/// until it does.
QColor buttonFill(const QColor& tint);
/// The fill of a filled button for a choice that is not in use (the other language): a quiet grey
/// that carries primary text, so it does not look disabled.
QColor quietFill(bool dark);

/// Text and symbols in `tint` on a chip or tile filled with that tint (12 %, and 24 % while it shows a
/// copy) over a card: the tint itself where it is readable there, else darkened (light) or lightened
/// (dark) until it is.
QColor chipText(const QColor& tint, bool dark);
/// A quiet symbol beside text (the copy mark of a result row): fainter than secondary text, yet 3:1 on
/// the card and on the page, as a symbol needs.
QColor quietSymbol(bool dark);

/// The weekday chips of the working week: text and fill of a weekend day and of a workday.
QColor weekendChipText(bool dark);
QColor weekendChipFill(bool dark);
QColor workdayChipText(bool dark);
QColor workdayChipFill(bool dark);

/// One text colour on one background, as the theme uses them together.
struct TextPair {
    const char* name;
    QColor text;
    QColor background;
    /// Large text (18 pt, or 14 pt bold) needs 3:1 instead of 4.5:1.
    bool large = false;
};
/// Every text-and-background pair the theme defines, for one appearance.
std::vector<TextPair> textPairs(bool dark);

/// Fills, borders and marks of the standard controls (push buttons, combo boxes, check and radio
/// boxes, spin boxes, scroll bars), in the family of the cards and pills.
QColor controlFill(bool dark);
QColor controlBorder(bool dark);
QColor scrollHandle(bool dark);

/// Whether `widget` shows the keyboard focus ring: it has the focus, and its window's latest focus
/// change came from the keyboard (Tab, a shortcut), not from a click.
bool showsFocusRing(const QWidget* widget);
/// The keyboard focus ring along the inside of `shape`: an accent line with a thin line of the card's
/// fill inside it, so it stands out on a clear control and on a filled one alike.
void paintFocusRing(QPainter& painter, const QPainterPath& shape, bool dark);

/// Shows a label's text (and a line edit's) in the secondary colour of its appearance, and keeps it
/// so when the window switches between light and dark.
void useSecondaryText(QWidget* widget);
/// Shows a widget's text in a colour (a tint, the warning orange), made readable for the widget's
/// appearance (readableText) and kept so when the window switches between light and dark.
void useTextColor(QWidget* widget, const QColor& color);

} // namespace Theme
