#pragma once

// A layout that places its children in reading order and starts a new line when the next child
// would pass the trailing edge; lines are packed from the leading edge, children of one line are
// aligned at their tops, and a line is as tall as its tallest child. A child wider than the whole line
// gets a line of its own and is given the line's width. In a right-to-left interface the lines run
// from the right edge.
//
// Spacing and line spacing are in points and follow the zoom of the page the layout is on.

#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <vector>

class FlowLayout : public QLayout {
    Q_OBJECT

public:
    /// Where each child goes and the size the children need, for children of the given ideal sizes
    /// (a dimension may be infinite) in a line of `lineWidth` (infinite: one line that never breaks).
    struct Arrangement {
        std::vector<QRectF> frames; // top-leading corners from (0, 0), left to right
        QSizeF size;
    };
    static Arrangement arrange(const std::vector<QSizeF>& idealSizes, double lineWidth, double spacing,
                               double lineSpacing);

    explicit FlowLayout(QWidget* parent = nullptr, double spacing = 8, double lineSpacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    Arrangement arrangeItems(double lineWidth) const;
    double zoom() const;

    QList<QLayoutItem*> items_;
    double spacing_;
    double lineSpacing_;
};

/// Fields, chips or buttons that wrap onto further lines instead of being clipped: a flow layout with
/// both gaps equal to `spacing`, taking all the width offered and keeping its content at the leading
/// edge.
class WrappingRow : public QWidget {
    Q_OBJECT

public:
    explicit WrappingRow(double spacing = 12, QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    FlowLayout* flow() const { return flow_; }

private:
    FlowLayout* flow_;
};
