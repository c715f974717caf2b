#include "MirvoCore/QR/QRMatrix.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::optional<QRecLevel> levelOf(std::string_view correction) {
    if (correction == "L")
        return QR_ECLEVEL_L;
    if (correction == "M")
        return QR_ECLEVEL_M;
    if (correction == "Q")
        return QR_ECLEVEL_Q;
    if (correction == "H")
        return QR_ECLEVEL_H;
    return std::nullopt;
}

struct CodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using CodePtr = std::unique_ptr<QRcode, CodeDeleter>;

CodePtr encode(std::string_view text, QRecLevel level) {
    // The string encoder picks numeric and alphanumeric segments where they are shorter, but it
    // reads a C string; a text holding U+0000 would be cut short there, so such a text goes whole
    // into one byte segment instead.
    if (text.find('\0') != std::string_view::npos) {
        return CodePtr(QRcode_encodeData(static_cast<int>(text.size()),
                                         reinterpret_cast<const unsigned char*>(text.data()), 0, level));
    }
    // Case-sensitive, and never Kanji mode: the bytes are UTF-8, not Shift JIS.
    const std::string terminated(text);
    return CodePtr(QRcode_encodeString(terminated.c_str(), 0, level, QR_MODE_8, 1));
}

// Every module of the outer edge of the 7 × 7 square whose top-left module is (left, top).
bool outlineComplete(const std::vector<bool>& dark, int size, int left, int top) {
    auto at = [&](int x, int y) { return dark[static_cast<std::size_t>(y * size + x)]; };
    for (int i = 0; i < 7; ++i) {
        if (!at(left + i, top) || !at(left + i, top + 6) || !at(left, top + i) || !at(left + 6, top + i))
            return false;
    }
    return true;
}

} // namespace

std::optional<QRMatrix> QRMatrix::make(std::string_view text, std::string_view correction) {
    if (text.empty())
        return std::nullopt;
    const auto level = levelOf(correction);
    // The largest symbol holds 7089 digits, and nothing else packs denser; the generator counts in int.
    if (!level || text.size() > 7089)
        return std::nullopt;
    const CodePtr code = encode(text, *level);
    if (!code || code->width < 1)
        return std::nullopt;
    const int width = code->width;
    std::vector<bool> dark(static_cast<std::size_t>(width) * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < dark.size(); ++i)
        dark[i] = (code->data[i] & 1) != 0; // the low bit marks a dark module
    return fromModules(width, width, dark);
}

std::optional<QRMatrix> QRMatrix::fromModules(int width, int height, const std::vector<bool>& dark) {
    if (width < 1 || height < 1 ||
        dark.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;

    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (dark[static_cast<std::size_t>(y * width + x)]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (bottom < 0 || right - left != bottom - top)
        return std::nullopt;

    const int size = right - left + 1;
    std::vector<bool> modules(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c)
            modules[static_cast<std::size_t>(r * size + c)] =
                dark[static_cast<std::size_t>((top + r) * width + left + c)];
    }

    // A picture that came out upside down has its lone bottom finder at the right.
    if (size >= 7 && !outlineComplete(modules, size, 0, size - 7) &&
        outlineComplete(modules, size, size - 7, size - 7)) {
        std::vector<bool> flipped(modules.size());
        for (int r = 0; r < size; ++r) {
            std::copy_n(modules.begin() + static_cast<std::ptrdiff_t>((size - 1 - r) * size), size,
                        flipped.begin() + static_cast<std::ptrdiff_t>(r * size));
        }
        modules = std::move(flipped);
    }
    return QRMatrix(size, std::move(modules));
}
