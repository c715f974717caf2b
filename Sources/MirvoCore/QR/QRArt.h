#pragma once

// A QR symbol together with the design it is drawn in: the data modules ("dots") and the three finder
// patterns ("eyes") as shapes in module units, painted through Cairo into PNG and one-page PDF
// pictures, or written as SVG text by our own writer.
//
// Picture coordinates are in modules, origin at the top-left corner of the picture with its quiet
// zone, x to the right and y downwards: the module in column c, row r of the matrix covers the unit
// square whose top-left corner is (c + margin, r + margin).

#include "MirvoCore/QR/QRDesign.h"
#include "MirvoCore/QR/QRMatrix.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

typedef struct _cairo cairo_t;

class QRArt {
public:
    /// The quiet zone on every side of the picture, in modules.
    static constexpr int margin = 4;

    // Plain aggregates (no member initialisers, so that they can be used inside this class);
    // value-initialise them with {}.
    struct Point {
        double x, y;
        friend bool operator==(const Point&, const Point&) = default;
    };
    struct Rect {
        double x, y, width, height;
        double maxX() const { return x + width; }
        double maxY() const { return y + height; }
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    /// A rectangle with its corner radii in the order top-left, top-right, bottom-right, bottom-left;
    /// a radius of 0 is a sharp corner.
    struct Box {
        Rect rect;
        std::array<double, 4> r;
        friend bool operator==(const Box&, const Box&) = default;
    };
    /// The circle inscribed in a square.
    struct Circle {
        Rect rect;
        friend bool operator==(const Circle&, const Circle&) = default;
    };
    /// A closed polygon through the points in order.
    struct Poly {
        std::vector<Point> points;
        friend bool operator==(const Poly&, const Poly&) = default;
    };
    using Shape = std::variant<Box, Circle, Poly>;

    /// A finder ring: its outer outline and the hole inside it.
    struct Ring {
        Shape outer;
        Shape inner;
    };
    /// One entry per eye, in the order top-left, top-right, bottom-left.
    struct EyeShapes {
        std::array<Ring, 3> rings;
        std::array<Shape, 3> centres;
    };

    using Bytes = std::vector<std::uint8_t>;

    QRArt(QRMatrix matrix, QRDesign design) : matrix_(std::move(matrix)), design_(std::move(design)) {}

    /// The symbol of `text` at the level that suits the design's dots ("M" for square and horizontal
    /// dots, whose runs merge, "Q" for the rest); absent when the text cannot be encoded.
    static std::optional<QRArt> make(std::string_view text, const QRDesign& design);

    const QRMatrix& matrix() const { return matrix_; }
    const QRDesign& design() const { return design_; }
    /// The side of the whole picture in modules, quiet zone included.
    int modules() const { return matrix_.size() + 2 * margin; }

    /// The data modules in the design's dot style, rows from the top and columns from the left.
    std::vector<Shape> dotShapes() const;
    EyeShapes eyeShapes() const;

    /// Paints the whole picture into the square (0, 0)–(side, side) of a context whose y axis points
    /// downwards.
    void draw(cairo_t* context, double side) const;
    /// A square PNG picture `pixels` wide; absent when it cannot be made (for instance for 0).
    std::optional<Bytes> png(int pixels) const;
    /// The same picture as bare pixels for a screen: `pixels` rows of `pixels` 32-bit words each,
    /// premultiplied ARGB in the machine's byte order, top row first; it skips the PNG's compression.
    std::optional<Bytes> pixels(int pixels) const;
    /// A one-page PDF document whose page is a square `points` wide; absent when it cannot be made.
    std::optional<Bytes> pdf(double points) const;
    /// The picture as an SVG document, 10 units of width per module.
    std::string svg() const;

private:
    QRMatrix matrix_;
    QRDesign design_;
};
