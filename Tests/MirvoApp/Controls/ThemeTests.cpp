/*
 * Checks page zoom, theme colours, cards, module tiles and symbols by building the real controls
 * and reading back their geometry, fonts, palettes and rendered pixels. The widget tests follow
 * one path: build, show, call ControlsTest::settle(), then measure. The appearance is shared
 * between tests, so those that switch to dark switch back to light before they end. The contrast
 * tests work on colours alone, and one symbol test scans the program's sources instead of running
 * its pages. Card titles are compared through Loc, so those checks hold in English and in Arabic.
 */
#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ControlsTest::near;
using ControlsTest::render;

namespace {

// The factor is width / 1240, cut down to a multiple of 1/50 and held between 1 and 2.5, so one
// step takes 24.8 of width. At 1264 the quotient is 50.97 fiftieths, cut to 50, and the zoom stays
// 1; at 1265 it is 51.008, which gives 1.02.
TEST(ZoomFactor, GrowsInTruncatedFiftiethsFrom1240UpTo2Point5) {
    struct Case {
        double width;
        double zoom;
    };
    // Several widths sit right at a step: 1264.8 is exactly 51 fiftieths and must not drop to 50
    // through floating-point error, and 3099 gives 124 fiftieths, one step under the ceiling. NaN
    // compares false with any bound, so its outcome has to be settled on purpose, here as 1, while
    // infinity ends at the ceiling.
    const Case cases[] = {
        {0, 1},
        {900, 1},
        {1240, 1},
        {1240.5, 1},
        {1264, 1.0},
        {1265, 1.02},
        {1300, 1.04},
        {1264.8, 1.02},
        {1500, 1.2},
        {2480, 2.0},
        {3099, 2.48},
        {3100, 2.5},
        {4000, 2.5},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 2.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Zoom::factor(c.width), c.zoom) << c.width;
    }
}

class PageChromeTest : public testing::Test {
protected:
    // gtest builds a new fixture object for each test, so no zoom, content or layout direction
    // carries over from one test to the next.
    PageChrome chrome{Module::loan};

    // Settling after the size change lets the page take its zoom before the caller measures
    // anything. A test may call this again to change the width of the page already on screen.
    void resize(int width, int height = 700) {
        chrome.resize(width, height);
        chrome.show();
        ControlsTest::settle();
    }
};

TEST_F(PageChromeTest, HeaderShowsTheModulesGlyphTitleAndSubtitle) {
    // 1000 is below 1240, so the zoom is 1 and the sizes read here are the unscaled ones.
    resize(1000);
    EXPECT_EQ(chrome.titleLabel()->text(), Loc::t("Loans"));
    EXPECT_EQ(chrome.subtitleLabel()->text(),
              Loc::t("Monthly payment, total interest, and the real rate behind a flat rate"));
    EXPECT_EQ(chrome.glyph()->systemImage(), QStringLiteral("banknote.fill"));
    EXPECT_EQ(chrome.glyph()->size(), 38);
    EXPECT_EQ(chrome.titleLabel()->font().pixelSize(), 20);
    EXPECT_EQ(chrome.subtitleLabel()->font().pixelSize(), 15);
}

TEST_F(PageChromeTest, WideWindowsScaleEverySizeOfThePage) {
    struct Case {
        int width;
        double zoom;
        double layoutWidth;
    };
    // The layout width is the window width divided by the zoom, so 1300 / 1.04 = 1250. It passes
    // 1240 within a step, falls back when the next step is reached, and grows freely once the zoom
    // is at its ceiling: 4000 / 2.5 = 1600.
    for (const Case& c : {Case{1000, 1, 1000}, Case{1240, 1, 1240}, Case{1265, 1.02, 1265 / 1.02},
                          Case{1300, 1.04, 1250}, Case{3100, 2.5, 1240}, Case{4000, 2.5, 1600}}) {
        resize(c.width);
        EXPECT_DOUBLE_EQ(chrome.zoom(), c.zoom) << c.width;
        EXPECT_DOUBLE_EQ(chrome.layoutWidth(), c.layoutWidth) << c.width;
        // Each size is rounded once from its unscaled value: at 1.02 the title's 20.4 gives 20 and
        // the glyph's 38.76 gives 39. One page runs through the widths in turn, so scaling the
        // previous rounded size instead would drift away from these figures.
        EXPECT_EQ(chrome.titleLabel()->font().pixelSize(), std::lround(20 * c.zoom)) << c.width;
        EXPECT_EQ(chrome.glyph()->width(), std::lround(38 * c.zoom)) << c.width;
        EXPECT_EQ(chrome.page()->layout()->contentsMargins().left(), std::lround(22 * c.zoom)) << c.width;
    }
}

TEST_F(PageChromeTest, ContentBuiltBeforeItIsOnTheZoomedPageTakesThePagesZoom) {
    resize(1500); // zoom 1.2
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    auto* label = new QLabel(QStringLiteral("text"), box);
    // The font and the spacing are given in unscaled units and have to be remembered with the
    // widget and the layout, because the zoom to apply is known only when the content joins a
    // page.
    Zoom::setFont(label, Theme::Font::body);
    Zoom::setSpacing(layout, 10);
    layout->addWidget(label);
    EXPECT_EQ(label->font().pixelSize(), 15); // no page yet
    chrome.setContent(box);
    ControlsTest::settle();
    EXPECT_EQ(label->font().pixelSize(), 18);
    EXPECT_EQ(layout->spacing(), 12);
    // and it follows later changes
    resize(1000);
    // The exact 15 and 10 show that the unscaled values are kept and scaled anew, not derived from
    // the 18 and 12 in use before.
    EXPECT_EQ(label->font().pixelSize(), 15);
    EXPECT_EQ(layout->spacing(), 10);
}

TEST_F(PageChromeTest, AZoomedPageScrollsOverItsWholeEnlargedHeight) {
    QVBoxLayout* cards = chrome.contentLayout();
    auto* tall = new QWidget;
    // Setting the height through Zoom makes it grow with the page, to 1050 at 1.5. At either zoom
    // it exceeds the 400 pixels of the window, so there is something to scroll.
    Zoom::setFixedHeight(tall, 700);
    cards->addWidget(tall);
    resize(1000, 400);
    const int natural = chrome.page()->height();
    // 1240 * 1.5 is 1860, exactly 75 fiftieths, so the truncation leaves 1.5 untouched.
    resize(int(1240 * 1.5), 400);
    ASSERT_DOUBLE_EQ(chrome.zoom(), 1.5);
    // Every size is rounded to whole pixels, so the enlarged page is 1.5 times as high within a few.
    EXPECT_NEAR(chrome.page()->height(), natural * 1.5, 4);
    // A scroll bar's maximum is the content height less the visible height. If the range still
    // came from the unscaled page, its lower third could not be reached.
    EXPECT_NEAR(chrome.scrollArea()->verticalScrollBar()->maximum(),
                chrome.page()->height() - chrome.scrollArea()->viewport()->height(), 1);
}

TEST_F(PageChromeTest, RightToLeftPutsTheGlyphAtTheRightOfTheTexts) {
    chrome.setLayoutDirection(Qt::RightToLeft);
    resize(900);
    // The title's position is mapped into the coordinates of the glyph's parent because x() is
    // relative to each widget's own parent, and the two need not share one.
    EXPECT_GT(chrome.glyph()->x(), chrome.titleLabel()->mapTo(chrome.glyph()->parentWidget(), QPoint()).x());
    chrome.setLayoutDirection(Qt::LeftToRight);
    ControlsTest::settle();
    EXPECT_LT(chrome.glyph()->x(), chrome.titleLabel()->mapTo(chrome.glyph()->parentWidget(), QPoint()).x());
}

TEST_F(PageChromeTest, BackgroundFollowsTheAppearance) {
    resize(800, 300);
    // (799, 299) is the last pixel of the 800 by 300 window, in the bottom right corner, far from
    // the header texts.
    EXPECT_TRUE(near(render(&chrome).pixelColor(799, 299), QColor::fromRgbF(0.945f, 0.953f, 0.965f), 1));
    ControlsTest::useAppearance(true);
    EXPECT_TRUE(near(render(&chrome).pixelColor(799, 299), QColor::fromRgbF(0.09f, 0.09f, 0.09f), 1));
    // EXPECT does not leave the test on failure, so the light appearance comes back even when a
    // comparison above fails.
    ControlsTest::useAppearance(false);
}

// The ratio itself, against the figures WCAG's own examples give.
TEST(ThemeContrast, RatioFollowsTheWcagFormula) {
    struct RatioCase {
        QColor text;
        QColor background;
        double ratio;
    };
    // Black on white is the largest ratio there is, (1 + 0.05) / (0 + 0.05) = 21, and equal
    // colours give 1. The two greys differ by one step per channel yet lie on either side of 4.5,
    // so a small error in the luminance curve would show.
    const RatioCase cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        // a text colour that is not opaque is laid over its background first: black at 0.5 on white
        // is a grey of 0.5 (0x80, 0.502, gives 3.95)
        {QColor::fromRgbF(0, 0, 0, 0.5f), Qt::white, 3.98},
    };
    for (const auto& c : cases) {
        // name() leaves out the alpha, so the half-transparent black is reported as #000000 just
        // like the opaque one.
        EXPECT_NEAR(Theme::contrast(c.text, c.background), c.ratio, 0.01) << c.text.name().toStdString();
    }
}

// Every text colour of the theme on every background it stands on reaches WCAG AA, in both
// appearances: 4.5:1, or 3:1 for large text.
TEST(ThemeContrast, EveryTextPairReachesAaInBothAppearances) {
    for (const bool dark : {false, true}) {
        const auto pairs = Theme::textPairs(dark);
        // The lower bound keeps an empty or shortened list from passing without having compared
        // anything.
        EXPECT_GE(pairs.size(), 16u);
        for (const auto& pair : pairs) {
            const double ratio = Theme::contrast(pair.text, pair.background, dark);
            EXPECT_GE(ratio, pair.large ? 3.0 : 4.5)
                << pair.name << (dark ? " (dark)" : " (light)") << ": " << ratio;
        }
    }
}

// The theme's colours keep their hue as text; only colours that would be hard to read move towards
// black or white, and the weekday chips (once 1.9:1) are readable.
TEST(ThemeContrast, ReadableTextKeepsAReadableColourAndDarkensTheRest) {
    // The second argument is the appearance the text is shown in. A colour that is readable
    // already has to come back unchanged, which EXPECT_EQ checks exactly.
    EXPECT_EQ(Theme::readableText(Theme::primaryText(false), false), Theme::primaryText(false));
    const QColor up = Theme::readableText(Theme::up(), false);
    EXPECT_NE(up, Theme::up());
    EXPECT_LT(up.lightnessF(), Theme::up().lightnessF());
    // hueF() runs from 0 to 1 around the colour circle, so 0.02 allows a shift of about 7 degrees:
    // the colour gets darker but still looks like itself.
    EXPECT_NEAR(up.hueF(), Theme::up().hueF(), 0.02);
    EXPECT_GE(Theme::contrast(Theme::weekendChipText(false), Theme::weekendChipFill(false)), 4.5);
    EXPECT_GE(Theme::contrast(Qt::white, Theme::buttonFill(Theme::accent())), 4.5);
    // A tint already dark enough for white text stays as it is.
    EXPECT_EQ(Theme::buttonFill(QColor(0x20, 0x40, 0x80)), QColor(0x20, 0x40, 0x80));
}

TEST(CardTest, TitleIsTranslatedThenUpperCasedWithTrackingOnlyInEnglish) {
    Card card(QStringLiteral("Result"), QStringLiteral("equal.square.fill"), Theme::accent());
    // Translation comes first because the table is looked up by the original spelling;
    // upper-casing before the lookup would ask for a different key.
    EXPECT_EQ(card.shownTitle(), Loc::t("Result").toUpper());
    EXPECT_EQ(card.titleLabel()->text(), card.shownTitle());
    // Qt keeps letter spacing in 1/64 pixel.
    EXPECT_NEAR(card.titleLabel()->font().letterSpacing(), Loc::arabic() ? 0.0 : 0.8, 1.0 / 64);
    EXPECT_EQ(card.titleLabel()->font().pixelSize(), 12);
    EXPECT_EQ(card.titleLabel()->font().weight(), QFont::Bold);
    // The literal is compared only in English. In Arabic the shown title is the translation, which
    // the comparison with Loc::t above covers.
    if (!Loc::arabic()) {
        EXPECT_EQ(card.shownTitle(), QStringLiteral("RESULT"));
    }
}

TEST(CardTest, TitleRowAndSymbolOnlyWhenGiven) {
    // A card without a title must take no room for its title row: a hidden row that still added
    // spacing would push the content below 18.
    Card bare;
    bare.setContent(new QLabel(QStringLiteral("content")));
    bare.show();
    ControlsTest::settle();
    EXPECT_FALSE(bare.titleLabel()->isVisible());
    // The content starts right under the top padding.
    EXPECT_EQ(bare.content()->y(), 18);

    Card titled(QStringLiteral("Inputs"));
    titled.show();
    ControlsTest::settle();
    EXPECT_TRUE(titled.titleLabel()->isVisible());
    EXPECT_FALSE(titled.titleSymbol()->isVisible());
}

TEST(CardTest, FillAndBorderFollowTheAppearance) {
    Card card(QStringLiteral("Result"));
    // With this size, x = 150 is the middle of the card and y = 6 lies inside the 18 pixels of top
    // padding, so neither the title nor a rounded corner touches the sampled pixel.
    card.resize(300, 120);
    card.show();
    ControlsTest::settle();
    // Inside the padding, away from the title and the border.
    EXPECT_TRUE(near(render(&card).pixelColor(150, 6), Qt::white));
    ControlsTest::useAppearance(true);
    EXPECT_TRUE(near(render(&card).pixelColor(150, 6), QColor::fromRgbF(0.14f, 0.14f, 0.14f)));
    // the title's secondary colour follows the switch too
    EXPECT_EQ(card.titleLabel()->palette().color(QPalette::WindowText), Theme::secondaryText(true));
    // The 1 pt border lies inside the edge, over the fill: the outermost pixel row is the fill with
    // white at 10 % on it in dark appearance, black at 8 % in light appearance.
    EXPECT_NEAR(render(&card).pixelColor(150, 0).redF(), 0.14 * 0.9 + 0.1, 0.01);
    // The dark border came to 0.14 * 0.9 + 0.1 = 0.226. In light appearance, black at 8 % over
    // white gives 0.92, and plain white in the next row shows that the border is one pixel thick.
    ControlsTest::useAppearance(false);
    EXPECT_NEAR(render(&card).pixelColor(150, 0).redF(), 0.92, 0.01);
    EXPECT_TRUE(near(render(&card).pixelColor(150, 1), Qt::white));
    EXPECT_EQ(card.titleLabel()->palette().color(QPalette::WindowText), Theme::secondaryText(false));
}

TEST(ThemeTone, ALabelTakesTheLastToneGivenAndFollowsTheAppearance) {
    // A tone given later replaces the earlier one, in either order, and a switch of appearance sets the
    // colour again for that appearance; a label given no tone keeps the palette's.
    struct Case {
        // Both members are plain function pointers, so the lambdas below cannot capture anything.
        // The expected colour is a function of the appearance because each case is checked in
        // light, in dark and in light again.
        const char* name;
        void (*give)(QLabel&);
        QColor (*expected)(bool dark);
    };
    const Case cases[] = {
        {"secondary", [](QLabel& label) { Theme::useSecondaryText(&label); },
         [](bool dark) { return Theme::secondaryText(dark); }},
        {"fixed", [](QLabel& label) { Theme::useTextColor(&label, Theme::warning()); },
         [](bool dark) { return Theme::readableText(Theme::warning(), dark); }},
        {"fixed, then secondary",
         [](QLabel& label) {
             Theme::useTextColor(&label, Theme::warning());
             Theme::useSecondaryText(&label);
         },
         [](bool dark) { return Theme::secondaryText(dark); }},
        {"secondary, then fixed",
         [](QLabel& label) {
             Theme::useSecondaryText(&label);
             Theme::useTextColor(&label, Theme::accent());
         },
         [](bool dark) { return Theme::readableText(Theme::accent(), dark); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The labels are children of the window and are deleted with it at the end of each pass,
        // so no tone leaks into the next case.
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Text"), &window);
        auto* plain = new QLabel(QStringLiteral("Text"), &window);
        // The untouched label's colour is read before any switch, so the last check can tell that
        // going to dark and back leaves it as it was.
        const QColor own = plain->palette().color(QPalette::WindowText);
        c.give(*label);
        window.show();
        ControlsTest::settle();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.expected(false));
        ControlsTest::useAppearance(true);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.expected(true));
        EXPECT_EQ(label->palette().color(QPalette::Text), c.expected(true));
        EXPECT_NE(plain->palette().color(QPalette::WindowText), c.expected(true));
        ControlsTest::useAppearance(false);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.expected(false));
        EXPECT_EQ(plain->palette().color(QPalette::WindowText), own);
    }
}

TEST(ModuleGlyphTest, TileIsSizeSquareWithAGradientFromTheLeadingCorner) {
    const QColor tint = QColor::fromRgbF(0.85f, 0.25f, 0.33f);
    ModuleGlyph glyph(QStringLiteral("calendar"), tint, 38);
    glyph.setLayoutDirection(Qt::LeftToRight);
    glyph.show();
    ControlsTest::settle();
    // size() is the glyph's own and gives the side as a number, hiding QWidget::size(), which
    // would give a QSize.
    EXPECT_EQ(glyph.size(), 38);
    EXPECT_EQ(glyph.sizeHint(), QSize(38, 38));
    const QImage image = render(&glyph);
    // The rounded corner (radius 10.64) leaves the very corner empty.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // Full tint near the top-leading corner, about 72 % near the bottom-trailing one.
    EXPECT_NEAR(image.pixelColor(6, 6).alphaF(), 0.97, 0.04);
    // Pixels 6 and 31 mirror each other in a tile 38 wide (37 - 6 = 31). A straight run from 1 to
    // 0.72 along the diagonal gives about 0.95 and 0.77 there, both inside the tolerance.
    EXPECT_NEAR(image.pixelColor(31, 31).alphaF(), 0.75, 0.04);

    // Only the columns swap for right-to-left: the gradient then starts at the top right, while
    // rows keep their meaning.
    glyph.setLayoutDirection(Qt::RightToLeft);
    const QImage mirrored = render(&glyph);
    EXPECT_NEAR(mirrored.pixelColor(31, 6).alphaF(), 0.97, 0.04);
    EXPECT_NEAR(mirrored.pixelColor(6, 31).alphaF(), 0.75, 0.04);
}

TEST(SymbolsTest, EveryListedSymbolDrawsAndAnUnknownNameDrawsNothing) {
    for (const char* name :
         {"doc.on.doc", "checkmark", "lightbulb.fill", "equal.square.fill", "sum", "percent",
          "party.popper.fill", "tray.and.arrow.down", "exclamationmark.circle.fill", "stopwatch", "timer"}) {
        const auto path = Symbols::resource(QString::fromLatin1(name));
        // ASSERT stops the test here because the next line dereferences the optional path.
        ASSERT_TRUE(path) << name;
        ASSERT_TRUE(QFile::exists(*path)) << name;
        const QImage image = Symbols::pixmap(QString::fromLatin1(name), Qt::red, 24).toImage();
        // Counts the pixels with any opacity. A file that exists but cannot be drawn would leave
        // the picture empty, which the path checks alone would miss.
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                painted += image.pixelColor(x, y).alpha() > 0;
            }
        }
        EXPECT_GT(painted, 20) << name;
    }
    // Symbols shown side by side as choices (the stopwatch and timer tabs) are told apart.
    EXPECT_NE(Symbols::resource(QStringLiteral("stopwatch")), Symbols::resource(QStringLiteral("timer")));
    // An unknown name comes back as an empty optional, a null pixmap and a null icon, so callers
    // can test for it.
    EXPECT_FALSE(Symbols::resource(QStringLiteral("no.such.symbol")));
    EXPECT_TRUE(Symbols::pixmap(QStringLiteral("no.such.symbol"), Qt::red, 24).isNull());
    EXPECT_TRUE(Symbols::icon(QStringLiteral("no.such.symbol"), Qt::red, 24).isNull());
}

TEST(SymbolsTest, ASymbolDrawnAgainInAnotherColourTakesThatColour) {
    // The symbol read for one colour is kept: drawing it again, in that colour or another, gives each
    // drawing its own colour, never the one read first.
    const auto strongest = [](const QColor& color) {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents; without the fill, leftover pixels could count as
        // the strongest.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Symbols::paint(painter, QRectF(0, 0, 24, 24), QStringLiteral("checkmark"), color);
        // The painter has to finish before the image it draws on is read.
        painter.end();
        QColor found(0, 0, 0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The most opaque pixel is taken because edge pixels are blended. At alpha 255
                // premultiplied storage keeps the colour exactly, so it can be compared without a
                // tolerance.
                if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > found.alpha()) {
                    found = pixel;
                }
            }
        }
        return found;
    };
    // Red comes back after blue, so a kept picture that was recoloured in place or stored without
    // its colour would be caught.
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::red), QColor(0, 128, 0)}) {
        const QColor drawn = strongest(color);
        EXPECT_EQ(drawn.alpha(), 255) << color.name().toStdString();
        EXPECT_EQ(drawn.rgb(), color.rgb()) << color.name().toStdString();
    }
}

TEST(SymbolsTest, EveryCardOfEveryPageHasAPictureForItsSymbol) {
    // A card's symbol missing from the table draws nothing: its title stands alone.
    const QRegularExpression card(
        QStringLiteral("new Card\\(\\s*QStringLiteral\\(\"[^\"]*\"\\),\\s*QStringLiteral\\(\"([^\"]+)\"\\)"));
    // A card is found when its title and symbol are both string literals right after "new Card(";
    // the \s* in the pattern lets the arguments run over several lines. The one capture is the
    // symbol's name.
    QDirIterator files(QStringLiteral(MIRVO_SOURCE_DIR "/Sources/MirvoApp"), {QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    int cards = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = card.globalMatch(text); it.hasNext();) {
            const QString symbol = it.next().captured(1);
            ++cards;
            EXPECT_TRUE(Symbols::resource(symbol))
                << symbol.toStdString() << " in " << file.fileName().toStdString();
        }
    }
    // Without this bound a wrong source folder, or a pattern that no longer fits the code, would
    // find no cards and pass.
    EXPECT_GT(cards, 20);
}

TEST(SymbolsTest, EveryModuleIconHasAPicture) {
    for (Module module : Module::allCases()) {
        // The length is passed along with the pointer, so the conversion does not depend on a
        // terminating zero.
        const QString icon = QString::fromUtf8(module.icon().data(), qsizetype(module.icon().size()));
        const auto path = Symbols::resource(icon);
        ASSERT_TRUE(path) << icon.toStdString();
        EXPECT_TRUE(QFile::exists(*path)) << icon.toStdString();
    }
}

} // namespace
