/*
 * Checks the pictures made from QR codes as PNG, as a cairo drawing, as PDF and, across threads,
 * as SVG. PNG tests decode the bytes back to pixels and sample colours at known modules; the PDF
 * test inflates the page content and follows its path operators to find where the eyes lie.
 * Positions in the picture count modules from its corner, including a quiet zone 4 modules wide,
 * so module c of the symbol has its centre at c + 4.5. The last suite renders every design and
 * reads the symbol back to its text.
 */
#include "MirvoCore/QR/QRArt.h"
#include "QRTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using QRTest::Pixels;

// Drops the alpha byte, so a pixel can be compared with a plain RGB colour.
std::uint32_t rgbAt(const Pixels& pixels, int x, int y) {
    return pixels.at(x, y) & 0xFFFFFF;
}

// Throws instead of asserting, because the fatal gtest assertions work only in functions that
// return void. The exception fails the calling test.
Pixels pngOf(const QRArt& art, int side) {
    const auto png = art.png(side);
    if (!png)
        throw std::runtime_error("no PNG");
    auto pixels = QRTest::decodePng(*png);
    if (!pixels)
        throw std::runtime_error("an unreadable PNG");
    return *pixels;
}

// Every pixel that lies wholly in the quiet zone has the background colour, and every pixel is opaque.
void expectOpaqueWithPlainQuietZone(const QRArt& art, const Pixels& pixels) {
    // s is the number of pixels a module takes and need not be whole. For 1024 pixels and 29
    // modules it is about 35.31, so the zone is 141.24 pixels wide: inner is 141 and outer 883.
    // Pixels 141 and 882 are only partly in the zone and may be blended, so they are left out.
    const double s = static_cast<double>(pixels.width) / art.modules();
    const int inner = static_cast<int>(std::floor(4 * s));
    const int outer = static_cast<int>(std::ceil(pixels.width - 4 * s));
    const std::uint32_t background = art.design().background;
    // Counting first and comparing once keeps a bad picture from printing a message for each of
    // its pixels.
    int opaque = 0, plain = 0, zone = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            opaque += (pixels.at(x, y) >> 24) == 0xFF;
            if (x < inner || y < inner || x >= outer || y >= outer) {
                ++zone;
                plain += rgbAt(pixels, x, y) == background;
            }
        }
    }
    EXPECT_EQ(opaque, pixels.width * pixels.height) << art.design().id;
    EXPECT_EQ(plain, zone) << art.design().id;
}

TEST(QRArtPng, ASquareOpaquePictureWithTheBackgroundInTheQuietZone) {
    for (const std::string_view id : {"classic", "forest", "ocean", "crystal", "sparkle", "honey"}) {
        const auto art = QRArt::make("https://example.com/quiet-zone", QRDesign::named(id));
        ASSERT_TRUE(art);
        const Pixels pixels = pngOf(*art, 1024);
        EXPECT_EQ(pixels.width, 1024);
        EXPECT_EQ(pixels.height, 1024);
        expectOpaqueWithPlainQuietZone(*art, pixels);
    }
}

TEST(QRArtPng, DotsOnTheSymbolsEdgeAreCutAtTheSymbolArea) {
    // Diamonds, sparkles and hexagons reach past their cells; on the outer rows and columns that part
    // is not painted.
    const std::vector<std::pair<int, int>> edges = {{0, 10}, {20, 10}, {10, 0}, {10, 20}, {20, 20}};
    for (const std::string_view id : {"crystal", "ruby", "sparkle", "honey", "emerald"}) {
        // 21 modules and the quiet zone make 29, so 290 pixels give exactly 10 a module. The zone
        // then ends on a pixel boundary, and paint reaching beyond the symbol cannot hide in a
        // blended pixel.
        const QRArt art(QRTest::handMade(21, edges), QRDesign::named(id));
        expectOpaqueWithPlainQuietZone(art, pngOf(art, 290));
    }
}

TEST(QRArtPng, SolidPaintsAndTheEyeColour) {
    const auto gold = QRArt::make("gold", QRDesign::named("gold"));
    ASSERT_TRUE(gold);
    const int modules = gold->modules();
    const int side = modules * 20; // 20 pixels a module: module centres fall on pixel centres
    const Pixels pixels = pngOf(*gold, side);
    auto centreOf = [&](double mx, double my) {
        return rgbAt(pixels, static_cast<int>(mx * 20), static_cast<int>(my * 20));
    };
    // An eye is 7 modules wide, so its centre lies at 4 + 3.5 = 7.5, which is pixel 150. 4.5 is
    // the middle of the ring's first module and 5.5 falls in the gap inside it.
    EXPECT_EQ(centreOf(7.5, 7.5), 0xB45309u) << "eye centre";
    EXPECT_EQ(centreOf(7.5, 4.5), 0xB45309u) << "ring";
    EXPECT_EQ(centreOf(5.5, 5.5), 0xFFFBEBu) << "the ring's hole";
    EXPECT_EQ(centreOf(2, 2), 0xFFFBEBu) << "quiet zone";
    int dots = 0;
    const int n = gold->matrix().size();
    // Starting at 8 and stopping before n - 8 keeps clear of the eyes, which have their own
    // colour, and of the light border around them.
    for (int r = 8; r < n - 8; ++r) {
        for (int c = 8; c < n - 8; ++c) {
            if (gold->matrix().isDark(c, r)) {
                EXPECT_EQ(centreOf(c + 4.5, r + 4.5), 0x1C1917u);
                ++dots;
            } else {
                EXPECT_EQ(centreOf(c + 4.5, r + 4.5), 0xFFFBEBu);
            }
        }
    }
    // Without this the test would pass even if the loop never met a dark module.
    EXPECT_GT(dots, 0);
}

TEST(QRArtPng, TheGradientRunsAlongTheSymbolsDiagonal) {
    // "ocean" blends 0x0E7490 into 0x1D4ED8 from the symbol area's top-left to its bottom-right corner.
    const QRArt art(QRTest::handMade(21, {}), QRDesign::named("ocean"));
    const int scale = 20;
    const Pixels pixels = pngOf(art, art.modules() * scale);
    // Blends one colour channel, picked by the shift. Halfway, red goes from 14 and 29 to 21.5.
    auto expected = [](double t, int shift) {
        const double a = (0x0E7490 >> shift) & 0xFF, b = (0x1D4ED8 >> shift) & 0xFF;
        return a + t * (b - a);
    };
    // The centres of the three eyes, in modules of the picture.
    for (const auto& [mx, my] : {std::pair{7.5, 7.5}, std::pair{21.5, 7.5}, std::pair{7.5, 21.5}}) {
        // Takes off the quiet zone and projects the point on the diagonal. The first eye gives
        // (3.5 + 3.5) / 42, about 0.17; the other two give (17.5 + 3.5) / 42 = 0.5, so they must
        // have the same colour. The tolerance of 1.5 leaves room for rounding to whole channel
        // values.
        const double t = ((mx - 4) + (my - 4)) / (2 * 21);
        const std::uint32_t rgb = rgbAt(pixels, static_cast<int>(mx * scale), static_cast<int>(my * scale));
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<double>((rgb >> shift) & 0xFF), expected(t, shift), 1.5)
                << mx << ", " << my;
    }
}

TEST(QRArtPng, NothingForNoPixelsOrMoreThanABitmapHolds) {
    const auto art = QRArt::make("size", QRDesign::named("classic"));
    ASSERT_TRUE(art);
    EXPECT_FALSE(art->png(0));
    EXPECT_FALSE(art->png(-1));
    // Cairo's image surfaces end at 32767 pixels a side, so this size has to give an empty result.
    EXPECT_FALSE(art->png(40000));
    const auto one = art->png(1);
    // One pixel is far less than a module, but it is a valid size and still gives a picture.
    ASSERT_TRUE(one);
    EXPECT_EQ(QRTest::decodePng(*one)->width, 1);
}

TEST(QRArtDraw, PaintsOnlyTheSquareItIsGiven) {
    const auto art = QRArt::make("draw", QRDesign::named("forest"));
    ASSERT_TRUE(art);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 300), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
    // Red fills the whole surface first, so any pixel that draw leaves alone can be recognised.
    cairo_set_source_rgb(cr.get(), 1, 0, 0);
    cairo_paint(cr.get());
    art->draw(cr.get(), 200);
    EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
    // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
    // directly.
    cairo_surface_flush(surface.get());
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
    // The stride is in bytes and may include padding, so it is turned into 32-bit pixels and used
    // instead of the width.
    const int stride = cairo_image_surface_get_stride(surface.get()) / 4;
    EXPECT_EQ(data[2 * stride + 2], 0xFFF0FDF4u) << "background";
    EXPECT_EQ(data[250 * stride + 250], 0xFFFF0000u) << "outside the square";
    // This point lies right of the square but level with it, so it catches paint running past the
    // side edge.
    EXPECT_EQ(data[100 * stride + 250], 0xFFFF0000u);
}

// --- PDF -------------------------------------------------------------------------------------------

std::string inflate(std::string_view compressed) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    std::string out;
    std::array<char, 16384> buffer{};
    // zlib's input pointer is not const, but the input is only read.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    // Each round fills the buffer once and appends just the part that was written. Input that
    // stops early ends in an error status rather than Z_OK, so the loop cannot run forever.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        // The leading :: picks zlib's function instead of this one.
        status = ::inflate(&z, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - z.avail_out);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : std::string();
}

// The smallest box around the points added so far. It starts inside out, with infinite minimums
// and negative infinite maximums, so the first point sets all four sides.
struct Bounds {
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    void add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
    }
};

// The subpaths of every even-odd clip of a page's content, in the page's own space (y up), found by
// following the path operators and the transformation matrix.
std::vector<std::vector<Bounds>> evenOddClips(const std::string& content) {
    using Matrix = std::array<double, 6>;
    // The stack mirrors the graphics state: q pushes a copy of the current matrix and Q drops it.
    // The first matrix is the identity and is never popped, so back() stays valid.
    std::vector<Matrix> stack = {{1, 0, 0, 1, 0, 0}};
    std::vector<double> operands;
    std::vector<Bounds> path;
    std::vector<std::vector<Bounds>> clips;
    auto toPage = [&](double x, double y) {
        const Matrix& m = stack.back();
        return std::pair{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
    };
    auto addPoint = [&](double x, double y) {
        const auto [px, py] = toPage(x, y);
        // Needs an open subpath, so each caller either starts one first or checks that the path is
        // not empty.
        path.back().add(px, py);
    };
    std::istringstream tokens(content);
    std::string token;
    while (tokens >> token) {
        double value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // A token is a number only if it is used up completely; anything else is handled as an
        // operator. PDF writes operands before their operator, so they are collected until it
        // comes.
        if (error == std::errc() && end == token.data() + token.size()) {
            operands.push_back(value);
            continue;
        }
        if (token == "q") {
            stack.push_back(stack.back());
        } else if (token == "Q" && stack.size() > 1) {
            stack.pop_back();
        } else if (token == "cm" && operands.size() >= 6) {
            const double* a = &operands[operands.size() - 6];
            const Matrix m = stack.back();
            // The new matrix applies before the current one, so the order of the product matters.
            // With a current scale of 2, a shift by 10 moves the page position by 20.
            stack.back() = {a[0] * m[0] + a[1] * m[2],        a[0] * m[1] + a[1] * m[3],
                            a[2] * m[0] + a[3] * m[2],        a[2] * m[1] + a[3] * m[3],
                            a[4] * m[0] + a[5] * m[2] + m[4], a[4] * m[1] + a[5] * m[3] + m[5]};
        } else if (token == "m" && operands.size() >= 2) {
            path.emplace_back();
            addPoint(operands[operands.size() - 2], operands.back());
        } else if ((token == "l" || token == "c") && operands.size() >= 2 && !path.empty()) {
            // A curve brings two control points and an end point, and all three are added. The
            // curve stays within them, so the box is never too small.
            for (std::size_t i = token == "c" ? operands.size() - 6 : operands.size() - 2;
                 i + 1 < operands.size(); i += 2)
                addPoint(operands[i], operands[i + 1]);
        } else if (token == "re" && operands.size() >= 4) {
            const double* a = &operands[operands.size() - 4];
            path.emplace_back();
            addPoint(a[0], a[1]);
            addPoint(a[0] + a[2], a[1] + a[3]);
        } else if (token == "W*") {
            // Cairo leaves a lone move to the last point after the closed subpaths; it encloses nothing.
            std::erase_if(path, [](const Bounds& b) { return b.maxX - b.minX <= 0 && b.maxY - b.minY <= 0; });
            // The path is copied at the clip operator, because the painting operator that follows
            // it clears the path.
            clips.push_back(path);
        } else if (token == "n" || token == "f" || token == "f*" || token == "S" || token == "B") {
            path.clear();
        }
        // Cleared after every operator, known or not, so leftover numbers cannot pass for the
        // operands of the next one.
        operands.clear();
    }
    return clips;
}

TEST(QRArtPdf, OnePageOfTheGivenSideWithTheSymbolUpright) {
    const auto art = QRArt::make("Hi", QRDesign::named("ocean"));
    ASSERT_TRUE(art);
    // The positions below assume 21 modules, so a larger symbol has to stop the test here.
    ASSERT_EQ(art->matrix().size(), 21);
    const auto pdf = art->pdf(200);
    ASSERT_TRUE(pdf);
    const std::string text(pdf->begin(), pdf->end());
    EXPECT_TRUE(text.starts_with("%PDF-"));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"~(/MediaBox\s*\[\s*0\s+0\s+200\s+200\s*\])~")));
    // The word boundary keeps the page tree's /Pages from being counted as a page.
    const std::regex page(R"~(/Type\s*/Page\b)~");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), page), std::sregex_iterator()), 1);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"~(/Count\s+1\b)~")));

    // The rings are the one even-odd clip holding six subpaths; the three outer ones are the eyes.
    std::vector<Bounds> rings;
    // The pattern also matches the end of "endstream". What follows there is not zlib data, so
    // inflate returns nothing and no clip is found; after the last one, find gives npos and substr
    // stops at the end of the text.
    const std::regex stream(R"~(stream\r?\n)~");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), stream); it != std::sregex_iterator();
         ++it) {
        const auto from = static_cast<std::size_t>(it->position() + it->length());
        const std::string content =
            inflate(std::string_view(text).substr(from, text.find("endstream", from) - from));
        for (const auto& clip : evenOddClips(content)) {
            // Each of the three rings has an outer and an inner edge, which makes six subpaths.
            if (clip.size() == 6)
                rings = clip;
        }
    }
    ASSERT_EQ(rings.size(), 6u);
    // Points per module: 21 modules plus 4 on each side make 29, so s is about 6.9.
    const double s = 200.0 / 29;
    std::vector<std::pair<double, double>> eyes; // the top-left corners of the outer rings, y up
    for (const auto& b : rings) {
        // Only the outer edges are 7 modules wide and high, so the inner ones drop out.
        if (std::abs(b.maxX - b.minX - 7 * s) < 0.01 && std::abs(b.maxY - b.minY - 7 * s) < 0.01)
            eyes.emplace_back(b.minX, b.maxY);
    }
    ASSERT_EQ(eyes.size(), 3u);
    // The page's y axis points up, so the top eyes have their upper edge at 200 - 4 * s. The
    // second eye starts 14 modules further right, at 18, and the third 14 lower. A flipped or
    // turned symbol would put an eye at the bottom right instead.
    const std::vector<std::pair<double, double>> expected = {
        {4 * s, 200 - 4 * s}, {18 * s, 200 - 4 * s}, {4 * s, 200 - 18 * s}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(eyes[i].first, expected[i].first, 0.01) << "eye " << i;
        EXPECT_NEAR(eyes[i].second, expected[i].second, 0.01) << "eye " << i;
    }
}

TEST(QRArtPdf, NothingForAnEmptyOrUnusableSide) {
    const auto art = QRArt::make("size", QRDesign::named("classic"));
    ASSERT_TRUE(art);
    EXPECT_FALSE(art->pdf(0));
    EXPECT_FALSE(art->pdf(-5));
    EXPECT_FALSE(art->pdf(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(art->pdf(std::numeric_limits<double>::infinity()));
    // Unlike a PNG side, a PDF side is a length and not a pixel count, so less than one is
    // allowed.
    EXPECT_TRUE(art->pdf(0.5));
}

TEST(QRArtThreads, PicturesMadeAtOnceOnSeveralThreadsMatchThoseMadeOneByOne) {
    const auto& designs = QRDesign::all();
    std::vector<QRArt::Bytes> serial;
    std::vector<std::string> serialSvg;
    // The pictures made one by one serve as the reference. The design's id is part of the text, so
    // a result stored in the wrong place would not match.
    for (const auto& design : designs) {
        const auto art = QRArt::make(std::string(design.id) + " on many threads", design);
        serial.push_back(*art->png(160));
        serialSvg.push_back(art->svg());
    }
    std::vector<QRArt::Bytes> parallel(designs.size());
    std::vector<std::string> parallelSvg(designs.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                // Thread t takes designs t, t + 4, t + 8 and so on. No two threads share an
                // element, and the vectors already have their full size.
                for (std::size_t i = t; i < designs.size(); i += 4) {
                    const auto art = QRArt::make(std::string(designs[i].id) + " on many threads", designs[i]);
                    // A missing picture becomes an empty one and shows up in the comparison after
                    // the threads have joined.
                    parallel[i] = art->png(160).value_or(QRArt::Bytes{});
                    parallelSvg[i] = art->svg();
                }
            });
        }
    }
    EXPECT_EQ(parallel, serial);
    EXPECT_EQ(parallelSvg, serialSvg);
}

// --- Every design reads back --------------------------------------------------------------------------

class QRArtReadsBack : public ::testing::TestWithParam<std::string_view> {};

TEST_P(QRArtReadsBack, ALinkAWiFiNetworkAndArabicText) {
    const QRDesign& design = QRDesign::named(GetParam());
    // Makes sure the lookup returned the design asked for before its pictures are judged.
    ASSERT_EQ(design.id, GetParam());
    for (const std::string text : {"https://example.com/mirvo/qr?design=all&lang=ar",
                                   "WIFI:T:WPA;S:Mirvo Home 5G;P:correct horse battery;H:false;;",
                                   "السلام عليكم، هذا رمز الاستجابة السريعة من ميرفو"}) {
        SCOPED_TRACE(text);
        const auto art = QRArt::make(text, design);
        ASSERT_TRUE(art);
        // Designs with square or horizontal dots are expected at error correction level M, all
        // others at the stronger level Q.
        const bool merged =
            design.dots == QRDesign::Dots::square || design.dots == QRDesign::Dots::horizontal;
        // The saved and copied picture, and the page's preview.
        for (const int side : {1024, 600}) {
            const auto decoded = QRTest::readSymbol(pngOf(*art, side));
            ASSERT_TRUE(decoded) << "the picture of " << side << " pixels does not read as a QR code";
            // The bytes are compared, so the Arabic text has to come back as the same UTF-8.
            EXPECT_EQ(decoded->bytes, text);
            EXPECT_EQ(decoded->ecLevel, merged ? "M" : "Q");
        }
    }
}

// Returns views and not copies, so the text behind the ids has to outlive the tests.
std::vector<std::string_view> designIds() {
    std::vector<std::string_view> ids;
    for (const auto& design : QRDesign::all())
        ids.push_back(design.id);
    return ids;
}

// Runs the suite once per design and names each run after its id. gtest accepts only letters,
// digits and underscores in such names and no duplicates, so a new id has to keep to that.
INSTANTIATE_TEST_SUITE_P(EveryDesign, QRArtReadsBack, ::testing::ValuesIn(designIds()),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
