/*
 * Holds the fixed list of built-in designs and the texts that stand for the dot and eye shapes.
 * The list is built on the first call of `all` and shared from then on; `named` searches that same
 * list and hands out references into it. The shape texts live in two constant tables, each serving
 * both directions, from enumerator to text and back, so the two cannot drift apart.
 */
#include "MirvoCore/QR/QRDesign.h"
#include "MirvoCore/Text/RawValues.h"

#include <array>

namespace {

using Dots = QRDesign::Dots;
using Eyes = QRDesign::Eyes;
// A new enumerator in `Dots` needs its entry here as well, as both `rawValue` and `dotsFromRaw`
// read this table.
constexpr auto dotNames = rawValues<Dots>({{Dots::square, "square"},
                                           {Dots::rounded, "rounded"},
                                           {Dots::circle, "circle"},
                                           {Dots::small, "small"},
                                           {Dots::diamond, "diamond"},
                                           {Dots::vertical, "vertical"},
                                           {Dots::horizontal, "horizontal"},
                                           {Dots::hexagon, "hexagon"},
                                           {Dots::plus, "plus"},
                                           {Dots::sparkle, "sparkle"}});
// Some texts, such as "rounded", also stand in the dots table, so a text alone does not tell which
// enum it belongs to.
constexpr auto eyeNames = rawValues<Eyes>({{Eyes::square, "square"},
                                           {Eyes::rounded, "rounded"},
                                           {Eyes::circle, "circle"},
                                           {Eyes::leaf, "leaf"},
                                           {Eyes::target, "target"},
                                           {Eyes::drop, "drop"}});

// The entries are filled by position: id, name, dots, eyes, colours, eye colour, background, so
// reordering the members of `QRDesign` would break them. "mirvo" has one module colour and its own
// eye colour 0xD97706; "ocean" runs from 0x0E7490 to 0x1D4ED8 and its eyes follow the modules.
// "classic" must stay first, because `named` falls back to the front entry. The ids and names are
// views of string literals, so they stay valid in copies too.
std::vector<QRDesign> makeDesigns() {
    using D = QRDesign::Dots;
    using E = QRDesign::Eyes;
    // An absent eye colour differs from 0x000000, which would paint the eyes black.
    constexpr std::optional<std::uint32_t> none;
    return {
        {"classic", "Classic", D::square, E::square, {0x000000}, none, 0xFFFFFF},
        {"rounded", "Rounded", D::rounded, E::rounded, {0x1C1C1E}, none, 0xFFFFFF},
        {"dots", "Dots", D::circle, E::circle, {0x1E3A8A}, none, 0xFFFFFF},
        {"mirvo", "Mirvo", D::rounded, E::rounded, {0x262626}, 0xD97706, 0xFFFFFF},
        {"ocean", "Ocean", D::circle, E::rounded, {0x0E7490, 0x1D4ED8}, none, 0xFFFFFF},
        {"forest", "Forest", D::rounded, E::circle, {0x166534}, none, 0xF0FDF4},
        {"berry", "Berry", D::circle, E::rounded, {0x9D174D, 0x6D28D9}, none, 0xFFFFFF},
        {"sunset", "Sunset", D::square, E::rounded, {0xC2410C, 0xBE185D}, none, 0xFFF7ED},
        {"mosaic", "Mosaic", D::small, E::square, {0x4338CA, 0x7C3AED}, none, 0xFFFFFF},
        {"lines", "Lines", D::vertical, E::rounded, {0x0F172A}, none, 0xFFFFFF},
        {"sky", "Sky", D::horizontal, E::circle, {0x0369A1, 0x0E7490}, none, 0xF0F9FF},
        {"crystal", "Crystal", D::diamond, E::target, {0x1E3A8A, 0x6D28D9}, none, 0xFFFFFF},
        {"mint", "Mint", D::small, E::circle, {0x0F766E, 0x15803D}, none, 0xF0FDFA},
        {"gold", "Gold", D::circle, E::target, {0x1C1917}, 0xB45309, 0xFFFBEB},
        {"coffee", "Coffee", D::rounded, E::target, {0x5B3A29}, none, 0xFAF5EF},
        {"royal", "Royal", D::vertical, E::leaf, {0x1E3A8A}, 0xB45309, 0xFFFFFF},
        {"candy", "Candy", D::circle, E::circle, {0xDB2777, 0xC2410C}, none, 0xFFF1F2},
        {"slate", "Slate", D::horizontal, E::square, {0x334155, 0x0F172A}, none, 0xF8FAFC},
        {"grape", "Grape", D::diamond, E::rounded, {0x6D28D9}, none, 0xFAF5FF},
        {"cherry", "Cherry", D::rounded, E::leaf, {0xB91C1C}, 0x1C1917, 0xFFFFFF},
        {"honey", "Honey", D::hexagon, E::target, {0x92400E, 0xB45309}, none, 0xFFFBEB},
        {"stitch", "Stitch", D::plus, E::square, {0x0F172A}, none, 0xFFFFFF},
        {"sparkle", "Sparkle", D::sparkle, E::circle, {0x7C3AED, 0xBE185D}, none, 0xFFFFFF},
        {"lagoon", "Lagoon", D::rounded, E::drop, {0x0369A1, 0x0F766E}, none, 0xF0F9FF},
        {"lavender", "Lavender", D::circle, E::drop, {0x6D28D9}, none, 0xF5F3FF},
        {"emerald", "Emerald", D::hexagon, E::leaf, {0x047857, 0x065F46}, none, 0xECFDF5},
        {"ruby", "Ruby", D::diamond, E::drop, {0x9F1239}, 0x1C1917, 0xFFF1F2},
        {"desert", "Desert", D::plus, E::target, {0x9A3412, 0x78350F}, none, 0xFFF7ED},
        {"navy", "Navy", D::vertical, E::drop, {0x1E3A8A, 0x0F172A}, none, 0xF8FAFC},
    };
}

} // namespace

// The static local is initialised once, even when several threads make the first call together,
// and the list is const, so references to its elements stay valid until the program's static
// objects are destroyed.
const std::vector<QRDesign>& QRDesign::all() {
    static const std::vector<QRDesign> designs = makeDesigns();
    return designs;
}

// A linear search that cannot fail: the list is never empty, so `front` is always there. "ocean"
// finds its design, while "Ocean" falls back to "classic".
const QRDesign& QRDesign::named(std::string_view id) {
    const auto& designs = all();
    for (const auto& design : designs) {
        if (design.id == id)
            return design;
    }
    return designs.front();
}

std::string_view QRDesign::rawValue(Dots dots) {
    return dotNames.raw(dots);
}
std::string_view QRDesign::rawValue(Eyes eyes) {
    return eyeNames.raw(eyes);
}

// The inverse of `rawValue`: "hexagon" gives `Dots::hexagon`, while "leaf", which names only an
// eye shape, gives nothing here.
std::optional<QRDesign::Dots> QRDesign::dotsFromRaw(std::string_view raw) {
    return dotNames.find(raw);
}
std::optional<QRDesign::Eyes> QRDesign::eyesFromRaw(std::string_view raw) {
    return eyeNames.find(raw);
}
