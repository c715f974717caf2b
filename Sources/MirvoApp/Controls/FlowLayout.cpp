/*
 * Breaks a row of children into lines and puts them in place. arrange() calculates on sizes alone;
 * arrangeItems() feeds it the items that are showing and the zoomed gaps. heightForWidth(),
 * sizeHint() and setGeometry() all read that result, so the height asked for fits the lines later
 * laid out at the same width. No arrangement is kept between calls. WrappingRow is a widget around
 * one such layout.
 */
#include "MirvoApp/Controls/FlowLayout.h"

#include "MirvoApp/Controls/Zoom.h"

#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

// In a line of 100 with both gaps 8, children of 40x20, 50x30 and 30x10 go to x 0 and 48, then, as
// 106 + 30 passes 100, to (0, 38). The size is 98x48. No children give an empty size.
FlowLayout::Arrangement FlowLayout::arrange(const std::vector<QSizeF>& idealSizes, double lineWidth,
                                            double spacing, double lineSpacing) {
    Arrangement result;
    double x = 0;
    double top = 0;
    double lineHeight = 0;
    double widest = 0;
    for (const QSizeF& ideal : idealSizes) {
        const double w = std::isfinite(ideal.width()) ? std::min(ideal.width(), lineWidth) : lineWidth;
        const double h = std::isfinite(ideal.height()) ? ideal.height() : 0;
        // The first child of a line never breaks, however wide it is.
        if (x > 0 && x + w > lineWidth) {
            top += lineHeight + lineSpacing;
            x = 0;
            lineHeight = 0;
        }
        result.frames.emplace_back(x, top, w, h);
        x += w + spacing;
        lineHeight = std::max(lineHeight, h);
        // x already includes the gap after this child, which must not count towards the width.
        widest = std::max(widest, x - spacing);
    }
    result.size = QSizeF(std::min(widest, lineWidth), top + lineHeight);
    return result;
}

FlowLayout::FlowLayout(QWidget* parent, double spacing, double lineSpacing)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and takeAt() returns null once the list is empty, which ends the
// loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int FlowLayout::count() const {
    return int(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

// The item leaves the list undeleted: from here on it belongs to the caller.
QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

double FlowLayout::zoom() const {
    return Zoom::of(parentWidget());
}

FlowLayout::Arrangement FlowLayout::arrangeItems(double lineWidth) const {
    // Hidden children take no room and no gap; their frames stay empty.
    std::vector<QSizeF> shown;
    // Maps each placed child back to its item: with the second of three hidden it holds 0 and 2,
    // so frames keeps one entry per item and setGeometry() can use the same index for both.
    std::vector<std::size_t> index;
    for (int i = 0; i < items_.size(); ++i) {
        if (!items_.at(i)->isEmpty()) {
            shown.emplace_back(items_.at(i)->sizeHint());
            index.push_back(std::size_t(i));
        }
    }
    const Arrangement placed = arrange(shown, lineWidth, spacing_ * zoom(), lineSpacing_ * zoom());
    Arrangement all;
    all.size = placed.size;
    all.frames.assign(std::size_t(items_.size()), QRectF());
    for (std::size_t k = 0; k < index.size(); ++k) {
        all.frames[index[k]] = placed.frames[k];
    }
    return all;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const double inner = std::max(0, width - m.left() - m.right());
    // Rounded up, so that a fractional height never cuts the last line.
    return int(std::ceil(arrangeItems(inner).size.height())) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const {
    // The ideal size: everything on one line.
    const QMargins m = contentsMargins();
    const QSizeF size = arrangeItems(std::numeric_limits<double>::infinity()).size;
    return QSize(int(std::ceil(size.width())) + m.left() + m.right(),
                 int(std::ceil(size.height())) + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const {
    // Any width will do: a child wider than the line is given the line's width.
    const QMargins m = contentsMargins();
    int narrowest = 0;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            // The floor is the largest of the children's least widths, each capped by its size
            // hint. The height counts only the margins, since the real one depends on the width
            // and comes from heightForWidth().
            narrowest = std::max(narrowest, std::min(item->minimumSize().width(), item->sizeHint().width()));
        }
    }
    return QSize(narrowest + m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    const Arrangement placed = arrangeItems(bounds.width());
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    for (int i = 0; i < items_.size(); ++i) {
        QLayoutItem* item = items_.at(i);
        // A hidden child has only the empty frame from arrangeItems(), so it is left where it was.
        if (item->isEmpty()) {
            continue;
        }
        const QRectF& f = placed.frames[std::size_t(i)];
        // A child proposed less than it can take (a pill whose label is never cut) keeps its least
        // size and runs past the trailing edge, as a child of fixed size would.
        const int width = std::max(int(std::lround(f.width())), item->minimumSize().width());
        const QRect frame(bounds.x() + int(std::lround(f.x())), bounds.y() + int(std::lround(f.y())), width,
                          int(std::lround(f.height())));
        // Frames are calculated left to right and mirrored only here: in right-to-left bounds 200
        // wide from 0, a child 50 wide at x 0 lands at x 150.
        const QRect visual = QStyle::visualRect(direction, bounds, frame);
        // A widget is placed directly: the item would squeeze an overflowing child back into the
        // bounds on the right-to-left side.
        if (QWidget* widget = item->widget()) {
            widget->setGeometry(visual);
        } else {
            item->setGeometry(visual);
        }
    }
}

WrappingRow::WrappingRow(double spacing, QWidget* parent) : QWidget(parent) {
    // Constructed with this widget as parent, the layout installs itself on the row and is deleted
    // with it.
    flow_ = new FlowLayout(this, spacing, spacing);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappingRow::addWidget(QWidget* widget) {
    // QLayout makes the widget a child of the row and hands its item to addItem().
    flow_->addWidget(widget);
}
