/*
 * Supplies the QR tests with symbols drawn by hand, a tolerant comparison of shapes, and decoding
 * of pictures. Both readSymbol overloads end in the same zxing wrapper: one passes on Pixels, such
 * as decodePng makes from a PNG, the other first paints a matrix in grey. Pictures that cannot be
 * decoded give nullopt, whereas handMade throws. The stream operators at the end print shapes in
 * readable form.
 */
#include "QRTestSupport.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <cairo.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace QRTest {

// Dots must lie within 0 to size - 1 in both directions, since set does no range check. They can
// only darken modules, never clear part of a finder.
QRMatrix handMade(int size, const std::vector<std::pair<int, int>>& dots) {
    std::vector<bool> dark(static_cast<std::size_t>(size * size));
    auto set = [&](int c, int r) { dark[static_cast<std::size_t>(r * size + c)] = true; };
    // For size 21 the corners are (0, 0), (14, 0) and (0, 14). Together these finders touch all
    // four edges, so cropping to the dark area has nothing to remove.
    for (const auto& [left, top] : {std::pair{0, 0}, std::pair{size - 7, 0}, std::pair{0, size - 7}}) {
        for (int i = 0; i < 7; ++i) {
            set(left + i, top);
            set(left + i, top + 6);
            set(left, top + i);
            set(left + 6, top + i);
        }
        // Offsets 2 to 4 form the dark 3 × 3 core; offsets 1 and 5 stay light and separate it from
        // the outline.
        for (int r = 2; r < 5; ++r) {
            for (int c = 2; c < 5; ++c)
                set(left + c, top + r);
        }
    }
    for (const auto& [c, r] : dots)
        set(c, r);
    auto matrix = QRMatrix::fromModules(size, size, dark);
    if (!matrix || matrix->size() != size)
        throw std::logic_error("the hand-made symbol did not survive as it was drawn");
    return *matrix;
}

bool near(const QRArt::Shape& a, const QRArt::Shape& b) {
    // Once the kinds are known to match, each std::get on b below names the alternative b really
    // holds and cannot throw.
    if (a.index() != b.index())
        return false;
    // The tolerance is absolute, whatever the magnitude, and a NaN is close to nothing, not even
    // another NaN.
    auto close = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    auto sameRect = [&](const QRArt::Rect& p, const QRArt::Rect& q) {
        return close(p.x, q.x) && close(p.y, q.y) && close(p.width, q.width) && close(p.height, q.height);
    };
    if (const auto* box = std::get_if<QRArt::Box>(&a)) {
        const auto& other = std::get<QRArt::Box>(b);
        for (std::size_t i = 0; i < 4; ++i) {
            if (!close(box->r[i], other.r[i]))
                return false;
        }
        return sameRect(box->rect, other.rect);
    }
    if (const auto* circle = std::get_if<QRArt::Circle>(&a))
        return sameRect(circle->rect, std::get<QRArt::Circle>(b).rect);
    const auto& p = std::get<QRArt::Poly>(a).points;
    const auto& q = std::get<QRArt::Poly>(b).points;
    if (p.size() != q.size())
        return false;
    // Points are compared in order, so the same polygon listed from a different starting corner
    // counts as different.
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!close(p[i].x, q[i].x) || !close(p[i].y, q[i].y))
            return false;
    }
    return true;
}

namespace {

// Feeds a byte buffer to Cairo piece by piece. It only refers to the bytes, so they must outlive
// the reader.
struct PngReader {
    const QRArt::Bytes& bytes;
    std::size_t offset = 0;

    static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
        auto* self = static_cast<PngReader*>(closure);
        // The offset never passes the size, so the subtraction cannot wrap. With 100 bytes and
        // offset 96, a request for 8 finds 4 left and fails without copying a part.
        if (self->bytes.size() - self->offset < length)
            return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, self->bytes.data() + self->offset, length);
        self->offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// Like the readers of phones, try a second way of telling dark from light when the first fails:
// zxing's local-average binarizer misses some finder patterns painted in a mid-tone eye colour
// (amber on white), which the global histogram reads.
std::optional<Decoded> read(const std::uint8_t* data, int width, int height, ZXing::ImageFormat format) {
    for (const auto binarizer : {ZXing::Binarizer::LocalAverage, ZXing::Binarizer::GlobalHistogram}) {
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode);
        hints.setBinarizer(binarizer);
        const ZXing::Result result = ZXing::ReadBarcode(ZXing::ImageView(data, width, height, format), hints);
        if (result.isValid()) {
            const auto& bytes = result.bytes();
            // Building the string from a range keeps NUL bytes, which a C string would cut off.
            return Decoded{std::string(bytes.begin(), bytes.end()), result.ecLevel()};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Pixels> decodePng(const QRArt::Bytes& png) {
    PngReader reader{png};
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_from_png_stream(&PngReader::read, &reader), &cairo_surface_destroy);
    // On failure Cairo returns a surface in an error state, not a null pointer, so the status has
    // to be asked before any size or data is used.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    // Cairo requires a flush before its pixel memory is accessed directly.
    cairo_surface_flush(surface.get());
    Pixels pixels;
    pixels.width = cairo_image_surface_get_width(surface.get());
    pixels.height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // A PNG without transparency comes back as RGB24, whose unused top byte is undefined.
    const bool opaqueFormat = cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_RGB24;
    // Words are kept as Cairo holds them, with colours premultiplied by alpha: half-transparent
    // red is 0x80800000, not 0x80FF0000.
    pixels.argb.resize(static_cast<std::size_t>(pixels.width * pixels.height));
    // Copied row by row because Cairo's stride may be longer than width * 4, while argb has no
    // padding between rows.
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(&pixels.argb[static_cast<std::size_t>(y * pixels.width)], data + y * stride,
                    static_cast<std::size_t>(pixels.width) * 4);
        if (opaqueFormat) {
            for (int x = 0; x < pixels.width; ++x)
                pixels.argb[static_cast<std::size_t>(y * pixels.width + x)] |= 0xFF000000u;
        }
    }
    return pixels;
}

// The X in BGRX means the fourth byte is ignored, so alpha plays no part: a fully transparent
// pixel, 0x00000000, is read as black.
std::optional<Decoded> readSymbol(const Pixels& pixels) {
    static_assert(std::endian::native == std::endian::little, "ARGB32 words are B, G, R, A bytes here");
    return read(reinterpret_cast<const std::uint8_t*>(pixels.argb.data()), pixels.width, pixels.height,
                ZXing::ImageFormat::BGRX);
}

std::optional<Decoded> readSymbol(const QRMatrix& matrix) {
    constexpr int scale = 4, quiet = 4;
    // A symbol of 21 modules gives (21 + 8) * 4 = 116 pixels a side.
    const int side = (matrix.size() + 2 * quiet) * scale;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(side * side), 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Pixels 0 to 15 map to modules -4 to -1, where isDark is false, which leaves the
            // quiet zone white; pixel 16 is module 0. Dividing before subtracting matters: (13 -
            // 16) / 4 would round to 0 and smear the first module into the margin.
            if (matrix.isDark(x / scale - quiet, y / scale - quiet))
                grey[static_cast<std::size_t>(y * side + x)] = 0;
        }
    }
    return read(grey.data(), side, side, ZXing::ImageFormat::Lum);
}

} // namespace QRTest

std::ostream& operator<<(std::ostream& out, const QRArt::Rect& rect) {
    return out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

std::ostream& operator<<(std::ostream& out, const QRArt::Box& box) {
    return out << "box " << box.rect << " radii " << box.r[0] << " " << box.r[1] << " " << box.r[2] << " "
               << box.r[3];
}

std::ostream& operator<<(std::ostream& out, const QRArt::Circle& circle) {
    return out << "circle " << circle.rect;
}

// A polygon without points prints just "poly".
std::ostream& operator<<(std::ostream& out, const QRArt::Poly& poly) {
    out << "poly";
    for (const auto& point : poly.points)
        out << " (" << point.x << ", " << point.y << ")";
    return out;
}
