#pragma once

// Small pieces every page is made of, so that pages share one look instead of each drawing its own:
// label alignment that holds in both directions, the divider, body labels, filled buttons, the rounded
// search box, plain symbol buttons and a field with its caption above it.

#include "MirvoApp/Controls/MeasuredLabel.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace PageParts {

/// Keeps a label's text at the page's leading (or trailing) edge even when the text itself runs the
/// other way (an English name on an Arabic page), which QLabel would otherwise align by the text's own
/// direction.
void alignLeading(QLabel* label, Qt::Alignment vertical = Qt::AlignTop);
void alignTrailing(QLabel* label, Qt::Alignment vertical = Qt::AlignTop);

/// The ascent of a label's first line as it is really set: Arabic text falls back to the Arabic face,
/// whose ascent is larger than the Latin face's. Labels of one row line up their first baselines by it.
int firstLineAscent(const QLabel* label);
/// Moves the shorter first line of `a` and `b` (side by side, aligned at their tops) down so that
/// their first baselines meet.
void alignFirstBaselines(QLabel* a, QLabel* b);

/// Shows or hides `widget` as a page's state asks. A widget nobody hid shows with its parent, so while
/// the parent is not on screen it is left to do so: showing it sooner lays it out at once, at a size it
/// does not have yet, and the page pays for that layout twice.
void setShown(QWidget* widget, bool shown);

/// Runs the layouts a change of the page's widgets asked for, and those they ask for in turn, until none
/// is left. Qt runs each layout in a posted event, and a layout that settles on a new size posts the one
/// of the widget around it; the events posted while others run wait behind the repaint already asked
/// for. Left to the event loop, a change that moves the page (a week more or less in a month, the
/// scroll bar it then needs or no longer needs) is painted half laid out, then painted again; settled
/// here, the page is painted once, as it ends up. The widgets they show have their pictures asked for
/// at once as well. For a page on screen, after its widgets changed.
void settleLayouts();

/// A one-point line in the separator colour at `opacity`.
QFrame* divider(double opacity, QWidget* parent);

/// A word-wrapped label, measured once a run for its text and settings (MeasuredLabel): while a page is
/// laid out its layouts ask a wrapping label for its height at the same few widths again and again.
class WrappingLabel : public MeasuredLabel {
    Q_OBJECT

public:
    explicit WrappingLabel(const QString& text = QString(), QWidget* parent = nullptr);
};

/// A wrapping label in the body font, in the secondary colour when asked.
QLabel* bodyLabel(const QString& text, QWidget* parent, bool secondary = false);

/// The colour as a style sheet value, "rgba(r, g, b, alpha)".
QString rgba(const QColor& color);

/// Paints `button` filled in `color` with white text (faded when disabled); a tint too light for white
/// text is darkened until the text is readable.
void fill(QPushButton* button, const QColor& color);
/// Paints `button` filled in the quiet grey of a choice not in use, with primary text.
void fillQuiet(QPushButton* button);

/// A borderless button showing only `symbol` at 13 points in `color`, named `name`, with `help` as its
/// tool tip.
QToolButton* plainSymbolButton(const QString& name, const QString& symbol, const QColor& color,
                               const QString& help, QWidget* parent);

/// A label that stands level with `reference` in a row whose items align at their tops (a wrapping
/// row): as tall as the reference, its text centred in that height. In the body font, in the
/// secondary colour when asked.
QLabel* levelLabel(const QString& text, QWidget* reference, bool secondary = true);

/// `field` under its caption, as one column. The caption is written as a text is stored ("Unpaid
/// break") and shown through Loc::t, then upper-cased, in the section-label style, as every caption is.
QWidget* captioned(const QString& caption, QWidget* field);

/// The rounded search box: a magnifying glass, the text field and a clear button that shows while
/// there is text.
class SearchBox final : public QWidget {
    Q_OBJECT

public:
    /// `placeholder` is shown as given (translate it first).
    explicit SearchBox(const QString& placeholder, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QToolButton* clearButton() const { return clear_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* field_;
    QToolButton* clear_;
};

} // namespace PageParts
