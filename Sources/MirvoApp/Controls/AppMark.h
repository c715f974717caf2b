#pragma once

// The application's logo, drawn by code at any size: a rounded square tile with a blue-to-violet
// gradient carrying a large percent figure, a white slash between two circles, the upper circle a
// white ring with two clock hands, the lower an orange disc with six white dots. Below 34 points the
// hands and the dots are left out, so small marks (the sidebar's, at 30) show the plain figure.

#include <QIcon>
#include <QImage>
#include <QWidget>

class QPainter;

class AppMark : public QWidget {
    Q_OBJECT

public:
    /// A mark of `size` × `size` points.
    explicit AppMark(double size, QWidget* parent = nullptr);

    double size() const { return size_; }

    /// Whether a mark of `size` points draws the clock hands and the dots.
    static bool showsDetails(double size) { return size >= 34; }
    /// The corner radius of a mark of `size` points.
    static double cornerRadius(double size) { return 0.225 * size; }

    /// Draws a mark of `size` points into the square `box` (the artwork scales to the box; `size`
    /// decides the detail and the border width stays one point). In a right-to-left interface the
    /// tile's gradient runs from the top-right corner; the figure itself is never mirrored.
    static void paint(QPainter& painter, const QRectF& box, double size,
                      Qt::LayoutDirection direction = Qt::LeftToRight);
    /// A mark of `size` points as an image at `scale` device pixels per point.
    static QImage image(double size, double scale = 1.0, Qt::LayoutDirection direction = Qt::LeftToRight);
    /// The window icon: the mark at the sizes desktops ask for.
    static QIcon icon();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
};
