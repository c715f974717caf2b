#include "MirvoApp/Controls/Columns.h"

#include "MirvoApp/Controls/ItemListLayout.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

int blockHeight(QLayoutItem* item, int width) {
    if (item->isEmpty()) {
        return 0;
    }
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

/// The layout behind Columns: two items, placed by the column rule at the page's zoom.
class ColumnsLayout final : public ItemListLayout {
public:
    ColumnsLayout(QWidget* parent, double minimumWidth)
        : ItemListLayout(parent), minimumWidth_(minimumWidth) {}
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override {
        const Geometry g = geometry(width);
        return g.height;
    }
    QSize sizeHint() const override {
        // Ideally side by side at the least column width.
        const int width = int(std::ceil(2 * minimum() + gap()));
        return {width, heightForWidth(width)};
    }
    QSize minimumSize() const override {
        const int width = int(std::ceil(minimum()));
        return {width, heightForWidth(width)};
    }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const Geometry g = geometry(rect.width());
        const Qt::LayoutDirection direction =
            parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
        for (int i = 0; i < items_.size() && i < 2; ++i) {
            const QRect cell(rect.topLeft() + g.origins[i], QSize(g.width, g.heights[i]));
            const QRect visual = QStyle::visualRect(direction, rect, cell);
            // The block fills its cell from the top; the item would centre a block whose height
            // hint is smaller than the height its width gives it.
            if (QWidget* widget = items_.at(i)->widget()) {
                widget->setGeometry(visual);
            } else {
                items_.at(i)->setGeometry(visual);
            }
        }
    }

private:
    struct Geometry {
        QPoint origins[2];
        int heights[2] = {0, 0};
        int width = 0;
        int height = 0;
    };

    double zoom() const { return Zoom::of(parentWidget()); }
    double minimum() const { return minimumWidth_ * zoom(); }
    double gap() const { return Columns::gap * zoom(); }

    Geometry geometry(int width) const {
        Geometry g;
        const double w = double(width);
        // The rule is scale-free: measured in zoomed pixels it gives the same columns as in points.
        const int n = Columns::columnCount(w / zoom(), minimumWidth_);
        const double column =
            n == 1 ? std::max(w, minimum()) : Columns::columnWidth(w / zoom(), minimumWidth_) * zoom();
        g.width = int(std::floor(column));
        QLayoutItem* first = itemAt(0);
        QLayoutItem* second = itemAt(1);
        g.heights[0] = first ? blockHeight(first, g.width) : 0;
        g.heights[1] = second ? blockHeight(second, g.width) : 0;
        if (n >= 2) {
            g.origins[0] = QPoint(0, 0);
            g.origins[1] = QPoint(int(std::lround(column + gap())), 0);
            g.height = std::max(g.heights[0], g.heights[1]);
        } else {
            g.origins[0] = QPoint(0, 0);
            g.origins[1] = QPoint(0, int(std::lround(g.heights[0] + gap())));
            g.height = g.heights[0] + int(std::lround(gap())) + g.heights[1];
        }
        return g;
    }

    double minimumWidth_;
};

} // namespace

int Columns::columnCount(double width, double minimumWidth) {
    // A small allowance keeps a width of exactly 2 × minimum + 16 from losing a column to rounding.
    return std::max(1, int(std::floor((width + gap) / (minimumWidth + gap) + 1e-9)));
}

double Columns::columnWidth(double width, double minimumWidth) {
    const int n = columnCount(width, minimumWidth);
    return std::max(minimumWidth, (width - gap * (n - 1)) / n);
}

Columns::Columns(double minimumWidth, QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), minimumWidth_(minimumWidth), left_(left), right_(right) {
    setObjectName(QStringLiteral("columns"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* layout = new ColumnsLayout(this, minimumWidth_);
    layout->addWidget(left_);
    layout->addWidget(right_);
}
