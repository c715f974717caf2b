#pragma once

// The module grid of one QR Code symbol for a text, without any quiet zone: row 0 is the top row and
// column 0 the left column, with the finder patterns at the top-left, top-right and bottom-left.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QRMatrix {
public:
    /// The symbol of the UTF-8 bytes of `text` at the error-correction level "L", "M", "Q" or "H".
    /// Absent for the empty text, a text too long for any symbol at that level, a level other than
    /// those four, or any failure of the generator.
    static std::optional<QRMatrix> make(std::string_view text, std::string_view correction);

    /// The generator-independent half of `make`: a picture of `width` × `height` pixels with one
    /// pixel per module (row-major, row 0 on top, true for dark) is cropped to its dark pixels and,
    /// when the finder outline at the bottom-left is broken but the one at the bottom-right is
    /// complete, turned upright by reversing the order of its rows.
    /// Absent when there is no dark pixel or the dark pixels do not span a square.
    static std::optional<QRMatrix> fromModules(int width, int height, const std::vector<bool>& dark);

    int size() const { return size_; }
    /// `size` × `size` entries, row by row.
    const std::vector<bool>& dark() const { return dark_; }

    /// Whether the module in column `x`, row `y` is dark; false for any position outside the symbol,
    /// so callers may ask about the neighbours of edge modules freely.
    bool isDark(int x, int y) const {
        return x >= 0 && y >= 0 && x < size_ && y < size_ && dark_[static_cast<std::size_t>(y * size_ + x)];
    }

    friend bool operator==(const QRMatrix&, const QRMatrix&) = default;

private:
    QRMatrix(int size, std::vector<bool> dark) : size_(size), dark_(std::move(dark)) {}

    int size_ = 0;
    std::vector<bool> dark_;
};
