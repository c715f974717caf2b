#pragma once

// Two blocks of a page side by side when the page is wide enough, one above the other when it is not:
// an adaptive grid of columns at least `minimumWidth` points wide, 16 points apart in both directions.
// With W the width offered, there are n = max(1, floor((W + 16) / (minimumWidth + 16))) columns of
// (W − 16 × (n − 1)) / n; with n ≥ 2 the blocks take the first two (the rest stay empty), otherwise
// the second block stands under the first. Blocks sit at the top-leading corner of their cells, in
// reading order (the first block at the right in a right-to-left interface).

#include <QLayout>
#include <QWidget>

class Columns : public QWidget {
    Q_OBJECT

public:
    static constexpr double gap = 16;

    /// The number of columns for a width (both in the same unit).
    static int columnCount(double width, double minimumWidth);
    /// The width of each column: (W − 16 × (n − 1)) / n, and never less than minimumWidth.
    static double columnWidth(double width, double minimumWidth);

    Columns(double minimumWidth, QWidget* left, QWidget* right, QWidget* parent = nullptr);

    QWidget* left() const { return left_; }
    QWidget* right() const { return right_; }
    double minimumColumnWidth() const { return minimumWidth_; }

private:
    double minimumWidth_;
    QWidget* left_;
    QWidget* right_;
};
