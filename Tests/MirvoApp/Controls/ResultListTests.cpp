/*
 * Drives a result list in a real window and checks its row layout, copying, short-lived copy marks
 * and saving to history against an SQLite file in a temporary folder. One manual scheduler is
 * shared by the model and the list, so the copy mark, the save message and the automatic save all
 * run on simulated time that a test moves with advance. The usual order is make, setRows, show:
 * the appearance itself starts the wait for an automatic save, so time is counted from there.
 * Expected texts go through Loc::t where the list shows or copies a translation, and stay English
 * where it copies or stores plain text.
 */
#include "ControlsTestSupport.h"
#include "Support/ExecuteSql.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Store/Store.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Weight = ResultRow::Weight;
using Tone = ResultRow::Tone;

// The order of the members matters, because each is built from those above it: the folder gives
// the path, the path the store, the store and the scheduler the model. They are destroyed in
// reverse, so the window goes first and takes its child list with it while the model still exists.
class ResultListTest : public testing::Test {
protected:
    // Time stands still until a test calls advance, so a deadline can be checked on both sides
    // without sleeping.
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    QTemporaryDir folder;
    // Each test gets a new folder and so starts with an empty history. The path is kept as a
    // member because one test also runs SQL on the file directly.
    std::filesystem::path path{
        QFile::encodeName(folder.filePath(QStringLiteral("mirvo.sqlite"))).toStdString()};
    std::shared_ptr<Store> store = std::make_shared<Store>(path);
    AppModel model{store, scheduler};
    QColor tint = QColor::fromRgbF(0.05f, 0.52f, 0.45f);
    QWidget window;
    // Owned by the window, not by the fixture; null until make is called.
    ResultList* list = nullptr;

    // Builds the list with neither rows nor a visible window, so a test can set rows or let time
    // pass before the first appearance. Passing std::nullopt as the module gives a list that saves
    // nothing. A second call would leave the first list in the window and point the member at the
    // new one.
    ResultList& make(std::optional<Module> module = Module::loan,
                     const QString& title = QStringLiteral("Loan")) {
        list = new ResultList(model, tint, QStringLiteral("Enter values above to see results."), module,
                              title, &window, scheduler);
        window.resize(600, 500);
        return *list;
    }
    // Kept apart from make because showing is an event under test: it starts the automatic save's
    // wait.
    void show() {
        window.show();
        ControlsTest::settle();
    }
    // One row of each weight, of which only the second has a note and a tone. A different payment
    // changes the rows' text, which counts as a change to save; calling it again with the same
    // payment gives equal rows, which do not.
    static std::vector<ResultRow> loanRows(const std::string& payment = "1,250.50") {
        return {ResultRow("Monthly payment", payment, std::nullopt, Weight::headline),
                ResultRow("Total interest", "5,030.00", std::string("12% of what you pay"), Weight::primary,
                          Tone::down),
                ResultRow("Payments", "60", std::nullopt, Weight::detail)};
    }
    // Reads the entries of every module, newest first: the tests take index 0 as the latest save.
    // It reads from the store rather than the model, so an entry counts only once it is written.
    std::vector<HistoryEntry> entries() { return store->history(std::nullopt, "", 100); }
};

TEST_F(ResultListTest, RowsAreStyledByWeightAndTone) {
    make().setRows(loanRows());
    show();
    const auto views = list->rowViews();
    ASSERT_EQ(views.size(), 3u);
    struct Case {
        int labelSize;
        int valueSize;
        bool labelBold;
    };
    // In the order of loanRows: headline, primary, detail. The label stays at 15 pixels throughout
    // and only the value grows, to 17 and 27; only the headline's label is heavier than normal.
    const Case cases[] = {{15, 27, true}, {15, 17, false}, {15, 15, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(views[i]->labelText()->font().pixelSize(), cases[i].labelSize) << i;
        EXPECT_EQ(views[i]->valueText()->font().pixelSize(), cases[i].valueSize) << i;
        EXPECT_EQ(views[i]->labelText()->font().weight() > QFont::Normal, cases[i].labelBold) << i;
    }
    // neutral headline in the tint, down in Theme::down, each as readable text on the card
    EXPECT_EQ(views[0]->valueText()->palette().color(QPalette::WindowText), Theme::readableText(tint, false));
    // The second row is the one with Tone::down, so its colour comes from the theme and not from
    // the list's tint.
    EXPECT_EQ(views[1]->valueText()->palette().color(QPalette::WindowText),
              Theme::readableText(Theme::down(), false));
    // the note under the label, in the caption font
    ASSERT_NE(views[1]->noteText(), nullptr);
    // The row was given English text and shows the translation, so the same check holds in the
    // Arabic run.
    EXPECT_EQ(views[1]->noteText()->text(), Loc::t("12% of what you pay"));
    EXPECT_EQ(views[1]->noteText()->font().pixelSize(), 12);
    // A row without a note has no label for it at all, so callers must test the pointer before
    // using it.
    EXPECT_EQ(views[0]->noteText(), nullptr);
    // first baselines line up: label top + ascent == value top + ascent, with the ascent of the line
    // as set (an Arabic line takes the Arabic face's)
    const auto ascent = [](const QLabel* label) {
        // The text is laid out for real because the font's own ascent leaves out fallback faces: a
        // line drawn partly in another face can have a different ascent.
        QTextLayout layout(label->text(), label->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough that the whole text falls on this one line, which makes its ascent that of
        // the complete text.
        line.setLineWidth(1e6);
        layout.endLayout();
        return int(std::ceil(line.ascent()));
    };
    for (auto* view : views) {
        const QLabel* label = view->labelText();
        const QLabel* value = view->valueText();
        const int labelBaseline = label->mapTo(view, QPoint()).y() + ascent(label);
        // The value's text starts below its label's top margin, so the margin is part of the way
        // down to the baseline. Without it, a value pushed down by its margin to meet the label
        // would seem too high.
        const int valueBaseline =
            value->mapTo(view, QPoint()).y() + value->contentsMargins().top() + ascent(value);
        // Both ascents were rounded up to whole pixels, which can part two matching baselines by
        // one.
        EXPECT_NEAR(labelBaseline, valueBaseline, 1);
    }
    // The card is headed "Result" in capitals; the list's own title, "Loan", goes to the history
    // entry instead.
    EXPECT_EQ(list->card()->shownTitle(), Loc::t("Result").toUpper());
    EXPECT_TRUE(list->copyAllButton()->isVisible());
    EXPECT_TRUE(list->saveButton()->isVisible());
    EXPECT_FALSE(list->emptyLabel()->isVisible());
    // The placeholder is filled in after the translation, since the text with %@ still in it is
    // the key that is looked up.
    EXPECT_EQ(views[0]->toolTip(),
              Loc::t(QStringLiteral("Click to copy \u201C%@\u201D")).replace("%@", "1,250.50"));
}

TEST_F(ResultListTest, TheLabelTakesTheWidthTheValueDoesNotNeed) {
    // A card of 875: labels and notes stay on one line, values and dates are never wrapped, and the
    // label starts at the page's leading edge in both directions.
    make().setRows({ResultRow("Value plus that percentage", "1,350",
                              std::string("Absolute difference (B − A)"), Weight::primary),
                    ResultRow("Date", "Thursday, 17 December 2026", std::nullopt, Weight::headline),
                    ResultRow("Payments", "60", std::nullopt, Weight::detail)});
    window.resize(875, 500);
    // The fixture puts the list in the window without a layout, so resizing the window alone would
    // leave the list at its old width.
    list->resize(875, 500);
    show();
    const auto oneLine = [](const QLabel* label) {
        // Less than two line spacings of height, after the top margin is taken off, means one
        // line. With a spacing of 20 and a margin of 6, a height of 26 leaves 20 and passes, while
        // 46 leaves 40 and fails.
        return label->height() - label->contentsMargins().top() <
               2 * QFontMetrics(label->font()).lineSpacing();
    };
    // Taken from the list itself, so one test covers both directions: left and right swap roles
    // below.
    const bool rtl = list->layoutDirection() == Qt::RightToLeft;
    for (ResultRowView* view : list->rowViews()) {
        EXPECT_TRUE(oneLine(view->labelText())) << view->labelText()->text().toStdString();
        EXPECT_TRUE(oneLine(view->valueText())) << view->valueText()->text().toStdString();
        if (view->noteText() != nullptr) {
            EXPECT_TRUE(oneLine(view->noteText()));
        }
        const QRect label = view->labelText()->geometry();
        const QRect value = view->valueText()->geometry();
        const QRect mark = view->markRect();
        // label, space, value, mark, from the leading edge to the trailing one
        if (rtl) {
            // QRect::right() is the last column inside the rectangle, so a distance of 14 leaves
            // at least 13 free columns between the two texts.
            EXPECT_GE(label.left(), value.right() + 14);
            EXPECT_GT(value.left(), mark.right());
            // The last column of the row is width() - 1, so this is the gap at the right edge,
            // where a right-to-left row begins.
            EXPECT_LE(view->width() - 1 - label.right(), 1);
        } else {
            EXPECT_LE(label.right() + 14, value.left());
            EXPECT_LT(value.right(), mark.left());
            EXPECT_LE(label.left(), 1);
        }
        // the mark at the trailing edge
        EXPECT_LE(rtl ? mark.left() : view->width() - 1 - mark.right(), 1);
        // the row is as tall as its parts at this width
        EXPECT_GE(view->height(), std::max(label.bottom(), value.bottom()));
    }
    // A narrow card wraps the label before the value.
    window.resize(300, 600);
    // At 300 the first row's texts no longer fit side by side. The value keeps its one line, the
    // label wraps, and the note and the row's height have to follow the taller label.
    list->resize(300, 600);
    ControlsTest::settle();
    const ResultRowView* first = list->rowViews()[0];
    EXPECT_TRUE(oneLine(first->valueText()));
    EXPECT_FALSE(oneLine(first->labelText()));
    EXPECT_GE(first->height(), first->labelText()->geometry().bottom());
    ASSERT_NE(first->noteText(), nullptr);
    // The note is placed under the last line of the wrapped label, not at a fixed offset from the
    // row's top.
    EXPECT_GE(first->noteText()->y(), first->labelText()->geometry().bottom());
    EXPECT_GE(first->height(), first->noteText()->geometry().bottom());
}

TEST_F(ResultListTest, AZoomedRowIsMeasuredAgainWithItsLargerTexts) {
    // A row keeps its texts' widths and its heights for a width between layouts. A zoom changes its
    // fonts: at every width it must then ask for what a row made at that zoom asks for.
    const ResultRow row("Total interest paid over the whole loan", "5,030.00",
                        std::string("12% of what you pay"), Weight::primary);
    const auto shown = [&](QWidget& page, double zoom) {
        // The page is the view's parent and deletes it, so the caller must not.
        auto* view = new ResultRowView(row, tint, &page);
        // Set before the page is shown and before the test asks for a height, so the view made for
        // 2.0 has given no answer at another zoom.
        Zoom::setPageZoom(&page, zoom);
        page.resize(900, 400);
        page.show();
        ControlsTest::settle();
        return view;
    };
    ResultRowView* zoomed = shown(window, 1.0);
    const std::vector<int> widths = {200, 300, 600, 900, 1800};
    std::vector<int> before;
    for (int width : widths) {
        // Asking at zoom 1.0 first gives the row something to keep; without these calls an
        // outdated height could not show up after the zoom.
        before.push_back(zoomed->heightForWidth(width));
    }
    Zoom::setPageZoom(&window, 2.0);
    ControlsTest::settle();
    // A page of its own, because the zoom is set for a page and the first one already carries the
    // row under test.
    QWidget other;
    const ResultRowView* fresh = shown(other, 2.0);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        EXPECT_EQ(zoomed->heightForWidth(widths[i]), fresh->heightForWidth(widths[i])) << widths[i];
        // The equality above would also hold if neither row reacted to the zoom, so the heights
        // must have grown as well.
        EXPECT_GT(zoomed->heightForWidth(widths[i]), before[i]) << widths[i];
    }
}

TEST_F(ResultListTest, AValueBecomesSelectableUnderTheMouseWithoutMovingOrChanging) {
    // The values are made plain and become selectable when the mouse comes over them: the row must look
    // and measure the same after, and a drag must then select the value instead of copying it.
    make().setRows({ResultRow("Monthly payment", "1,250.50", std::nullopt, Weight::headline),
                    ResultRow("Date", "Thursday, 17 December 2026", std::string("a note"), Weight::primary),
                    ResultRow("Words", "one million two hundred and fifty thousand five hundred and fifty",
                              std::nullopt, Weight::detail)});
    window.resize(420, 700);
    list->resize(420, 700);
    show();
    for (ResultRowView* view : list->rowViews()) {
        QLabel* value = view->valueText();
        // Picture, position and height are taken before the mouse arrives; all three are compared
        // after the value has become selectable.
        const QImage before = view->grab().toImage();
        const QRect place = value->geometry();
        const int height = view->heightForWidth(view->width());
        // The event is sent straight to the value, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(2, 2), value->mapToGlobal(QPointF(2, 2)),
                          value->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(value, &enter);
        ControlsTest::settle();
        EXPECT_TRUE(value->textInteractionFlags() & Qt::TextSelectableByMouse) << value->text().toStdString();
        EXPECT_EQ(value->geometry(), place) << value->text().toStdString();
        // Turning on selection can change how a QLabel handles its text inside, so the height the
        // row asks for is measured again and not just read from its geometry.
        EXPECT_EQ(view->heightForWidth(view->width()), height) << value->text().toStdString();
        EXPECT_EQ(view->grab().toImage(), before) << value->text().toStdString();
    }
    // A drag over a value that the mouse reached only with the press selects it, and copies nothing.
    list->setRows(loanRows());
    // Setting rows again gives values that no enter event has reached. The press alone must then
    // make the text selectable in time for the drag that follows.
    ControlsTest::settle();
    QLabel* value = list->rowViews()[1]->valueText();
    const QRect inner = value->contentsRect();
    // One pixel inside the text area at both ends and halfway down, so the drag runs along the
    // value's line and not through its margins.
    const QPointF from(inner.left() + 1, inner.center().y());
    const QPointF to(inner.right() - 1, inner.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, from, value->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(value, &press);
    // A move has no button of its own: the first button argument is NoButton, and the held left
    // button is in the second. Without the held button it would be a hover and select nothing.
    QMouseEvent move(QEvent::MouseMove, to, value->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(value, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, value->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(value, &release);
    EXPECT_TRUE(value->hasSelectedText());
    // The release ends a selection and is not taken for a click, so no row counts as copied.
    EXPECT_FALSE(list->copiedRow().has_value());
}

TEST_F(ResultListTest, CopyingAllKeepsTheButtonsWhereTheyAre) {
    make().setRows(loanRows());
    show();
    const QRect copy = list->copyAllButton()->geometry();
    const QRect save = list->saveButton()->geometry();
    list->copyAll();
    ControlsTest::settle();
    // Makes sure the copied state is on, in which the button reads "Copied" instead of "Copy all
    // results". Otherwise the positions could match just because nothing had changed.
    ASSERT_EQ(list->copiedRow(), QString::fromLatin1(ResultList::allMarker));
    EXPECT_EQ(list->copyAllButton()->geometry(), copy);
    EXPECT_EQ(list->saveButton()->geometry(), save);
}

TEST_F(ResultListTest, AnEmptyListShowsOnlyItsEmptyTextAndSavesNothing) {
    make();
    show();
    EXPECT_TRUE(list->emptyLabel()->isVisible());
    EXPECT_EQ(list->emptyLabel()->text(), Loc::t("Enter values above to see results."));
    EXPECT_FALSE(list->copyAllButton()->isVisible());
    EXPECT_FALSE(list->saveButton()->isVisible());
    // Recorded on the model for another module, past the list. It raises the model's save message,
    // which a list without rows must not show.
    model.record(Module::percent, QStringLiteral("x"), loanRows()); // a save message elsewhere
    ControlsTest::settle();
    EXPECT_FALSE(list->saveMessage()->isVisible());
    // Twice the 1.5 seconds an automatic save waits, so a save started by the empty list's
    // appearance would have been written by now.
    scheduler->advance(3);
    EXPECT_EQ(entries().size(), 1u); // only the record above
}

TEST_F(ResultListTest, AClickOnARowCopiesOnlyItsShownValue) {
    make().setRows(loanRows());
    show();
    ControlsTest::click(list->rowViews()[1]);
    // The copied text is the translated value alone, without the label or the note.
    EXPECT_EQ(ControlsTest::clipboardText(), Loc::t("5,030.00"));
    EXPECT_EQ(ControlsTest::clipboardFormats(), QStringList{QStringLiteral("text/plain")});
    // The copied row is known by its English label, not by its index or its translation.
    EXPECT_EQ(list->copiedRow(), QStringLiteral("Total interest"));
    // the label, its note and the mark are the row's to click, show a tip over and point at
    const ResultRowView* noted = list->rowViews()[1];
    for (const QLabel* part : {noted->labelText(), noted->noteText()}) {
        // QWidget::childAt passes over children that are transparent to the mouse. Null at a
        // part's centre therefore means that clicks and tips there reach the row itself.
        EXPECT_EQ(noted->childAt(part->geometry().center()), nullptr) << part->objectName().toStdString();
    }
    // a click on the value itself (selectable text) copies too
    ControlsTest::click(list->rowViews()[0]->valueText());
    EXPECT_EQ(ControlsTest::clipboardText(), Loc::t("1,250.50"));
    EXPECT_EQ(list->copiedRow(), QStringLiteral("Monthly payment"));
}

TEST_F(ResultListTest, CopyAllCopiesTheRowsEnglishPlainTextWithNotes) {
    make().setRows(loanRows());
    show();
    ControlsTest::click(list->copyAllButton());
    // Each row is "label: value", with the note after two spaces in brackets, and no line break
    // follows the last row. The text stays English in either language.
    EXPECT_EQ(ControlsTest::clipboardText(),
              QStringLiteral("Monthly payment: 1,250.50\n"
                             "Total interest: 5,030.00  (12% of what you pay)\n"
                             "Payments: 60"));
    EXPECT_EQ(list->copiedRow(), QString::fromLatin1(ResultList::allMarker));
    EXPECT_EQ(list->copyAllButton()->text(), Loc::t("Copied"));
    // The button's label goes back after the same half second as a row's mark.
    scheduler->advance(0.5);
    EXPECT_EQ(list->copyAllButton()->text(), Loc::t("Copy all results"));
}

TEST_F(ResultListTest, TheMarkClearsHalfASecondAfterTheLatestCopy) {
    make().setRows(loanRows());
    show();
    auto rows = list->rowViews();
    ControlsTest::click(rows[0]);
    EXPECT_TRUE(rows[0]->marked());
    EXPECT_EQ(rows[0]->markName(), QStringLiteral("checkmark"));
    scheduler->advance(0.3);
    ControlsTest::click(rows[0]); // again, 0.3 s later
    scheduler->advance(0.4);      // 0.7 s after the first click
    EXPECT_TRUE(rows[0]->marked());
    scheduler->advance(0.1); // 0.5 s after the second
    EXPECT_FALSE(rows[0]->marked());
    EXPECT_EQ(rows[0]->markName(), QStringLiteral("doc.on.doc"));

    // A row, then within 0.5 s "Copy all": the row's mark goes at once and its old reset does not
    // clear the new mark.
    ControlsTest::click(rows[1]);
    scheduler->advance(0.3);
    ControlsTest::click(list->copyAllButton());
    // There is one copied row at a time, so copying everything replaces the row's mark without
    // waiting for its timer.
    EXPECT_FALSE(rows[1]->marked());
    EXPECT_EQ(list->copyAllButton()->text(), Loc::t("Copied"));
    scheduler->advance(0.3); // past the row's old reset
    EXPECT_EQ(list->copyAllButton()->text(), Loc::t("Copied"));
    // 0.3 + 0.2 is half a second after "Copy all", so its own reset runs now.
    scheduler->advance(0.2);
    EXPECT_EQ(list->copiedRow(), std::nullopt);
}

TEST_F(ResultListTest, RowsOfOneLabelAreMarkedTogether) {
    make().setRows({ResultRow("Total", "1"), ResultRow("Total", "2"), ResultRow("Other", "3")});
    show();
    // The mark goes by the label, so both "Total" rows light up although only the clicked one's
    // value, 2, is copied.
    ControlsTest::click(list->rowViews()[1]);
    EXPECT_EQ(ControlsTest::clipboardText(), QStringLiteral("2"));
    EXPECT_TRUE(list->rowViews()[0]->marked());
    EXPECT_TRUE(list->rowViews()[1]->marked());
    EXPECT_FALSE(list->rowViews()[2]->marked());
}

TEST_F(ResultListTest, AutoSaveOnEveryAppearanceAndOnAChangeOfTheRowsTextOnly) {
    make().setRows(loanRows());
    show(); // t = 0: appearance
    scheduler->advance(1.0);
    // At 1.0 s the first save is still waiting. Had the title restarted the wait, nothing would be
    // written before 2.5 s. The entry also keeps the title "Loan" that was current when the wait
    // began.
    list->setTitle(QStringLiteral("Loan of 60,000")); // the title alone starts nothing
    scheduler->advance(0.6);                          // t = 1.6: the save from t = 0 is written
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].title, "Loan");
    EXPECT_EQ(entries()[0].module, "loan");
    // The summary is the headline row's text; the other rows are not in it.
    EXPECT_EQ(entries()[0].summary, "Monthly payment: 1,250.50");

    list->setRows(loanRows()); // the same rows: no change
    list->setRows(loanRows("1,300.00"));
    // The wait runs from the changed rows: 1.4 s is just short of 1.5, and the next 0.1 completes
    // it.
    scheduler->advance(1.4);
    EXPECT_EQ(entries().size(), 1u);
    scheduler->advance(0.1);
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0].title, "Loan of 60,000"); // the title travels with the change
    EXPECT_EQ(entries()[0].summary, "Monthly payment: 1,300.00");

    // Hidden and shown again: the call is made again (it restarts the model's wait), and the model
    // skips the text it already saved.
    list->setRows(loanRows("1,400.00"));
    // The wait that began with the change would end 0.5 s from here; showing the window again
    // starts a full 1.5 s anew.
    scheduler->advance(1.0);
    window.hide();
    window.show();
    ControlsTest::settle();
    scheduler->advance(1.0); // 2.0 s after the change, 1.0 after the appearance
    EXPECT_EQ(entries().size(), 2u);
    scheduler->advance(0.5);
    EXPECT_EQ(entries().size(), 3u);
    window.hide();
    window.show();
    ControlsTest::settle();
    scheduler->advance(2);
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(ResultListTest, ChangesWhileHiddenWaitForTheAppearance) {
    make().setRows(loanRows());
    // More than three full waits pass while the window has not been shown, and nothing is written.
    // The rows are kept, though, and the appearance below starts their save.
    scheduler->advance(5);
    EXPECT_TRUE(entries().empty());
    show();
    scheduler->advance(1.5);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(ResultListTest, WithoutAModuleThereIsNoSavingButCopyingWorks) {
    make(std::nullopt).setRows(loanRows());
    show();
    // The button stays hidden although there are rows, since an entry needs a module to belong to.
    EXPECT_FALSE(list->saveButton()->isVisible());
    list->setRows(loanRows("9.00"));
    scheduler->advance(3);
    EXPECT_TRUE(entries().empty());
    ControlsTest::click(list->rowViews()[0]);
    EXPECT_EQ(ControlsTest::clipboardText(), Loc::t("9.00"));
}

TEST_F(ResultListTest, SaveToHistoryWritesAtOnceAndEveryListShowsTheMessage) {
    // With automatic saving off, the single entry below can only come from the button.
    model.setAutoSaveHistory(false);
    make().setRows(loanRows());
    // A second list on the same model, for another module. The save message is the model's, so
    // this list shows it too although its own button was not pressed. The window owns it.
    auto* other = new ResultList(model, Theme::accent(), QStringLiteral("Nothing yet"), Module::percent,
                                 QStringLiteral("Other"), &window, scheduler);
    other->setRows({ResultRow("Result", "1")});
    // Moved away from the top left corner, where both lists would otherwise start on top of each
    // other.
    other->move(0, 300);
    show();
    EXPECT_FALSE(list->saveMessage()->isVisible());
    ControlsTest::click(list->saveButton());
    // No time has been advanced since the click, so the button does not go through the automatic
    // save's wait.
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].detail, ResultRow::plainText(loanRows()));
    ControlsTest::settle();
    EXPECT_TRUE(list->saveMessage()->isVisible());
    EXPECT_TRUE(other->saveMessage()->isVisible());
    EXPECT_EQ(list->saveMessage()->findChild<QLabel*>()->text(), Loc::t("Saved to history"));
    scheduler->advance(2);
    EXPECT_FALSE(list->saveMessage()->isVisible());
    // automatic saving off: the list's calls change nothing
    list->setRows(loanRows("2.00"));
    scheduler->advance(3);
    EXPECT_EQ(entries().size(), 1u);
}

// A save the store refused says so with the warning, never with the tick of a save it took.
TEST_F(ResultListTest, ARefusedSaveShowsTheWarningNotTheTick) {
    model.setAutoSaveHistory(false);
    make().setRows(loanRows());
    show();
    auto* message = qobject_cast<SymbolLine*>(list->saveMessage());
    ASSERT_NE(message, nullptr);
    // The cases build on each other: the first puts the trigger in the file and the second takes
    // it out again, so their order is fixed. The entry count is the history's total after the
    // click, 0 while refused and then 1.
    const struct {
        const char* name;
        const char* statement;
        std::size_t entries;
        const char* text;
        const char* symbol;
        QColor color;
    } cases[] = {
        {"refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON history BEGIN SELECT RAISE(ABORT, 'refused'); END;", 0,
         "Could not save to history", "exclamationmark.triangle.fill", Theme::warning()},
        {"taken again", "DROP TRIGGER refuse;", 1, "Saved to history", "checkmark.circle.fill", tint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger makes SQLite abort each insert into the history while reading still works,
        // so the store fails to write yet can be asked how many entries it has.
        MirvoTest::executeSql(path, c.statement);
        ControlsTest::click(list->saveButton());
        EXPECT_EQ(entries().size(), c.entries);
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text()->text(), Loc::t(QString::fromUtf8(c.text)));
        EXPECT_EQ(message->symbol()->name(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(message->symbol()->color(), c.color);
        // Lets the message run out, so the next case's visible message must come from its own
        // click.
        scheduler->advance(AppModel::saveMessageDuration);
        EXPECT_FALSE(message->isVisible());
    }
}

TEST_F(ResultListTest, ArabicCopiesTheTranslatedValueAndTheEnglishPlainText) {
    if (!Loc::arabic()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    make().setRows({ResultRow("Payments", "60 payments"), ResultRow("Result", "PASS")});
    show();
    ControlsTest::click(list->rowViews()[1]);
    EXPECT_EQ(ControlsTest::clipboardText(), Loc::t("PASS"));
    // Equality with Loc::t alone would also pass if the word had no translation; this shows that
    // the copied text really differs from the English.
    EXPECT_NE(ControlsTest::clipboardText(), QStringLiteral("PASS"));
    ControlsTest::click(list->copyAllButton());
    EXPECT_EQ(ControlsTest::clipboardText(), QStringLiteral("Payments: 60 payments\nResult: PASS"));
}

} // namespace
