#pragma once

// Small pieces the history and settings pages share.

#include <QColor>

class QFrame;
class QLabel;
class QWidget;

namespace PageParts {

/// Keeps a label's text at the page's leading (or trailing) edge even when the text itself runs the
/// other way (an English name on an Arabic page), which QLabel would otherwise align by the text's own
/// direction.
void alignLeading(QLabel* label);
void alignTrailing(QLabel* label);

/// A one-point line in the separator colour at `opacity`.
QFrame* divider(double opacity, QWidget* parent);

} // namespace PageParts
