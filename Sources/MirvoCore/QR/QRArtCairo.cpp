// Painting a QR picture through Cairo, and its PNG and one-page PDF forms in memory. Cairo's user
// space already has its y axis pointing down, the orientation the shapes are laid out in.

#include "MirvoCore/QR/QRArt.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

double channel(std::uint32_t rgb, int shift) {
    return static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
}

PatternPtr solid(std::uint32_t rgb) {
    return PatternPtr(cairo_pattern_create_rgb(channel(rgb, 16), channel(rgb, 8), channel(rgb, 0)));
}

void addColourStop(cairo_pattern_t* pattern, double offset, std::uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0));
}

// Each shape becomes one closed subpath, every coordinate scaled by s.
struct PathBuilder {
    cairo_t* cr;
    double s;

    void operator()(const QRArt::Circle& circle) const {
        const auto& rc = circle.rect;
        cairo_new_sub_path(cr);
        cairo_arc(cr, (rc.x + rc.width / 2) * s, (rc.y + rc.height / 2) * s, rc.width / 2 * s, 0,
                  2 * std::numbers::pi);
        cairo_close_path(cr);
    }

    void operator()(const QRArt::Box& box) const {
        const double minX = box.rect.x * s, minY = box.rect.y * s;
        const double maxX = box.rect.maxX() * s, maxY = box.rect.maxY() * s;
        const double tl = box.r[0] * s, tr = box.r[1] * s, br = box.r[2] * s, bl = box.r[3] * s;
        constexpr double quarter = std::numbers::pi / 2;
        // Each corner arc is centred so that it touches both edges meeting there, which is the
        // tangent arc between them; the outline runs clockwise on the y-down surface.
        cairo_move_to(cr, minX + tl, minY);
        cairo_line_to(cr, maxX - tr, minY);
        if (tr > 0)
            cairo_arc(cr, maxX - tr, minY + tr, tr, -quarter, 0);
        cairo_line_to(cr, maxX, maxY - br);
        if (br > 0)
            cairo_arc(cr, maxX - br, maxY - br, br, 0, quarter);
        cairo_line_to(cr, minX + bl, maxY);
        if (bl > 0)
            cairo_arc(cr, minX + bl, maxY - bl, bl, quarter, 2 * quarter);
        cairo_line_to(cr, minX, minY + tl);
        if (tl > 0)
            cairo_arc(cr, minX + tl, minY + tl, tl, 2 * quarter, 3 * quarter);
        cairo_close_path(cr);
    }

    void operator()(const QRArt::Poly& poly) const {
        if (poly.points.empty())
            return;
        cairo_move_to(cr, poly.points.front().x * s, poly.points.front().y * s);
        for (std::size_t i = 1; i < poly.points.size(); ++i)
            cairo_line_to(cr, poly.points[i].x * s, poly.points[i].y * s);
        cairo_close_path(cr);
    }

    void operator()(const QRArt::Shape& shape) const { std::visit(*this, shape); }
};

// Paints the symbol area through the shapes of one layer. Filling the shapes inside a clip to the
// area covers the same pixels as clipping to the shapes and filling the area; it is done this way
// round because some PDF viewers draw the edges of a clip path without antialiasing, while every
// viewer smooths a filled path. The parts of shapes outside the area stay unpainted, and the
// gradient is not extended beyond its two ends.
template <typename AddShapes>
void paintLayer(cairo_t* cr, const QRArt::Rect& area, cairo_fill_rule_t rule, cairo_pattern_t* paint,
                AddShapes addShapes) {
    if (!paint || cairo_pattern_status(paint) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    addShapes();
    cairo_set_fill_rule(cr, rule);
    cairo_set_source(cr, paint);
    cairo_fill(cr);
    cairo_restore(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<QRArt::Bytes*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

void QRArt::draw(cairo_t* cr, double side) const {
    if (!cr || !std::isfinite(side) || side <= 0)
        return;
    const double s = side / modules();
    const double areaStart = margin * s, areaSide = matrix_.size() * s;
    const auto& colors = design_.colors;

    PatternPtr dotsPaint;
    if (colors.size() >= 2) {
        dotsPaint.reset(
            cairo_pattern_create_linear(areaStart, areaStart, areaStart + areaSide, areaStart + areaSide));
        addColourStop(dotsPaint.get(), 0, colors[0]);
        addColourStop(dotsPaint.get(), 1, colors[1]);
        cairo_pattern_set_extend(dotsPaint.get(), CAIRO_EXTEND_NONE);
    } else {
        dotsPaint = solid(colors.empty() ? 0 : colors.front());
    }
    PatternPtr eyeColour = design_.eyeColor ? solid(*design_.eyeColor) : nullptr;
    cairo_pattern_t* eyePaint = eyeColour ? eyeColour.get() : dotsPaint.get();

    cairo_save(cr);
    cairo_new_path(cr);
    const PatternPtr background = solid(design_.background);
    cairo_set_source(cr, background.get());
    cairo_rectangle(cr, 0, 0, side, side);
    cairo_fill(cr);

    const PathBuilder path{cr, s};
    const Rect area{areaStart, areaStart, areaSide, areaSide};
    paintLayer(cr, area, CAIRO_FILL_RULE_WINDING, dotsPaint.get(), [&] {
        for (const auto& shape : dotShapes())
            path(shape);
    });
    const EyeShapes eyes = eyeShapes();
    paintLayer(cr, area, CAIRO_FILL_RULE_EVEN_ODD, eyePaint, [&] {
        for (const auto& ring : eyes.rings) {
            path(ring.outer);
            path(ring.inner);
        }
    });
    paintLayer(cr, area, CAIRO_FILL_RULE_WINDING, eyePaint, [&] {
        for (const auto& centre : eyes.centres)
            path(centre);
    });
    cairo_restore(cr);
}

namespace {

/// The picture painted on an image surface `pixels` square, as png() and pixels() make it.
SurfacePtr paintedSurface(const QRArt& art, int pixels) {
    if (pixels <= 0)
        return nullptr;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    {
        const ContextPtr cr(cairo_create(surface.get()));
        // Curves are flattened to within half a pixel instead of Cairo's default tenth: the edges are
        // antialiased either way and the difference does not show even when enlarged, while the
        // finer flattening cuts every small round dot into so many edges that round-dot designs
        // take about ten times as long to paint.
        cairo_set_tolerance(cr.get(), 0.5);
        art.draw(cr.get(), pixels);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return nullptr;
    }
    cairo_surface_flush(surface.get());
    return surface;
}

} // namespace

std::optional<QRArt::Bytes> QRArt::pixels(int pixels) const {
    const SurfacePtr surface = paintedSurface(*this, pixels);
    if (!surface)
        return std::nullopt;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (!data)
        return std::nullopt;
    const std::size_t row = std::size_t(pixels) * 4;
    Bytes bytes(row * std::size_t(pixels));
    for (int y = 0; y < pixels; ++y)
        std::copy_n(data + std::ptrdiff_t(y) * stride, row,
                    bytes.begin() + std::ptrdiff_t(row * std::size_t(y)));
    return bytes;
}

std::optional<QRArt::Bytes> QRArt::png(int pixels) const {
    const SurfacePtr surface = paintedSurface(*this, pixels);
    if (!surface)
        return std::nullopt;
    Bytes bytes;
    if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return bytes;
}

std::optional<QRArt::Bytes> QRArt::pdf(double points) const {
    if (!std::isfinite(points) || points <= 0)
        return std::nullopt;
    Bytes bytes;
    const SurfacePtr surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, points, points));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    {
        const ContextPtr cr(cairo_create(surface.get()));
        draw(cr.get(), points);
        cairo_show_page(cr.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return std::nullopt;
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return bytes;
}
