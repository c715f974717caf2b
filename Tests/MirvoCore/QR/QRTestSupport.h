#pragma once

// Helpers shared by the QR tests: hand-made symbols, and reading pictures back (PNG through Cairo,
// symbols through zxing-cpp).

#include "MirvoCore/QR/QRArt.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace QRTest {

/// A symbol of `size` modules holding only the three finder patterns and the given dark modules
/// (column, row): enough structure for the matrix to keep its orientation.
QRMatrix handMade(int size, const std::vector<std::pair<int, int>>& dots);

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // Cairo's ARGB32, row by row
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

/// Same kind and every number within 1e-9.
bool near(const QRArt::Shape& a, const QRArt::Shape& b);

std::optional<Pixels> decodePng(const QRArt::Bytes& png);

struct Decoded {
    std::string bytes;   // the symbol's content bytes, without any character-set guessing
    std::string ecLevel; // "L", "M", "Q" or "H"
};

std::optional<Decoded> readSymbol(const Pixels& pixels);
/// The matrix drawn plainly, 4 pixels a module with a quiet zone, and read back.
std::optional<Decoded> readSymbol(const QRMatrix& matrix);

} // namespace QRTest

std::ostream& operator<<(std::ostream& out, const QRArt::Rect& rect);
std::ostream& operator<<(std::ostream& out, const QRArt::Box& box);
std::ostream& operator<<(std::ostream& out, const QRArt::Circle& circle);
std::ostream& operator<<(std::ostream& out, const QRArt::Poly& poly);
