/*
 * Checks what copying puts on the clipboard and how long the "copied" mark stays afterwards. The
 * clipboard tests first copy something of another kind, or compare the full list of formats, so
 * that leftovers would show. The mark and chip tests run on a ManualScheduler, where time moves
 * only through advance, so the half-second reset is tested without waiting. A chip joins both
 * halves: a click copies its text and starts its own mark.
 */
#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/CopyMark.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoCore/Dates/DataTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The object belongs to the clipboard and may be gone after the next copy, so fetch it again after
// each one instead of keeping the reference.
const QMimeData& clipboardData() {
    return *QGuiApplication::clipboard()->mimeData();
}

TEST(ClipboardTest, ATableGoesOnAsHtmlTabSeparatedAndPlainText) {
    const DataTable table = DataTable::fromTexts("March", {"Day", "Hours"}, {{"Mon", "8"}, {"Tue", "7.5"}});
    Clipboard::copyText(QStringLiteral("before")); // replaced entirely
    Clipboard::copy(table);
    const QMimeData& data = clipboardData();
    // Comparing lists checks the order too: HTML comes first, plain text last.
    EXPECT_EQ(data.formats(),
              (QStringList{QStringLiteral("text/html"), QStringLiteral("text/tab-separated-values"),
                           QStringLiteral("text/plain")}));
    // The title "March" is not part of this text, and there is no line break after the last row.
    const QString tsv = QStringLiteral("Day\tHours\nMon\t8\nTue\t7.5");
    EXPECT_EQ(QString::fromStdString(table.tsv()), tsv);
    EXPECT_EQ(data.html(), QString::fromStdString(table.html()));
    EXPECT_EQ(QString::fromUtf8(data.data(QStringLiteral("text/tab-separated-values"))), tsv);
    // the plain flavour is the tab-separated text, not the column-aligned plain text
    EXPECT_EQ(data.text(), tsv);
}

TEST(ClipboardTest, RichTextGoesOnAsHtmlAndItsPlainTwin) {
    Clipboard::copyRich(QStringLiteral("<b>Hi</b> \u0645\u0631\u062D\u0628\u0627"),
                        QStringLiteral("Hi \u0645\u0631\u062D\u0628\u0627"));
    const QMimeData& data = clipboardData();
    EXPECT_EQ(data.formats(), (QStringList{QStringLiteral("text/html"), QStringLiteral("text/plain")}));
    EXPECT_EQ(data.html(), QStringLiteral("<b>Hi</b> \u0645\u0631\u062D\u0628\u0627"));
    EXPECT_EQ(data.text(), QStringLiteral("Hi \u0645\u0631\u062D\u0628\u0627"));
}

TEST(ClipboardTest, TextGoesOnAsOnePlainString) {
    // Puts an HTML flavour on first: if copyText only added to the clipboard, text/html would
    // still be listed below.
    Clipboard::copyRich(QStringLiteral("<i>old</i>"), QStringLiteral("old"));
    Clipboard::copyText(QStringLiteral("1,250.50"));
    EXPECT_EQ(clipboardData().formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(clipboardData().text(), QStringLiteral("1,250.50"));
}

// Times from the start: "a" is marked at 0 and due to clear at 0.5, "b" is marked at 0.3 and due
// at 0.8. At 0.6 the reset for "a" has passed without touching "b"; at 0.8 "b" clears. That makes
// three changes, two marks and one clearing, as the outdated reset announces nothing.
TEST(CopyMarkTest, AResetClearsOnlyTheMarkItWasStartedFor) {
    auto scheduler = std::make_shared<ManualScheduler>();
    CopyMark mark(scheduler);
    int changes = 0;
    QObject::connect(&mark, &CopyMark::changed, [&] { ++changes; });
    mark.flash(QStringLiteral("a"));
    scheduler->advance(0.3);
    mark.flash(QStringLiteral("b"));
    EXPECT_TRUE(mark.shows(QStringLiteral("b")));
    EXPECT_FALSE(mark.shows(QStringLiteral("a")));
    scheduler->advance(0.3); // a's reset time has passed
    EXPECT_TRUE(mark.shows(QStringLiteral("b")));
    scheduler->advance(0.2);
    EXPECT_EQ(mark.current(), std::nullopt);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

// Two chips in one window, driven by one scheduler. The order of the members matters: the
// scheduler and the window have to exist before the chips that receive them, and the window, as
// their parent, deletes the chips.
class CopyChipTest : public testing::Test {
protected:
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    QWidget window;
    CopyChip* first = new CopyChip(QStringLiteral("3.28084 ft"), Theme::accent(), &window, scheduler);
    CopyChip* second = new CopyChip(QStringLiteral("\u0661\u0662 \u0631\u0628\u064A\u0639"), Theme::up(),
                                    &window, scheduler);

    void SetUp() override {
        // Without the move both chips would lie at the window's top left corner, one over the
        // other.
        second->move(0, 40);
        window.show();
        ControlsTest::settle();
    }
};

// Clicks at 0 and 0.3: at 0.7 the first click's half second is long over but the mark still shows,
// and it goes at 0.8, half a second after the second click.
TEST_F(CopyChipTest, AClickCopiesTheTextAsShownAndMarksUntilHalfASecondAfterTheLatestClick) {
    ControlsTest::click(second);
    EXPECT_EQ(ControlsTest::clipboardText(), QStringLiteral("\u0661\u0662 \u0631\u0628\u064A\u0639"));
    EXPECT_EQ(ControlsTest::clipboardFormats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_TRUE(second->copied());
    scheduler->advance(0.3);
    ControlsTest::click(second);
    scheduler->advance(0.4);
    EXPECT_TRUE(second->copied());
    scheduler->advance(0.1);
    EXPECT_FALSE(second->copied());
}

// The first chip is clicked at 0 and the second at 0.2, so their marks end at 0.5 and 0.7. The
// clipboard is shared, though, and holds the text of the later click.
TEST_F(CopyChipTest, EachChipKeepsItsOwnMark) {
    ControlsTest::click(first);
    scheduler->advance(0.2);
    ControlsTest::click(second);
    EXPECT_TRUE(first->copied()); // not cleared early by the other chip
    EXPECT_EQ(ControlsTest::clipboardText(), second->chipText());
    scheduler->advance(0.3);
    EXPECT_FALSE(first->copied());
    EXPECT_TRUE(second->copied());
    scheduler->advance(0.2);
    EXPECT_FALSE(second->copied());
}

TEST_F(CopyChipTest, TooltipAndCapsuleFill) {
    EXPECT_EQ(first->toolTip(), Localizer::fill(Loc::t(QStringLiteral("Click to copy \u201C%@\u201D")),
                                                {QStringLiteral("3.28084 ft")}));
    // The capsule: the tint at 12 %, at 24 % while copied (sampled at the left end, off the text).
    const QPoint probe(3, first->height() / 2);
    // The image starts out transparent, so the alpha read here is that of the tint alone. Alpha is
    // stored in 8 bits, 0.12 becoming 31/255 or about 0.122, hence the small tolerance.
    EXPECT_NEAR(ControlsTest::render(first).pixelColor(probe).alphaF(), 0.12, 0.01);
    ControlsTest::click(first);
    // No time is advanced after the click, so the mark is still on when the chip is drawn again.
    EXPECT_NEAR(ControlsTest::render(first).pixelColor(probe).alphaF(), 0.24, 0.01);
}

} // namespace
