/*
 * Tests two ways of building a QR matrix: from a text and level through make, and from a picture
 * of dark and light pixels through fromModules. The make tests look at refusals, size, finder
 * outlines and capacity limits, and decode symbols again with QRTest::readSymbol. The fixture
 * joins the two ways: it takes a symbol from make, paints it into a pixel vector with a chosen
 * border and mirroring, and compares what fromModules returns with the source.
 */
#include "MirvoCore/QR/QRMatrix.h"
#include "QRTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The outline of the 7 × 7 square whose top-left module is (left, top) is dark all round.
bool outlineComplete(const QRMatrix& m, int left, int top) {
    // One index walks all four sides together, so corners are looked at twice and the inside of
    // the square is not examined. A square reaching past the symbol fails, because isDark gives
    // false out there.
    for (int i = 0; i < 7; ++i) {
        if (!m.isDark(left + i, top) || !m.isDark(left + i, top + 6) || !m.isDark(left, top + i) ||
            !m.isDark(left + 6, top + i))
            return false;
    }
    return true;
}

TEST(QRMatrix, NothingForTheEmptyTextOrAnUnknownLevel) {
    EXPECT_FALSE(QRMatrix::make("", "M"));
    EXPECT_FALSE(QRMatrix::make("hello", ""));
    // The level is case-sensitive: "m" is refused although "M" is accepted.
    EXPECT_FALSE(QRMatrix::make("hello", "m"));
    EXPECT_FALSE(QRMatrix::make("hello", "X"));
}

TEST(QRMatrix, OneSpaceIsAWholeUprightSymbol) {
    const auto m = QRMatrix::make(" ", "M");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size(), 21);
    EXPECT_EQ(m->dark().size(), 21u * 21u);
    EXPECT_TRUE(outlineComplete(*m, 0, 0));
    EXPECT_TRUE(outlineComplete(*m, m->size() - 7, 0));
    EXPECT_TRUE(outlineComplete(*m, 0, m->size() - 7));
    // The corner without a finder must be the bottom-right one; with the three checks above, this
    // is what makes the symbol upright.
    EXPECT_FALSE(outlineComplete(*m, m->size() - 7, m->size() - 7));
}

TEST(QRMatrix, IsDarkIsFalseOutsideTheSymbol) {
    const auto m = QRMatrix::make("edges", "Q");
    ASSERT_TRUE(m);
    const int n = m->size();
    EXPECT_TRUE(m->isDark(0, 0));
    EXPECT_FALSE(m->isDark(-1, 0));
    EXPECT_FALSE(m->isDark(0, -1));
    EXPECT_FALSE(m->isDark(n, 0));
    EXPECT_FALSE(m->isDark(0, n));
    EXPECT_TRUE(m->isDark(n - 1, 0)); // top-right corner of the top-right finder
    EXPECT_TRUE(m->isDark(0, n - 1));
}

// The matrix carries exactly the UTF-8 bytes of the text, at the level asked for, whatever the
// segments the encoder picks.
TEST(QRMatrix, DecodesBackToTheTextsBytesAtTheLevelAskedFor) {
    // The text with a NUL inside is built with its length, 12, because a plain literal would end
    // at the NUL and leave only the 6 bytes of "before".
    const struct {
        std::string text;
        std::string level;
    } cases[] = {
        {"https://example.com/a?b=1", "M"},
        {"مرحبا بالعالم — رمز الاستجابة السريعة", "Q"},
        {"0123456789012345678901234567890123456789", "L"},
        {"ABC-123 $%*+./: abc", "H"},
        {std::string("before\0after", 12), "Q"},
        {"WIFI:T:WPA;S:Mirvo Home;P:p@ss;word;;", "M"},
        {"😀 emoji and 中文", "Q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = QRMatrix::make(c.text, c.level);
        ASSERT_TRUE(m);
        const auto decoded = QRTest::readSymbol(*m);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->bytes, c.text);
        EXPECT_EQ(decoded->ecLevel, c.level);
        EXPECT_EQ(QRMatrix::make(c.text, c.level), m) << "the same text and level give the same matrix";
    }
}

TEST(QRMatrix, AHigherLevelNeedsMoreModulesForTheSameText) {
    // The text has to be long enough to push the two levels into different sizes; a single letter
    // fits the smallest symbol at both, and the strict comparison would fail.
    const std::string text(60, 'x');
    const auto low = QRMatrix::make(text, "L"), high = QRMatrix::make(text, "H");
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->size(), high->size());
}

TEST(QRMatrix, NothingForATextTooLongForAnySymbol) {
    // The largest symbol at level L holds 2953 bytes, or 7089 digits.
    const auto largest = QRMatrix::make(std::string(2953, 'x'), "L");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), 177);
    EXPECT_FALSE(QRMatrix::make(std::string(2954, 'x'), "L"));
    EXPECT_FALSE(QRMatrix::make(std::string(2954, 'x'), "H"));
    // 7089 characters pass where 2954 letters do not only because digits are packed more tightly
    // than bytes, so this also needs the encoder to choose a numeric segment.
    EXPECT_TRUE(QRMatrix::make(std::string(7089, '7'), "L"));
    EXPECT_FALSE(QRMatrix::make(std::string(7090, '7'), "L"));
    EXPECT_FALSE(QRMatrix::make(std::string(1'000'000, 'x'), "L"));
}

// The cropping and orientation steps, fed with pictures of one pixel per module.
class QRMatrixFromModules : public ::testing::Test {
protected:
    // Declared before n, which is initialised from it. The optional is dereferenced unchecked, so
    // this text must always encode at level Q.
    const QRMatrix symbol = *QRMatrix::make("orientation", "Q");
    const int n = symbol.size();

    std::vector<bool> picture(int border, bool mirrorColumns) const {
        const int side = n + 2 * border;
        // Every pixel starts light, so the border needs no drawing. With n = 21 and border 3, side
        // is 27 and module (0, 0) lands at index 3 * 27 + 3 = 84.
        std::vector<bool> pixels(static_cast<std::size_t>(side * side));
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c)
                pixels[static_cast<std::size_t>((r + border) * side + c + border)] =
                    symbol.isDark(mirrorColumns ? n - 1 - c : c, r);
        }
        return pixels;
    }
};

TEST_F(QRMatrixFromModules, ALightBorderFallsAway) {
    const auto m = QRMatrix::fromModules(n + 6, n + 6, picture(3, false));
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, symbol);
}

TEST_F(QRMatrixFromModules, OnlyABrokenBottomLeftWithACompleteBottomRightReversesTheRows) {
    // Mirrored columns put the finders at the top-left, top-right and bottom-right.
    const auto mirrored = picture(0, true);
    const auto m = QRMatrix::fromModules(n, n, mirrored);
    ASSERT_TRUE(m);
    // Row 0 of the result must equal the last row of the picture, with columns untouched. The
    // top-left finder therefore ends up at the bottom-left, which the last check confirms.
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            ASSERT_EQ(m->isDark(c, r),
                      static_cast<bool>(mirrored[static_cast<std::size_t>((n - 1 - r) * n + c)]))
                << "column " << c << ", row " << r;
    }
    EXPECT_TRUE(outlineComplete(*m, 0, n - 7));
}

TEST_F(QRMatrixFromModules, NothingWithoutADarkPixelOrForANonSquareSpan) {
    EXPECT_FALSE(QRMatrix::fromModules(5, 5, std::vector<bool>(25)));
    std::vector<bool> wide(4 * 3);
    wide[0] = wide[3] = true; // columns 0 to 3 of row 0: four wide, one high
    EXPECT_FALSE(QRMatrix::fromModules(4, 3, wide));
    EXPECT_FALSE(QRMatrix::fromModules(4, 4, wide)) << "a picture of the wrong length";
    // Here the length does match, 0 for 0 × 0, yet there is no dark pixel to crop to.
    EXPECT_FALSE(QRMatrix::fromModules(0, 0, {}));
}

} // namespace
