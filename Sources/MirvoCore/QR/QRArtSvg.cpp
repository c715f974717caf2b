// The SVG document of a QR picture. Its text is fixed byte for byte (attribute order, number texts,
// no whitespace between elements), so it is written here by hand rather than through an XML library.

#include "MirvoCore/QR/QRArt.h"
#include "MirvoCore/QR/SvgText.h"

namespace {

using SvgText::appendNumber;

// The single space is the only separator between the two numbers, so the path text stays compact
// and the same each time.
void appendPair(std::string& out, double a, double b) {
    appendNumber(out, a);
    out += ' ';
    appendNumber(out, b);
}

// Both radii are equal, so the arc is circular. The flags "0 0 1" mean no rotation, the shorter
// arc, and the clockwise turn with y pointing down, which fits corners drawn clockwise. The end
// point is absolute.
void appendArc(std::string& out, double radius, double endX, double endY) {
    out += 'A';
    appendPair(out, radius, radius);
    out += " 0 0 1 ";
    appendPair(out, endX, endY);
}

// Visitor that appends one closed subpath per shape to the string it refers to, so that string
// must outlive it. Several shapes can follow each other inside one "d" attribute because each
// subpath opens with its own absolute M.
struct PathData {
    std::string& out;

    void operator()(const QRArt::Circle& circle) const {
        const auto& rc = circle.rect;
        // Only the width gives the radius; the height is not read, so the rectangle is taken to be
        // square.
        const double r = rc.width / 2, cx = rc.x + r, cy = rc.y + r;
        out += 'M';
        appendPair(out, cx - r, cy);
        // Two half circles, because an SVG arc that ends where it starts draws nothing. A width of
        // 1 at (4, 4) gives "M4 4.5a0.5 0.5 0 1 0 1 0a0.5 0.5 0 1 0 -1 0Z".
        for (const double dx : {2 * r, -2 * r}) {
            out += 'a';
            appendPair(out, r, r);
            out += " 0 1 0 ";
            appendNumber(out, dx);
            out += " 0";
        }
        out += 'Z';
    }

    void operator()(const QRArt::Box& box) const {
        const auto& rc = box.rect;
        const auto [tl, tr, br, bl] = box.r;
        // With no rounded corner three relative sides are enough, as Z draws the fourth: a unit
        // box at (4, 4) becomes "M4 4h1v1h-1Z".
        if (tl <= 0 && tr <= 0 && br <= 0 && bl <= 0) {
            out += 'M';
            appendPair(out, rc.x, rc.y);
            out += 'h';
            appendNumber(out, rc.width);
            out += 'v';
            appendNumber(out, rc.height);
            out += 'h';
            appendNumber(out, -rc.width);
            out += 'Z';
            return;
        }
        // Runs clockwise from the end of the top-left corner, each side stopping one radius short
        // of the next corner. A corner of radius 0 needs no arc, since the side already reaches
        // it. A unit box at (4, 4) with only tr = 0.5 gives "M4 4H4.5A0.5 0.5 0 0 1 5 4.5V5H4V4Z".
        out += 'M';
        appendPair(out, rc.x + tl, rc.y);
        out += 'H';
        appendNumber(out, rc.maxX() - tr);
        if (tr > 0)
            appendArc(out, tr, rc.maxX(), rc.y + tr);
        out += 'V';
        appendNumber(out, rc.maxY() - br);
        if (br > 0)
            appendArc(out, br, rc.maxX() - br, rc.maxY());
        out += 'H';
        appendNumber(out, rc.x + bl);
        if (bl > 0)
            appendArc(out, bl, rc.x, rc.maxY() - bl);
        out += 'V';
        appendNumber(out, rc.y + tl);
        if (tl > 0)
            appendArc(out, tl, rc.x + tl, rc.y);
        out += 'Z';
    }

    void operator()(const QRArt::Poly& poly) const {
        char command = 'M';
        for (const auto& point : poly.points) {
            out += command;
            appendPair(out, point.x, point.y);
            command = 'L';
        }
        out += 'Z';
    }

    void operator()(const QRArt::Shape& shape) const { std::visit(*this, shape); }
};

// The value is written without escaping, so it must hold no quote, ampersand or angle bracket.
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void appendAttribute(std::string& out, std::string_view name, int value) {
    appendAttribute(out, name, std::to_string(value));
}

std::string colourText(std::uint32_t rgb) {
    std::string text;
    SvgText::appendColour(text, rgb);
    return text;
}

} // namespace

std::string QRArt::svg() const {
    const int n = matrix_.size(), m = modules();
    const auto& colors = design_.colors;
    // Colours after the second are not used; an empty list paints black.
    const bool gradient = colors.size() >= 2;
    const std::string dotsFill = gradient ? "url(#g)" : colourText(colors.empty() ? 0 : colors.front());
    const std::string eyeFill = design_.eyeColor ? colourText(*design_.eyeColor) : dotsFill;

    std::string out;
    out += "<svg";
    appendAttribute(out, "xmlns", "http://www.w3.org/2000/svg");
    appendAttribute(out, "viewBox", "0 0 " + std::to_string(m) + ' ' + std::to_string(m));
    // Ten units per module, while the viewBox counts in modules, so shape coordinates need no
    // scaling: m = 29 gives a width of 290.
    appendAttribute(out, "width", 10 * m);
    appendAttribute(out, "height", 10 * m);
    out += '>';

    if (gradient) {
        out += "<defs><linearGradient";
        appendAttribute(out, "id", "g");
        // Coordinates of the whole picture rather than of each path's bounding box, so dots and
        // eyes share one continuous gradient.
        appendAttribute(out, "gradientUnits", "userSpaceOnUse");
        appendAttribute(out, "x1", margin);
        appendAttribute(out, "y1", margin);
        appendAttribute(out, "x2", n + margin);
        appendAttribute(out, "y2", n + margin);
        out += "><stop";
        appendAttribute(out, "offset", "0");
        appendAttribute(out, "stop-color", colourText(colors[0]));
        out += "/><stop";
        appendAttribute(out, "offset", "1");
        appendAttribute(out, "stop-color", colourText(colors[1]));
        out += "/></linearGradient></defs>";
    }

    // The background comes first because later elements paint over it.
    out += "<rect";
    appendAttribute(out, "width", m);
    appendAttribute(out, "height", m);
    appendAttribute(out, "fill", colourText(design_.background));
    out += "/>";

    const PathData data{out};
    out += "<path";
    appendAttribute(out, "fill", dotsFill);
    // Without edge smoothing, touching square modules show no hairlines between them.
    if (design_.dots == QRDesign::Dots::square)
        appendAttribute(out, "shape-rendering", "crispEdges");
    out += " d=\"";
    for (const auto& shape : dotShapes())
        data(shape);
    out += "\"/>";

    const EyeShapes eyes = eyeShapes();
    out += "<path";
    appendAttribute(out, "fill", eyeFill);
    // The outer and inner outlines lie in one path, and even-odd filling leaves the inner area
    // open even when both run in the same direction.
    appendAttribute(out, "fill-rule", "evenodd");
    out += " d=\"";
    for (const auto& ring : eyes.rings) {
        data(ring.outer);
        data(ring.inner);
    }
    out += "\"/>";

    out += "<path";
    appendAttribute(out, "fill", eyeFill);
    out += " d=\"";
    for (const auto& centre : eyes.centres)
        data(centre);
    out += "\"/></svg>\n";
    return out;
}
