/*
 * Checks widget geometry, measured sizes and painted pixels against numbers worked out by hand or
 * against a plain QLabel given the same settings. The rule functions are called directly with
 * tables of cases. The widget tests build a small page, show it, let events settle and then read
 * geometry, because Qt places children through posted layout events. Several tests then switch the
 * layout direction on the same page and read again, so their later expectations depend on the
 * earlier steps. The label tests ask the same questions in varying order, since kept answers are
 * shared state that one label can leave behind for another.
 */
#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Columns.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Stands for two things in the arrange cases: a line with no width limit, and a child with no
// bound to its ideal size.
constexpr double inf = std::numeric_limits<double>::infinity();

/// A child with a fixed ideal size.
class Block final : public QWidget {
public:
    Block(int w, int h, QWidget* parent = nullptr) : QWidget(parent), hint_(w, h) {}
    // Only the ideal size is fixed. The size policy is QWidget's default, so a layout may still
    // stretch the block: a 50 wide block becomes 300 wide in a column while its height stays at
    // the hint.
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

TEST(FlowLayoutArrange, MeasuringAndPlacingFollowTheLineBreakRule) {
    // One call of the rule: the inputs, then the frame expected for each child in order and the
    // total size they take together.
    struct Case {
        const char* name;
        std::vector<QSizeF> children;
        double lineWidth;
        double spacing;
        double lineSpacing;
        std::vector<QRectF> frames;
        QSizeF size;
    };
    // The gap counts towards a line only between two children: 3 × 100 + 2 × 10 = 320 just fits
    // 320, and at 319 the third child drops to y = 20 + 5 = 25. The total width is that of the
    // widest line, so that case gives 210, not 319. In the infinite case the middle child gets the
    // whole 200 and height 0, so the third stands at 10 + 4 + 0 + 4 = 18.
    const Case cases[] = {
        {"no children", {}, 300, 10, 5, {}, {0, 0}},
        {"one child wider than the line", {{500, 30}}, 320, 10, 5, {{0, 0, 320, 30}}, {320, 30}},
        {"three of 100 fill 320 exactly",
         {{100, 20}, {100, 20}, {100, 20}},
         320,
         10,
         5,
         {{0, 0, 100, 20}, {110, 0, 100, 20}, {220, 0, 100, 20}},
         {320, 20}},
        {"in 319 the third starts a new line",
         {{100, 20}, {100, 20}, {100, 20}},
         319,
         10,
         5,
         {{0, 0, 100, 20}, {110, 0, 100, 20}, {0, 25, 100, 20}},
         {210, 45}},
        {"no width proposed: one line, no trailing gap",
         {{100, 20}, {50, 40}, {70, 10}},
         inf,
         10,
         5,
         {{0, 0, 100, 20}, {110, 0, 50, 40}, {170, 0, 70, 10}},
         {240, 40}},
        {"infinite ideal width takes the line, infinite height counts 0",
         {{40, 10}, {inf, inf}, {40, 10}},
         200,
         8,
         4,
         {{0, 0, 40, 10}, {0, 14, 200, 0}, {0, 18, 40, 10}},
         {200, 28}},
        {"top-aligned, the next line below the tallest",
         {{60, 10}, {60, 50}, {60, 30}},
         130,
         6,
         7,
         {{0, 0, 60, 10}, {66, 0, 60, 50}, {0, 57, 60, 30}},
         {126, 87}},
    };
    for (const Case& c : cases) {
        const auto placed = FlowLayout::arrange(c.children, c.lineWidth, c.spacing, c.lineSpacing);
        // QRectF and QSizeF compare with a small tolerance, so rounding in the sums does not fail
        // a case.
        EXPECT_EQ(placed.frames, c.frames) << c.name;
        EXPECT_EQ(placed.size, c.size) << c.name;
    }
}

TEST(FlowLayoutWidget, PlacesWrapsAndMirrorsChildren) {
    QWidget host;
    host.setLayoutDirection(Qt::LeftToRight);
    // Giving the host to the constructor installs the layout on it, so the blocks added below
    // become children of the host and are deleted with it.
    auto* flow = new FlowLayout(&host, 10, 5);
    std::vector<Block*> blocks;
    for (int i = 0; i < 3; ++i) {
        // Heights 20, 30 and 40 differ so that the height of a line shows which blocks stand on
        // it.
        blocks.push_back(new Block(100, 20 + 10 * i));
        flow->addWidget(blocks.back());
    }
    // The ideal size is everything on one line: 3 × 100 + 2 × 10 = 320 wide and as tall as the
    // tallest block, 40.
    EXPECT_EQ(flow->sizeHint(), QSize(320, 40));
    // One pixel less than the ideal width breaks the line after the second block, so the height is
    // the taller of the first two, the line gap, then the third.
    EXPECT_EQ(flow->heightForWidth(319), 30 + 5 + 40);
    host.resize(319, 100);
    host.show();
    ControlsTest::settle();
    EXPECT_EQ(blocks[0]->geometry(), QRect(0, 0, 100, 20));
    EXPECT_EQ(blocks[1]->geometry(), QRect(110, 0, 100, 30));
    EXPECT_EQ(blocks[2]->geometry(), QRect(0, 35, 100, 40));
    // right to left: the lines run from the right edge
    host.setLayoutDirection(Qt::RightToLeft);
    ControlsTest::settle();
    // Mirroring in a width of 319 puts the first block at 319 - 100 = 219 and the second at 219 -
    // 10 - 100 = 109. The vertical positions stay, so the line breaks are the same in both
    // directions.
    EXPECT_EQ(blocks[0]->geometry(), QRect(219, 0, 100, 20));
    EXPECT_EQ(blocks[1]->geometry(), QRect(109, 0, 100, 30));
    EXPECT_EQ(blocks[2]->geometry(), QRect(219, 35, 100, 40));
    // a hidden child takes no room
    blocks[1]->hide();
    host.setLayoutDirection(Qt::LeftToRight);
    ControlsTest::settle();
    // With the middle block gone the other two need 100 + 10 + 100 = 210, which fits 319. The
    // third block moves up to the first line, and neither the hidden block nor a gap for it is
    // counted.
    EXPECT_EQ(blocks[2]->geometry(), QRect(110, 0, 100, 40));
}

TEST(SetShown, AWidgetShownBeforeItsPageShowsWithThePageAndAHiddenOneStaysHidden) {
    QWidget page;
    page.resize(300, 200);
    auto* column = new QVBoxLayout(&page);
    auto* shown = new Block(50, 20);
    auto* hidden = new Block(50, 20);
    column->addWidget(shown);
    column->addWidget(hidden);
    // Both calls come before the page is shown, when isVisible() is false for either widget. The
    // wish therefore can't be judged from isVisible() alone.
    PageParts::setShown(shown, true);
    PageParts::setShown(hidden, false);
    // Left to the page: nothing was laid out before the page is.
    EXPECT_FALSE(shown->testAttribute(Qt::WA_WState_ExplicitShowHide));
    page.show();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());

    // On a page on screen the change is at once, both ways, also for a child added since.
    PageParts::setShown(hidden, true);
    PageParts::setShown(shown, false);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_FALSE(shown->isVisible());
    // Qt does not show a child added to a parent that is already visible, so here the call itself
    // has to show it.
    auto* added = new Block(50, 20);
    column->addWidget(added);
    PageParts::setShown(added, true);
    EXPECT_TRUE(added->isVisible());

    // A widget hidden on purpose while the page is away comes back when asked.
    page.hide();
    // This widget was hidden explicitly above, and Qt keeps such a widget hidden when its parent
    // is shown. Doing nothing because the page is away would leave it hidden after page.show(), so
    // the explicit hide has to be undone here.
    PageParts::setShown(shown, true);
    page.show();
    EXPECT_TRUE(shown->isVisible());
}

TEST(WrappingLabel, AnswersAsAPlainLabelWhateverChangedBetweenTheQuestions) {
    const QString longText =
        QStringLiteral("Conversions use each zone's real rules for the chosen date, so summer "
                       "time is applied only when it was actually in force.");
    PageParts::WrappingLabel kept(longText);
    QLabel plain(longText);
    // The plain label is the reference and has to be told to wrap, while the label under test
    // wraps by itself.
    plain.setWordWrap(true);
    const auto expectSame = [&](const char* step) {
        // 120 and 40 return after other widths have been asked. An answer kept for the latest
        // width, or kept without its width, would then differ from the plain label.
        for (const int width : {40, 120, 200, 120, 333, 640, 40}) {
            EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width)) << step << " at " << width;
        }
    };
    expectSame("first");
    struct Change {
        const char* name;
        // Takes a QLabel reference, so the setters run as QLabel's own. They are not virtual,
        // which means the label under test can't learn of a change by redefining setText() or
        // setMargin().
        std::function<void(QLabel&)> apply;
    };
    // The changes add up: each one is made on top of those before it and none is undone. By the
    // last step the label has the longer text, the larger font, the margins, the frame and the
    // indent, and no longer wraps.
    const Change changes[] = {
        {"a shorter text", [](QLabel& l) { l.setText(QStringLiteral("Two words")); }},
        {"a longer text", [&](QLabel& l) { l.setText(longText + QLatin1Char(' ') + longText); }},
        {"a larger font",
         [](QLabel& l) {
             QFont font = l.font();
             // This works on a font sized in points, because pointSizeF() is -1 for one sized in
             // pixels.
             font.setPointSizeF(font.pointSizeF() * 1.5);
             l.setFont(font);
         }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(7, 3, 11, 5); }},
        {"a margin", [](QLabel& l) { l.setMargin(4); }},
        {"a frame", [](QLabel& l) { l.setFrameShape(QFrame::Box); }},
        {"an indent", [](QLabel& l) { l.setIndent(9); }},
        {"no wrapping", [](QLabel& l) { l.setWordWrap(false); }},
    };
    for (const Change& change : changes) {
        // Nothing is asked between the change and the comparison except through expectSame(), so
        // answers from the step before are still at hand if the change goes unnoticed.
        change.apply(kept);
        change.apply(plain);
        expectSame(change.name);
    }
}

TEST(MeasuredLabel, AnswersAsAPlainLabelAndAsEveryLabelOfTheSameSettingsDoes) {
    // One label changed step by step, a label made afresh with the same settings (answered from what
    // the first one measured) and a plain QLabel must agree on every size: a setting the kept answers
    // did not tell apart would give one of them the sizes of another setting.
    const QString longText =
        QStringLiteral("Ramadan and Eid follow the moon sighting and can come a day either side.");
    struct Step {
        const char* name;
        // As with the wrapping label, the setters are called through QLabel, so a change has to be
        // noticed from the label's state or its events.
        std::function<void(QLabel&)> apply;
    };
    // The order matters because the settings pile up. Rich text is set while the format is still
    // found from the text, and the next step makes the same string plain, so its tags become
    // visible characters: the size changes though the text does not.
    const Step steps[] = {
        {"as made", [](QLabel&) {}},
        {"wrapping", [](QLabel& l) { l.setWordWrap(true); }},
        {"a larger font",
         [](QLabel& l) {
             QFont font = l.font();
             font.setPointSizeF(font.pointSizeF() * 1.5);
             l.setFont(font);
         }},
        {"letter spacing",
         [](QLabel& l) {
             QFont font = l.font();
             font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
             l.setFont(font);
         }},
        {"bold",
         [](QLabel& l) {
             QFont font = l.font();
             font.setBold(true);
             l.setFont(font);
         }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(7, 3, 11, 5); }},
        {"a margin", [](QLabel& l) { l.setMargin(4); }},
        {"an indent", [](QLabel& l) { l.setIndent(9); }},
        {"aligned right", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"a minimum width", [](QLabel& l) { l.setMinimumWidth(260); }},
        {"a maximum width", [](QLabel& l) { l.setMaximumWidth(300); }},
        {"selectable", [](QLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"Arabic",
         [](QLabel& l) {
             l.setText(QStringLiteral("رمضان والعيد يتبعان رؤية الهلال وقد يأتيان قبل يوم أو بعده."));
         }},
        {"right to left", [](QLabel& l) { l.setLayoutDirection(Qt::RightToLeft); }},
        {"rich text", [](QLabel& l) { l.setText(QStringLiteral("<b>Eid</b> follows the moon sighting")); }},
        {"plain text of the same", [](QLabel& l) { l.setTextFormat(Qt::PlainText); }},
        {"a shorter text", [](QLabel& l) { l.setText(QStringLiteral("Two words")); }},
        {"no wrapping", [](QLabel& l) { l.setWordWrap(false); }},
        {"a picture",
         [](QLabel& l) {
             QPixmap picture(37, 23);
             picture.fill(Qt::red);
             // A picture takes the place of the text, so from here the sizes come from the pixmap
             // and its margins. It stands last because the steps before it are about text.
             l.setPixmap(picture);
         }},
    };
    MeasuredLabel kept(longText);
    QLabel plain(longText);
    // Pointers into the steps array, which outlives the loop. They record what a fresh label must
    // replay to reach the state of the kept one.
    std::vector<const Step*> done;
    for (const Step& step : steps) {
        step.apply(kept);
        step.apply(plain);
        done.push_back(&step);
        // Made anew at each step, after the kept label was changed but before it is asked. The
        // kept label is asked first in the loop below, so the fresh one meets questions that may
        // already have an answer.
        MeasuredLabel fresh(longText);
        for (const Step* earlier : done) {
            earlier->apply(fresh);
        }
        // The casts give the list a single element type. Calling through QLabel is enough, since
        // the size functions are virtual.
        for (const QLabel* label : {static_cast<const QLabel*>(&kept), static_cast<const QLabel*>(&fresh)}) {
            const char* which = label == &kept ? "kept" : "fresh";
            EXPECT_EQ(label->sizeHint(), plain.sizeHint()) << step.name << ", " << which;
            EXPECT_EQ(label->minimumSizeHint(), plain.minimumSizeHint()) << step.name << ", " << which;
            // The repeated widths bring back a question after others have come between, now for
            // both labels and under each combination of settings.
            for (const int width : {40, 120, 200, 120, 333, 640, 40}) {
                EXPECT_EQ(label->heightForWidth(width), plain.heightForWidth(width))
                    << step.name << ", " << which << " at " << width;
            }
        }
    }
}

// A plain text on one line is measured with one setting of the text instead of QLabel's three: every
// text and setting of that kind must still come to QLabel's own sizes.
TEST(MeasuredLabel, APlainTextOnOneLineHasQLabelsSizes) {
    // A tab, a line break, an ampersand, a less-than sign, outer spaces and an empty text are here
    // because such texts can be handled apart from ordinary words when a label is measured. The
    // Arabic and mixed ones bring in a second direction and fallback fonts.
    const std::vector<QString> texts = {
        QStringLiteral("Saturday, 11 January 2025"),
        QStringLiteral("رحلة إلى مسقط 1021"),
        QStringLiteral("in 12 days · بعد 12 يومًا"),
        QStringLiteral("Eid 🌙 holiday"),
        QStringLiteral("Tom & Jerry"),
        QStringLiteral("Tab\tstop"),
        QStringLiteral("Two\nlines"),
        QStringLiteral("  spaces  "),
        QStringLiteral("1 < 2"),
        QString(),
    };
    struct Setting {
        const char* name;
        std::function<void(QLabel&)> apply;
    };
    // Each setting is tried on labels of its own, so unlike the step lists above these do not add
    // up.
    const std::vector<Setting> settings = {
        {"as made", [](QLabel&) {}},
        {"plain text", [](QLabel& l) { l.setTextFormat(Qt::PlainText); }},
        {"aligned to the trailing side",
         [](QLabel& l) { l.setAlignment(Qt::AlignTrailing | Qt::AlignVCenter); }},
        {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"right to left", [](QLabel& l) { l.setLayoutDirection(Qt::RightToLeft); }},
        {"bold and larger",
         [](QLabel& l) {
             QFont font = l.font();
             font.setBold(true);
             font.setPointSizeF(font.pointSizeF() * 1.7);
             l.setFont(font);
         }},
        {"contents margins and a margin",
         [](QLabel& l) {
             l.setContentsMargins(3, 1, 9, 4);
             l.setMargin(2);
         }},
        {"a minimum size", [](QLabel& l) { l.setMinimumSize(120, 40); }},
        {"a maximum width", [](QLabel& l) { l.setMaximumWidth(30); }},
        {"links open by keyboard",
         [](QLabel& l) { l.setTextInteractionFlags(Qt::LinksAccessibleByKeyboard); }},
    };
    for (const QString& text : texts) {
        for (const Setting& setting : settings) {
            // Names the text and the setting in each failure below, as the expectations carry no
            // message of their own.
            SCOPED_TRACE(text.toStdString() + " / " + setting.name);
            MeasuredLabel measured(text);
            QLabel plain(text);
            setting.apply(measured);
            setting.apply(plain);
            // Asked in either order: the first answer is kept for the other.
            EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
            EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
            MeasuredLabel minimumFirst(text);
            setting.apply(minimumFirst);
            // The added space makes this a text that has not been measured yet. With the old text,
            // the minimum could be answered from what the first label was asked just above, and
            // the order of minimum first would not be tried. The text is also changed after the
            // setting here, not before.
            minimumFirst.setText(text + QStringLiteral(" "));
            QLabel plainAgain(text + QStringLiteral(" "));
            setting.apply(plainAgain);
            EXPECT_EQ(minimumFirst.minimumSizeHint(), plainAgain.minimumSizeHint());
            EXPECT_EQ(minimumFirst.sizeHint(), plainAgain.sizeHint());
        }
    }
}

TEST(MeasuredLabel, KeepsABoundedNumberOfAnswersAndStillAnswersRight) {
    MeasuredLabel label;
    QLabel plain;
    for (int i = 0; i < 5000; ++i) {
        // The factor keeps the numbers distinct, so each of the 5000 rounds asks about a new text.
        // That is more than the 4096 answers allowed, so some must be dropped on the way.
        const QString text = QStringLiteral("%1 km").arg(i * 7919);
        label.setText(text);
        // Called for its effect: it makes the label measure this text and keep the answer.
        label.sizeHint();
        // Checked after each question, not once at the end, so the count may not pass the limit
        // even for a moment between rounds. The assertion stops the test at the first round that
        // does.
        ASSERT_LE(MeasuredLabel::keptQuestions(), 4096) << i;
    }
    // The first two texts did not come up in the loop, as neither number is a multiple of 7919,
    // while "0 km" was its very first question. Both a new question and an old one, kept or
    // dropped since, must give QLabel's size.
    for (const QString& text : {QStringLiteral("34993 km"), QStringLiteral("7 km"), QStringLiteral("0 km")}) {
        label.setText(text);
        plain.setText(text);
        EXPECT_EQ(label.sizeHint(), plain.sizeHint()) << text.toStdString();
    }
}

/// A label that counts its paints.
class CountedLabel final : public MeasuredLabel {
public:
    using MeasuredLabel::MeasuredLabel;
    // Reset by the test between its stages, so each count covers one change.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        // Paints made while the test support's watch is drawing are left out of the count. The
        // label still draws in that case, because the base class is called either way.
        paints += AppTest::watchIsDrawing() ? 0 : 1;
        MeasuredLabel::paintEvent(event);
    }
};

TEST(MeasuredLabel, ASelectableOrRichTextIsPaintedOnceWhenShownOrChanged) {
    // Such a text is set out in its first paint after a change, and that asks for another paint.
    struct Case {
        const char* name;
        Qt::TextFormat format;
        Qt::TextInteractionFlags flags;
        bool wrap;
    };
    // Plain text that can't be selected is the comparison case: it has to meet the same count as
    // the kinds that are set out during a paint.
    for (const Case& c : {Case{"selectable", Qt::PlainText, Qt::TextSelectableByMouse, false},
                          Case{"selectable, wrapping", Qt::PlainText, Qt::TextSelectableByMouse, true},
                          Case{"rich", Qt::RichText, Qt::NoTextInteraction, true},
                          Case{"plain", Qt::PlainText, Qt::NoTextInteraction, true}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* label = new CountedLabel(QStringLiteral("Friday, 18 December 2026"), &window);
        label->setTextFormat(c.format);
        label->setTextInteractionFlags(c.flags);
        label->setWordWrap(c.wrap);
        column->addWidget(label);
        window.resize(400, 120);
        window.show();
        ControlsTest::settle();
        // Exactly one: zero would mean the label was not drawn at all, two that the request made
        // during the first paint was carried out.
        EXPECT_EQ(label->paints, 1);

        // Starts a new count for the change of text. The new text has a different length, so the
        // label also has to be set out again.
        label->paints = 0;
        label->setText(QStringLiteral("Saturday, 19 December 2026"));
        ControlsTest::settle();
        EXPECT_EQ(label->paints, 1);
        // The screen shows the new text as the label draws it: no repaint that mattered was dropped.
        const QImage shown =
            window.screen()
                ->grabWindow(window.winId(), label->x(), label->y(), label->width(), label->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // Both images are brought to the same format without alpha, since QImage's comparison
        // would otherwise depend on how each was captured.
        const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, drawn);
    }
}

TEST(ColumnsRule, TheBlocksStandSideBySideFromTwiceTheMinimumPlus16) {
    struct Case {
        double width;
        int columns;
        double columnWidth;
    };
    // With a gap of 16, n columns need n × 300 + (n - 1) × 16: 616 for two and 932 for three. The
    // width left after the gaps is shared equally, so 700 gives (700 - 16) / 2 = 342 and 931 gives
    // 457.5, unrounded. A single column takes the full width but is not narrower than the minimum,
    // so 200 still gives 300.
    for (const Case& c :
         {Case{300, 1, 300}, Case{200, 1, 300}, Case{615, 1, 615}, Case{616, 2, 300}, Case{700, 2, 342},
          Case{931, 2, 457.5}, Case{932, 3, 300}, Case{1000, 3, 322.66666666666669}}) {
        EXPECT_EQ(Columns::columnCount(c.width, 300), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(Columns::columnWidth(c.width, 300), c.columnWidth) << c.width;
    }
}

TEST(ColumnsWidget, SwitchesAtItsThresholdAndMirrors) {
    QWidget host;
    host.setLayoutDirection(Qt::LeftToRight);
    auto* box = new QVBoxLayout(&host);
    box->setContentsMargins(0, 0, 0, 0);
    auto* left = new Block(50, 80);
    auto* right = new Block(50, 40);
    auto* columns = new Columns(300, left, right);
    box->addWidget(columns);
    // The stretch takes the spare height of the host, so the columns keep the height they ask for
    // and it can be checked.
    box->addStretch(1);

    host.resize(616, 400);
    host.show();
    ControlsTest::settle();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 300, 80));
    EXPECT_EQ(right->geometry(), QRect(316, 0, 300, 40));
    // Side by side the height is that of the taller block, and the shorter one keeps its own 40
    // instead of being stretched to match.
    EXPECT_EQ(columns->height(), 80);

    host.resize(615, 400);
    ControlsTest::settle();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 615, 80));
    // One pixel below the threshold the second block goes under the first after the same gap of
    // 16: 80 + 16 = 96, and 96 + 40 = 136 in total.
    EXPECT_EQ(right->geometry(), QRect(0, 96, 615, 40));
    EXPECT_EQ(columns->height(), 136);

    host.resize(932, 400); // three columns: the blocks take the first two thirds
    ControlsTest::settle();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 300, 80));
    EXPECT_EQ(right->geometry(), QRect(316, 0, 300, 40));

    host.setLayoutDirection(Qt::RightToLeft);
    ControlsTest::settle();
    // The empty third column is mirrored too: the first block starts at 932 - 300 = 632, the
    // second at 632 - 16 - 300 = 316, and the left third stays free.
    EXPECT_EQ(left->geometry(), QRect(632, 0, 300, 80));
    EXPECT_EQ(right->geometry(), QRect(316, 0, 300, 40));
}

TEST(ColumnsWidget, FollowsThePageZoom) {
    PageChrome chrome(Module::duration);
    auto* left = new Block(50, 80);
    auto* right = new Block(50, 40);
    chrome.contentLayout()->addWidget(new Columns(300, left, right));
    chrome.resize(1240 * 2, 600); // zoom 2: laid out 1240 wide
    chrome.show();
    ControlsTest::settle();
    // The expectations below hold only at this zoom, so the test stops here if the page chose
    // another.
    ASSERT_DOUBLE_EQ(chrome.zoom(), 2.0);
    // 1240 - 2 × 22 padding = 1196 points: three columns of (1196 - 32) / 3 points, drawn twice as wide.
    EXPECT_NEAR(left->width(), (1196.0 - 32) / 3 * 2, 3);
    // The distance is taken without its sign, so it holds whichever side the first block is on.
    // The tolerance of 3 leaves room for rounding to whole pixels at each level of the layout.
    EXPECT_NEAR(std::abs(right->x() - left->x()), ((1196.0 - 32) / 3 + 16) * 2, 3);
}

class PillTabsTest : public testing::Test {
protected:
    // Declared before the tabs because members are built in order and the tabs take its address as
    // parent. The host also deletes them.
    QWidget host;
    PillTabs* tabs = new PillTabs(
        {{QStringLiteral("units"), QStringLiteral("Units"), QStringLiteral("ruler.fill")},
         {QStringLiteral("currency"), QStringLiteral("Currency"), QStringLiteral("banknote.fill")},
         {QStringLiteral("none"), QStringLiteral("Plain"), QString()}},
        Theme::accent(), &host);
    // Values from the activated signal in the order they came, so a test can tell a value written
    // by a click from one set by code.
    std::vector<QVariant> written;

    void SetUp() override {
        QObject::connect(tabs, &PillTabs::activated, [this](const QVariant& v) { written.push_back(v); });
        host.resize(600, 100);
        // The tabs are in no layout, so they keep the size given here until a test resizes them.
        tabs->resize(600, 60);
        host.show();
        ControlsTest::settle();
    }
};

TEST_F(PillTabsTest, ASelectionOfNoOptionShowsNoPillAndAClickSelectsAndWrites) {
    // An unknown value is accepted and simply matches no pill. The check of the written values
    // below also shows that setting the selection from code writes nothing, since only the two
    // clicks are listed.
    tabs->setSelection(QStringLiteral("other"));
    for (Pill* pill : tabs->pills()) {
        EXPECT_FALSE(pill->selected());
    }
    ControlsTest::click(tabs->pills()[1]);
    EXPECT_EQ(tabs->selection(), QVariant(QStringLiteral("currency")));
    EXPECT_TRUE(tabs->pills()[1]->selected());
    EXPECT_FALSE(tabs->pills()[0]->selected());
    ControlsTest::click(tabs->pills()[1]); // already selected: written again
    EXPECT_EQ(written, (std::vector<QVariant>{QStringLiteral("currency"), QStringLiteral("currency")}));
    EXPECT_TRUE(written.size() == 2);
    EXPECT_EQ(tabs->pills()[0]->toolTip(), Loc::t("Units"));
}

TEST_F(PillTabsTest, PillsAreNeverCutAndTheSelectedOneIsFilledWithTheTint) {
    const QFontMetrics metrics(Theme::font(Theme::Font::bodyBold));
    Pill* plain = tabs->pills()[2];
    // The third option has no symbol, so its width comes from the label alone: the text in the
    // bold font plus 28.
    EXPECT_GE(plain->width(), metrics.horizontalAdvance(Loc::t("Plain")) + 28);
    tabs->setSelection(QStringLiteral("units"));
    const QImage image = ControlsTest::render(tabs->pills()[0]);
    // A point near the leading or trailing edge at mid height, before the content begins, shows
    // the fill. The tolerance of 2 allows for small differences in colour from drawing.
    EXPECT_TRUE(ControlsTest::near(image.pixelColor(4, image.height() / 2), Theme::accent(), 2));
    // a narrow strip puts every pill on a line of its own, none narrower than its label
    tabs->resize(40, 200);
    host.resize(40, 300);
    ControlsTest::settle();
    EXPECT_GE(plain->width(), metrics.horizontalAdvance(Loc::t("Plain")) + 28);
    EXPECT_GT(tabs->pills()[1]->y(), tabs->pills()[0]->y());
}

TEST(SwapButtonTest, RunsItsActionAndLinesUpWithCaptionedFields) {
    int swaps = 0;
    // The last argument decides whether the button leaves room above it for a field's caption.
    // Both buttons share one counter, so the total shows that each ran its action.
    SwapButton bare([&] { ++swaps; }, QStringLiteral("Swap"), QStringLiteral("Swap the two units"), false);
    SwapButton aligned([&] { ++swaps; }, QStringLiteral("Swap"), QStringLiteral("Swap the two units"), true);
    bare.show();
    aligned.show();
    ControlsTest::settle();
    EXPECT_EQ(bare.button()->text(), Loc::t("Swap"));
    EXPECT_EQ(bare.button()->toolTip(), Loc::t("Swap the two units"));
    EXPECT_EQ(bare.button()->y(), 0);
    // The caption's height is taken from its font, so the expectation follows the font's metrics.
    // The button then starts 6 below that line.
    const int captionLine = QFontMetrics(Theme::font(Theme::Font::sectionLabel)).height();
    EXPECT_EQ(aligned.button()->y(), captionLine + 6);
    bare.button()->click();
    aligned.button()->click();
    EXPECT_EQ(swaps, 2);
}

TEST(InfoNoteTest, SymbolStandsBesideTheFirstLineOnTheLeadingSide) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* note =
        new InfoNote(QStringLiteral("Temperature scales are shifted as well as stretched, so a reading "
                                    "converts but a difference does not."));
    layout->addWidget(note);
    host.resize(220, 200);
    host.setLayoutDirection(Qt::LeftToRight);
    host.show();
    ControlsTest::settle();
    EXPECT_EQ(note->symbol()->name(), QStringLiteral("lightbulb.fill"));
    EXPECT_EQ(note->text()->font().pixelSize(), 12);
    EXPECT_GT(note->text()->height(), 2 * QFontMetrics(note->text()->font()).height()); // wrapped
    // The symbol has to end within about one line of text. Centring it on the whole wrapped text,
    // more than two lines high, would put it lower.
    EXPECT_LT(note->symbol()->geometry().bottom(), QFontMetrics(note->text()->font()).height() + 2);
    EXPECT_LT(note->symbol()->x(), note->text()->x());
    host.setLayoutDirection(Qt::RightToLeft);
    ControlsTest::settle();
    EXPECT_GT(note->symbol()->x(), note->text()->x());
}

// A tip wraps inside its own box at every width, in either language, with text that mixes the two
// directions (names and letters in Latin within Arabic): no line reaches past the box, where it was cut.
TEST(InfoNoteTest, EveryLineOfATipStaysInsideItsBoxAtEveryWidth) {
    const QStringList tips{
        QStringLiteral(
            "\u201CChange A \u2192 B\u201D measures against A alone and is direction-dependent. "
            "\u201CPercentage difference\u201D measures against the average of the two and reads the "
            "same in either direction \u2014 that is the one to quote when neither number is the "
            "reference."),
        QStringLiteral("Paste tabular text anywhere in a note and it becomes a table on its own \u2014 "
                       "tab-separated straight from a spreadsheet, CSV, semicolons, markdown pipe tables, or "
                       "columns lined up with spaces. Prose is left as prose. The Paste menu can also bring "
                       "text in plain (Ctrl+Alt+Shift+V), tidied up, as a table or as a list. Deleted notes "
                       "wait in the Trash until you empty it."),
    };
    for (const QString& tip : tips) {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* note = new InfoNote(tip);
        layout->addWidget(note);
        host.show();
        // Small steps of 3 move the line breaks through many positions, so that a line filling the
        // box almost to the end comes up at some of the widths.
        for (int width = 240; width <= 760; width += 3) {
            host.resize(width, 400);
            ControlsTest::settle();
            QLabel* text = note->text();
            ASSERT_LE(note->geometry().right(), host.rect().right());
            // The label draws its lines inside itself: a line cut at its end (where wrapped lines stop,
            // the left in Arabic) leaves ink in the label's outermost column there.
            const QImage image = ControlsTest::render(text);
            const int column = text->layoutDirection() == Qt::RightToLeft ? 0 : image.width() - 1;
            bool ink = false;
            for (int y = 0; y < image.height() && !ink; ++y) {
                // Faint alpha up to 40 is let through, as the soft edge of a letter may touch the
                // last column without being cut.
                ink = image.pixelColor(column, y).alpha() > 40;
            }
            EXPECT_FALSE(ink) << "cut at width " << width << ": " << text->text().left(24).toStdString();
        }
    }
}

// The one line that is not a tip (a flash, a warning, the week's summary): the symbol centred beside
// the text whichever is taller, and one colour for both, changed together.
TEST(SymbolLineTest, SymbolIsCentredBesideTheTextAndSharesItsColour) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // The first line leaves the symbol at its default size, the second asks for 30 points, to give
    // two different proportions of symbol and text.
    auto* small = new SymbolLine(QStringLiteral("checkmark.circle.fill"), {.color = Theme::warning()},
                                 QStringLiteral("Copied"));
    auto* tall =
        new SymbolLine(QStringLiteral("bell.fill"), {.points = 30, .spacing = 8}, QStringLiteral("Done"));
    layout->addWidget(small);
    layout->addWidget(tall);
    host.setLayoutDirection(Qt::LeftToRight);
    host.show();
    ControlsTest::settle();
    for (const SymbolLine* line : {small, tall}) {
        const QRect symbol = line->symbol()->geometry();
        const QRect text = line->text()->geometry();
        // One pixel of difference is allowed, because the centres of an even and an odd height
        // can't fall on the same row.
        EXPECT_LE(std::abs(symbol.center().y() - text.center().y()), 1) << line->text()->text().toStdString();
        EXPECT_LT(symbol.right(), text.left());
    }
    EXPECT_EQ(small->symbol()->color(), Theme::warning());
    EXPECT_EQ(small->text()->textFormat(), Qt::PlainText);
    small->setColor(Theme::accent());
    EXPECT_EQ(small->symbol()->color(), Theme::accent());
    // The symbol takes the colour as given, but the text takes a version of it made readable for
    // the light or dark appearance of the label. The two are therefore not compared with each
    // other.
    EXPECT_EQ(small->text()->palette().color(QPalette::WindowText),
              Theme::readableText(Theme::accent(), Theme::isDark(small->text())));
}

// The rows of `image` that hold ink (a pixel not fully clear): the first and the last, or (-1, -1).
std::pair<int, int> inkRows(const QImage& image) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                first = first < 0 ? y : first;
                last = y;
                // One inked pixel settles the row. The outer loop still goes on, so that last ends
                // at the lowest row with ink, even with clear rows between.
                break;
            }
        }
    }
    return {first, last};
}

// A search field draws its whole placeholder: the dots under ي and over ث come from the Arabic family
// and reach past the line of the field's first (Latin) family, where the field cuts what it draws. The
// placeholder's ink in the field is as tall as the same text drawn freely, in light and dark, and the
// box is no taller for it.
TEST(SearchBoxTest, AnArabicPlaceholderKeepsTheDotsAboveAndBelowItsLetters) {
    const QString placeholder = QStringLiteral("ابحث في الملاحظات والجداول");
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Set before the box is made, so the box is built and drawn in the appearance under test.
        ControlsTest::useAppearance(dark);
        PageParts::SearchBox box(placeholder);
        box.setLayoutDirection(Qt::RightToLeft);
        box.resize(420, box.sizeHint().height());
        box.show();
        ControlsTest::settle();
        QLineEdit* field = box.field();
        // Four lines high with the baseline two lines down, so marks above and below the letters
        // have room and the measured ink is not cut by the image itself.
        QImage free(QSize(600, field->fontMetrics().height() * 4), QImage::Format_ARGB32);
        free.fill(Qt::transparent);
        {
            QPainter painter(&free);
            painter.setFont(field->font());
            painter.setPen(Qt::black);
            painter.drawText(QPointF(10, field->fontMetrics().height() * 2), placeholder);
        }
        const auto [freeTop, freeBottom] = inkRows(free);
        PageTest::keep(ControlsTest::render(&box),
                       dark ? QStringLiteral("search-box-dark") : QStringLiteral("search-box-light"));
        const auto [top, bottom] = inkRows(ControlsTest::render(field));
        ASSERT_GE(top, 0) << "the placeholder is not drawn";
        // The heights are compared, not the rows, since the baseline sits at a different place in
        // the field than in the free image.
        EXPECT_EQ(bottom - top, freeBottom - freeTop) << "the field cuts the placeholder's marks";
        // A clear row at the top and at the bottom shows that the ink ends by itself and not at
        // the edge of the field.
        EXPECT_GT(top, 0);
        EXPECT_LT(bottom, field->height() - 1);
        EXPECT_EQ(box.sizeHint().height(), Zoom::scaled(36, 1.0));
    }
    // The appearance is not tied to the box, so it is set back to light for whatever runs next.
    ControlsTest::useAppearance(false);
}

} // namespace
