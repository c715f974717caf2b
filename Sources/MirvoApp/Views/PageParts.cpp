/*
 * Aligns labels by the page's direction rather than their text's, and makes thin divider lines;
 * each call sets its widget up once, from the direction or theme at that moment.
 */
#include "MirvoApp/Views/PageParts.h"

#include "MirvoApp/Controls/Theme.h"

#include <QFrame>
#include <QLabel>

namespace PageParts {

namespace {

void align(QLabel* label, bool leading) {
    const bool rightToLeft = label->layoutDirection() == Qt::RightToLeft;
    // Leading on a left-to-right page compares false with true and gives left; trailing there
    // gives right, and a right-to-left page reverses both. AlignAbsolute stops Qt from mirroring
    // the side a second time.
    const bool right = rightToLeft == leading;
    label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop);
}

} // namespace

void alignLeading(QLabel* label) {
    align(label, true);
}

void alignTrailing(QLabel* label) {
    align(label, false);
}

QFrame* divider(double opacity, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    // A frame with no shape draws nothing, so the line is really its background, filled with the
    // palette's Window colour set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::withOpacity(Theme::separator(Theme::isDark(parent)), opacity));
    line->setPalette(palette);
    return line;
}

} // namespace PageParts
