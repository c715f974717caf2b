/*
 * Pins down the table of built-in designs: its ids and their order, sample entries in full, lookup
 * by id and the conversion between styles and their text names. The table is one shared object,
 * and lookups return references into it, which is why some tests compare addresses. The drawing
 * tests pick their designs through the same lookup, so a changed entry here can alter their
 * results as well.
 */
#include "MirvoCore/QR/QRDesign.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Dots = QRDesign::Dots;
using Eyes = QRDesign::Eyes;

TEST(QRDesign, TheBuiltInDesignsInDisplayOrder) {
    const std::vector<std::string_view> ids = {
        "classic",  "rounded", "dots",  "mirvo",   "ocean", "forest", "berry",   "sunset",
        "mosaic",   "lines",   "sky",   "crystal", "mint",  "gold",   "coffee",  "royal",
        "candy",    "slate",   "grape", "cherry",  "honey", "stitch", "sparkle", "lagoon",
        "lavender", "emerald", "ruby",  "desert",  "navy"};
    const auto& all = QRDesign::all();
    ASSERT_EQ(all.size(), ids.size());
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].id);
        EXPECT_EQ(all[i].id, ids[i]);
        // insert reports false in second when the id is already in the set, so a duplicate fails
        // at its second appearance.
        EXPECT_TRUE(seen.insert(all[i].id).second) << "ids are distinct";
        EXPECT_GE(all[i].colors.size(), 1u);
        EXPECT_LE(all[i].colors.size(), 2u);
        // Colours are plain 0xRRGGBB values, so the top eight bits must be clear. There is no
        // alpha part.
        for (const auto colour : all[i].colors)
            EXPECT_EQ(colour >> 24, 0u);
        EXPECT_FALSE(all[i].name.empty());
    }
    EXPECT_EQ(&QRDesign::all(), &all) << "built once";
}

TEST(QRDesign, DesignsCarryEveryField) {
    // The fields are id, display name, dot style, eye style, one or two dot colours, an optional
    // eye colour and the background. Two colours make a gradient, and without an eye colour the
    // eyes take the same fill as the dots.
    const std::vector<QRDesign> expected = {
        {"classic", "Classic", Dots::square, Eyes::square, {0x000000}, std::nullopt, 0xFFFFFF},
        {"mirvo", "Mirvo", Dots::rounded, Eyes::rounded, {0x262626}, 0xD97706, 0xFFFFFF},
        {"ocean", "Ocean", Dots::circle, Eyes::rounded, {0x0E7490, 0x1D4ED8}, std::nullopt, 0xFFFFFF},
        {"sky", "Sky", Dots::horizontal, Eyes::circle, {0x0369A1, 0x0E7490}, std::nullopt, 0xF0F9FF},
        {"gold", "Gold", Dots::circle, Eyes::target, {0x1C1917}, 0xB45309, 0xFFFBEB},
        {"royal", "Royal", Dots::vertical, Eyes::leaf, {0x1E3A8A}, 0xB45309, 0xFFFFFF},
        {"honey", "Honey", Dots::hexagon, Eyes::target, {0x92400E, 0xB45309}, std::nullopt, 0xFFFBEB},
        {"stitch", "Stitch", Dots::plus, Eyes::square, {0x0F172A}, std::nullopt, 0xFFFFFF},
        {"sparkle", "Sparkle", Dots::sparkle, Eyes::circle, {0x7C3AED, 0xBE185D}, std::nullopt, 0xFFFFFF},
        {"ruby", "Ruby", Dots::diamond, Eyes::drop, {0x9F1239}, 0x1C1917, 0xFFF1F2},
        {"navy", "Navy", Dots::vertical, Eyes::drop, {0x1E3A8A, 0x0F172A}, std::nullopt, 0xF8FAFC},
    };
    // A missing id would return "classic", whose fields differ from those of the other entries, so
    // the comparison fails for it too.
    for (const auto& design : expected)
        EXPECT_EQ(QRDesign::named(design.id), design) << design.id;
}

TEST(QRDesign, NamedFallsBackToClassic) {
    EXPECT_EQ(QRDesign::named("classic").id, "classic");
    // Comparing addresses shows that the fallback is the first table entry itself, not an equal
    // copy. Moving "classic" from the front would break this.
    EXPECT_EQ(&QRDesign::named(""), &QRDesign::all().front());
    EXPECT_EQ(QRDesign::named("Ocean").id, "classic") << "ids compare case-sensitively";
    EXPECT_EQ(QRDesign::named("ocean ").id, "classic");
    EXPECT_EQ(&QRDesign::named("navy"), &QRDesign::all().back());
}

TEST(QRDesign, StylesByRawValue) {
    EXPECT_EQ(QRDesign::dotsFromRaw("hexagon"), Dots::hexagon);
    EXPECT_EQ(QRDesign::dotsFromRaw("Hexagon"), std::nullopt);
    EXPECT_EQ(QRDesign::dotsFromRaw(""), std::nullopt);
    // The two sets of names are separate: "leaf" is an eye style and "hexagon" a dot style, and
    // neither is accepted as the other.
    EXPECT_EQ(QRDesign::dotsFromRaw("leaf"), std::nullopt);
    EXPECT_EQ(QRDesign::eyesFromRaw("leaf"), Eyes::leaf);
    EXPECT_EQ(QRDesign::eyesFromRaw("hexagon"), std::nullopt);

    const std::vector<std::string_view> dots = {"square",   "rounded",    "circle",  "small", "diamond",
                                                "vertical", "horizontal", "hexagon", "plus",  "sparkle"};
    // The index is cast to the enum, so this fixes the order of the enumerators as well as their
    // names. Dots::small has to be number 3, for example. Each name must also convert back to the
    // value it came from.
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(QRDesign::rawValue(static_cast<Dots>(i)), dots[i]);
        EXPECT_EQ(QRDesign::dotsFromRaw(dots[i]), static_cast<Dots>(i));
    }
    const std::vector<std::string_view> eyes = {"square", "rounded", "circle", "leaf", "target", "drop"};
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        EXPECT_EQ(QRDesign::rawValue(static_cast<Eyes>(i)), eyes[i]);
        EXPECT_EQ(QRDesign::eyesFromRaw(eyes[i]), static_cast<Eyes>(i));
    }
}

} // namespace
