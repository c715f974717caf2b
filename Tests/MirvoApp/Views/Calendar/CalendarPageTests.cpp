#include "CalendarTestSupport.h"

#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Views/Calendar/CalendarKeys.h"
#include "MirvoApp/Views/Calendar/CalendarView.h"
#include "MirvoApp/Views/Calendar/DayTile.h"
#include "MirvoApp/Views/Calendar/MiniMonthCard.h"
#include "MirvoApp/Views/Calendar/MiniMonthGrid.h"
#include "MirvoApp/Views/Calendar/MonthGrid.h"
#include "MirvoApp/Views/Calendar/SummaryRow.h"
#include "MirvoApp/Views/Calendar/WeekGrid.h"
#include "MirvoApp/Views/Calendar/YearView.h"
#include "MirvoCore/Store/Store.h"
#include "Support/DrawnText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHash>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using PageTest::click;
using PageTest::settle;

QStringList clipboardFormats() {
    return QApplication::clipboard()->mimeData()->formats();
}

QStringList visibleEntries(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible()) {
            entries.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        }
    }
    return entries;
}

TEST(TodayBadge, HoldsTwoDigitsWithRoomToSpareAtEverySize) {
    // The corners of the digits' box stay two points inside today's circle: in the month's tiles, the
    // week's tall tiles and the year's mini months, at the plain and an enlarged zoom.
    for (const double zoom : {1.0, 1.5}) {
        const std::vector<std::pair<QFont, double>> badges = {
            {DayTile::numberFont(false, true, zoom), DayTile::numberSide(false, zoom)},
            {DayTile::numberFont(true, true, zoom), DayTile::numberSide(true, zoom)},
            {MiniMonthGrid::dayFont(true, zoom), MiniMonthGrid::todaySide(zoom)},
        };
        for (const auto& [font, side] : badges) {
            const QFontMetricsF metrics(font);
            const double corner =
                std::hypot(metrics.horizontalAdvance(QStringLiteral("28")) / 2, metrics.capHeight() / 2);
            EXPECT_GE(side / 2 - corner, 2 * zoom) << font.pixelSize() << " at zoom " << zoom;
        }
    }
}

class CalendarPage : public CalendarTest::CalendarFixture {
protected:
    std::unique_ptr<CalendarView> view;

    CalendarView& open(int year, int month, int dayOfMonth) {
        // The events and holidays these tests write are the user's, kept as written.
        AppTest::allowUserText({QStringLiteral("Dentist Workshop Team offsite Spring holiday Founding day")});
        PageContext made = context();
        made.scheduler = schedulerAt(year, month, dayOfMonth);
        view = std::make_unique<CalendarView>(made);
        view->resize(1000, 800);
        view->show();
        settle();
        return *view;
    }

    DayTile* tile(const std::string& dayKey) const {
        for (DayTile* each : view->findChildren<DayTile*>()) {
            if (each->isVisibleTo(view.get()) && each->tile().cell.key == dayKey) {
                return each;
            }
        }
        return nullptr;
    }

    static void clickWith(QWidget* widget, Qt::KeyboardModifiers modifiers, QPoint at = {-1, -1}) {
        const QPointF local = at.x() < 0 ? QPointF(widget->rect().center()) : QPointF(at);
        const QPointF global = widget->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            modifiers);
        QCoreApplication::sendEvent(widget, &release);
        settle();
    }

    /// A key press as the window system delivers it: to the widget with the focus, else the window.
    static void press(QWidget* to, int key, const QString& text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(to, &up);
        settle();
    }

    void TearDown() override {
        view.reset();
        CalendarFixture::TearDown();
    }
};

/// Counts the paint events each widget under a window gets while it lives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int painted(const QWidget* widget) const { return counts_.value(widget); }
    /// The widgets painted more than once, by class and name, with their counts.
    std::string paintedAgain() const {
        QStringList names;
        for (auto it = counts_.cbegin(); it != counts_.cend(); ++it) {
            if (it.value() > 1) {
                names.append(QString::fromLatin1(it.key()->metaObject()->className()) + u'#' +
                             it.key()->objectName() + u' ' + QString::number(it.value()));
            }
        }
        return names.join(u", ").toStdString();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !AppTest::watchIsDrawing()) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == window_) {
                ++counts_[widget];
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QHash<const QWidget*, int> counts_;
};

// A step to a month of more or fewer weeks moves everything under the grid and takes or frees the
// scroll bar; the page is still painted once per step, as it ends up, never half laid out first.
TEST_F(CalendarPage, AMonthStepPaintsThePageOnceAsItEndsUp) {
    // February and April 2026 take five weeks, March six.
    CalendarView& page = open(2026, 2, 10);
    auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("pageScroll"));
    ASSERT_NE(scroll, nullptr);
    // As tall as five weeks need: six need the scroll bar.
    page.resize(1000, scroll->widget()->heightForWidth(1000));
    settle();
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible());
    struct Step {
        int by;
        const char* month;
        qsizetype weeks;
        bool scrolls;
    };
    const Step steps[] = {
        {1, "2026-03", 6, true},
        {1, "2026-04", 5, false},
        {-1, "2026-03", 6, true},
        {-1, "2026-02", 5, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.month);
        PaintCounter counter(&page);
        page.model().step(step.by);
        settle();
        EXPECT_EQ(key(page.model().anchor()).substr(0, 7), step.month);
        EXPECT_EQ(page.monthView()->weekNumbers().size(), step.weeks);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), step.scrolls);
        EXPECT_EQ(counter.painted(&page), 1);
        EXPECT_EQ(counter.paintedAgain(), "");
    }
}

TEST_F(CalendarPage, KeysStepTheCalendarButNeverWithControlOrInsideTheEventField) {
    CalendarView& page = open(2027, 6, 15);
    CalendarPageModel& calendar = page.model();
    EXPECT_TRUE(page.keys().installed());

    press(&page, Qt::Key_Right, QString(), Qt::ShiftModifier);
    EXPECT_EQ(key(calendar.anchor()), "2027-07-15");
    press(&page, Qt::Key_1, QStringLiteral("1"), Qt::ControlModifier);
    press(&page, Qt::Key_Left, QString(), Qt::AltModifier);
    EXPECT_EQ(calendar.scope(), CalendarScope::month);
    EXPECT_EQ(key(calendar.anchor()), "2027-07-15");
    press(&page, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(calendar.scope(), CalendarScope::week);
    EXPECT_TRUE(page.weekView()->isVisible());
    EXPECT_EQ(page.tabs()->selection(), QVariant(QStringLiteral("week")));

    // Typing into the event field stays there.
    clickWith(tile("2027-07-14"), Qt::NoModifier);
    ASSERT_TRUE(page.markedCard()->isVisible());
    QApplication::setActiveWindow(&page);
    page.eventField()->setFocus();
    settle();
    const std::string anchorBefore = key(calendar.anchor());
    for (const auto& [code, text] :
         {std::pair{int(Qt::Key_T), QStringLiteral("t")}, std::pair{int(Qt::Key_3), QStringLiteral("3")}}) {
        press(page.eventField(), code, text);
    }
    press(page.eventField(), Qt::Key_Left, QString());
    EXPECT_EQ(page.eventField()->text(), QStringLiteral("t3"));
    EXPECT_EQ(calendar.inputs().eventText, QStringLiteral("t3"));
    EXPECT_EQ(calendar.scope(), CalendarScope::week);
    EXPECT_EQ(key(calendar.anchor()), anchorBefore);

    // Off screen the keys do nothing; back on screen one filter steps once.
    page.hide();
    EXPECT_FALSE(page.keys().installed());
    press(&page, Qt::Key_Right, QString());
    EXPECT_EQ(key(calendar.anchor()), anchorBefore);
    page.show();
    settle();
    page.eventField()->clearFocus();
    press(&page, Qt::Key_Right, QString());
    EXPECT_EQ(key(calendar.anchor()), "2027-07-22");
}

// From the sidebar by the keyboard alone: Tab reaches the month's days once, on the selected day; the
// arrows move a day and a week with the ring, into the month before past the grid; Space and Enter
// choose; T still goes to today; and off the grid the arrows step months again.
TEST_F(CalendarPage, TheKeyboardReachesTheMonthsDaysFromTheSidebarAndWalksThem) {
    scheduler = schedulerAt(2027, 3, 10);
    PageTest::WindowOnPage window(*this, Module::calendar);
    auto* page = qobject_cast<CalendarView*>(window.page());
    ASSERT_NE(page, nullptr);
    CalendarPageModel& calendar = page->model();
    ASSERT_EQ(calendar.scope(), CalendarScope::month);
    const auto tileOf = [page](const std::string& dayKey) -> QWidget* {
        for (DayTile* each : page->monthView()->tiles()) {
            if (each->tile().cell.key == dayKey) {
                return each;
            }
        }
        return nullptr;
    };
    QWidget* selected = tileOf("2027-03-10");
    ASSERT_NE(selected, nullptr);
    const std::vector<QWidget*> stops = AppTest::tabUntil(selected);
    ASSERT_GE(stops.size(), 2u);
    EXPECT_EQ(stops[1], page->tabs()->pills()[0]) << "the first Tab from the sidebar lands elsewhere";
    // Where the grid stands: after the header, before the selected day's card.
    EXPECT_EQ(stops[stops.size() - 2], page->copyButton());
    EXPECT_EQ(std::count_if(stops.begin(), stops.end(), [](QWidget* w) { return qobject_cast<DayTile*>(w); }),
              1)
        << "Tab walks the days one by one";
    EXPECT_TRUE(Theme::showsFocusRing(selected));

    const Qt::Key forward = AppTest::arabicRun() ? Qt::Key_Left : Qt::Key_Right;
    const QImage plain = AppTest::drawn(tileOf("2027-03-11"));
    EXPECT_EQ(window.press(forward), tileOf("2027-03-11"));
    EXPECT_TRUE(Theme::showsFocusRing(tileOf("2027-03-11")));
    EXPECT_GT(AppTest::differingPixels(plain, AppTest::drawn(tileOf("2027-03-11"))), selected->height());
    EXPECT_EQ(window.press(Qt::Key_Down), tileOf("2027-03-18"));
    // Moving the focus chooses nothing and leaves the month.
    EXPECT_EQ(key(calendar.selected()), "2027-03-10");
    EXPECT_EQ(key(calendar.anchor()), "2027-03-10");
    window.press(Qt::Key_Space);
    EXPECT_EQ(key(calendar.selected()), "2027-03-18");

    // March 2027 begins on a Monday: a week up from the 4th is February's, which the grid of March does
    // not hold, so February comes, with the focus on its 25th.
    window.press(Qt::Key_Up);
    window.press(Qt::Key_Up);
    QWidget* focused = window.press(Qt::Key_Up);
    ASSERT_NE(tileOf("2027-02-25"), nullptr);
    EXPECT_EQ(focused, tileOf("2027-02-25"));
    EXPECT_EQ(key(calendar.anchor()).substr(0, 7), "2027-02");
    window.press(Qt::Key_Enter);
    EXPECT_EQ(key(calendar.selected()), "2027-02-25");

    // The page's own keys still work on a day: T goes to today.
    window.press(Qt::Key_T);
    EXPECT_EQ(key(calendar.anchor()), "2027-03-10");
    EXPECT_EQ(key(calendar.selected()), "2027-03-10");

    // The days are one stop; away from them the arrows step the month as before.
    EXPECT_EQ(window.press(Qt::Key_Backtab), page->copyButton());
    window.press(Qt::Key_Right);
    EXPECT_EQ(key(calendar.anchor()).substr(0, 7), "2027-04");
    EXPECT_NE(qobject_cast<DayTile*>(window.press(Qt::Key_Tab)), nullptr);
}

TEST_F(CalendarPage, EachCopyPutsItsFormatsOnTheClipboardAndShowsCopiedForHalfASecond) {
    CalendarView& page = open(2027, 3, 10);
    CalendarPageModel& calendar = page.model();
    const QStringList entries{Loc::t("Copy as image"), QStringLiteral("—"), Loc::t("Copy as plain text"),
                              Loc::t("Copy as tab-separated")};
    EXPECT_EQ(visibleEntries(*page.copyMenu()), entries);

    click(page.copyButton());
    EXPECT_EQ(clipboardFormats(),
              (QStringList{QStringLiteral("text/html"), QStringLiteral("text/tab-separated-values"),
                           QStringLiteral("text/plain")}));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(calendar.table().tsv()));
    EXPECT_EQ(page.copyButton()->text(), Loc::t("Copied"));
    now->advance(0.3);
    page.copyMenu()->actions()[2]->trigger(); // plain text
    settle();
    EXPECT_EQ(clipboardFormats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(calendar.table().plainText()));
    now->advance(0.4);
    EXPECT_EQ(page.copyButton()->text(), Loc::t("Copied"));
    now->advance(0.11);
    EXPECT_NE(page.copyButton()->text(), Loc::t("Copied"));

    page.copyMenu()->actions()[3]->trigger(); // tab-separated
    EXPECT_EQ(clipboardFormats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(calendar.table().tsv()));

    page.copyMenu()->actions()[0]->trigger(); // image
    QStringList pictures{QStringLiteral("application/pdf"), QStringLiteral("image/png")};
    if (QImageWriter::supportedMimeTypes().contains("image/tiff")) {
        pictures.append(QStringLiteral("image/tiff"));
    }
    QStringList formats = clipboardFormats();
    formats.sort();
    EXPECT_EQ(formats, pictures);

    calendar.setScope(CalendarScope::year);
    settle();
    const QStringList yearEntries =
        entries + QStringList{QStringLiteral("—"), Loc::t("Copy the month-by-month summary")};
    EXPECT_EQ(visibleEntries(*page.copyMenu()), yearEntries);
    page.copyMenu()->actions().back()->trigger();
    EXPECT_EQ(QString::fromUtf8(
                  QApplication::clipboard()->mimeData()->data(QStringLiteral("text/tab-separated-values"))),
              QString::fromStdString(calendar.yearSummaryTable().tsv()));
}

TEST_F(CalendarPage, TilesSelectMarkAndOfferTheirMenu) {
    store->setEvent("2027-03-09", "Dentist");
    model->setHolidays({Holiday("2027-03-13", "Spring")});
    CalendarView& page = open(2027, 3, 10);
    CalendarPageModel& calendar = page.model();
    EXPECT_EQ(page.monthView()->tiles().size(), 35U);
    EXPECT_EQ(page.monthView()->weekNumbers(), (QStringList{"9", "10", "11", "12", "13"}));
    EXPECT_TRUE(tile("2027-03-09")->tile().event.has_value());
    // The marked days' card is made when days are first marked.
    EXPECT_EQ(page.markedCard(), nullptr);

    clickWith(tile("2027-03-02"), Qt::NoModifier);
    clickWith(tile("2027-03-04"), Qt::ShiftModifier);
    clickWith(tile("2027-03-03"), Qt::ControlModifier);
    EXPECT_TRUE(tile("2027-03-02")->tile().marked);
    EXPECT_FALSE(tile("2027-03-03")->tile().marked);
    EXPECT_TRUE(tile("2027-03-03")->tile().selected);
    EXPECT_TRUE(page.markedCard()->isVisible());
    EXPECT_EQ(page.markedSummaryLabel()->text(), calendar.markedSummary());
    EXPECT_EQ(page.selectedDateLabel()->text(), calendar.longDate(day(2027, 3, 3)));
    // Made after the page, the card stands between the grid and the selected day, and the Tab key
    // reaches its fields after the header's copy button and the grid's day (the selected one) and before
    // the selected day's chip.
    QVBoxLayout* column = qobject_cast<QVBoxLayout*>(page.markedCard()->parentWidget()->layout());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->indexOf(page.markedCard()) + 1, column->indexOf(page.selectedCard()));
    std::vector<QWidget*> tabbed;
    for (QWidget* next = page.copyButton()->nextInFocusChain(); next != page.copyButton();
         next = next->nextInFocusChain()) {
        if (page.isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(&page)) {
            tabbed.push_back(next);
        }
    }
    ASSERT_GE(tabbed.size(), 9U);
    EXPECT_EQ(
        std::vector<QWidget*>(tabbed.begin(), tabbed.begin() + 9),
        (std::vector<QWidget*>{tile("2027-03-03"), page.eventField(),
                               page.findChild<QPushButton*>(QStringLiteral("saveEvent")),
                               page.clearEventButton(), page.copyMarkedButton(), page.copyListButton(),
                               page.copyMarkedImageButton(), page.unmarkAllButton(), page.selectedChip()}));

    QMenu menu;
    tile("2027-03-13")->fillMenu(menu);
    const QString longDate = calendar.longDate(day(2027, 3, 13));
    const QStringList entries = visibleEntries(menu);
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[0], calendar.copyDateTitle(longDate));
    EXPECT_EQ(entries[4], shown("Copy 2 marked days as a table", "نسخ اليومين المحدّدين كجدول"));
    menu.actions()[0]->trigger();
    EXPECT_EQ(clipboardFormats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(QApplication::clipboard()->text(), longDate);
    EXPECT_FALSE(calendar.copied()); // copying a date gives no feedback
    // "Copied" moves none of the buttons beside the copy button, nor the header's copy button
    settle();
    const std::vector<QWidget*> copies{page.copyMarkedButton(), page.copyListButton(),
                                       page.copyMarkedImageButton(), page.unmarkAllButton(),
                                       page.copyButton()};
    std::vector<QRect> before;
    for (QWidget* button : copies) {
        before.push_back(button->geometry());
    }
    menu.actions()[4]->trigger();
    EXPECT_EQ(clipboardFormats().first(), QStringLiteral("text/html"));
    EXPECT_TRUE(calendar.copied());
    EXPECT_EQ(page.copyMarkedButton()->text(), Loc::t("Copied"));
    settle();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i]->geometry(), before[i]) << copies[i]->objectName().toStdString();
    }

    click(page.unmarkAllButton());
    EXPECT_FALSE(page.markedCard()->isVisible());
    EXPECT_EQ(store->events().size(), 1U);

    menu.actions().last()->trigger(); // "Show this day"
    settle();
    EXPECT_EQ(calendar.scope(), CalendarScope::day);
    EXPECT_TRUE(page.dayView()->isVisible());
    EXPECT_FALSE(page.selectedCard()->isVisible());
    EXPECT_EQ(page.dayView()->title(), calendar.fullDate(day(2027, 3, 13)));
}

TEST_F(CalendarPage, TheEventFieldSavesWithReturnAndClearDeletes) {
    CalendarView& page = open(2027, 3, 10);
    clickWith(tile("2027-03-15"), Qt::NoModifier);
    clickWith(tile("2027-03-16"), Qt::ShiftModifier);
    page.eventField()->setText(QStringLiteral(" Workshop "));
    page.model().edit([&](CalendarInputs& inputs) { inputs.eventText = page.eventField()->text(); });
    QApplication::setActiveWindow(&page);
    page.eventField()->setFocus();
    press(page.eventField(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(store->events(),
              (std::map<std::string, std::string>{{"2027-03-15", "Workshop"}, {"2027-03-16", "Workshop"}}));
    EXPECT_FALSE(page.eventWarning()->isVisible());
    EXPECT_EQ(page.copyMarkedButton()->text(), Loc::t("Copied"));
    click(page.clearEventButton());
    EXPECT_TRUE(store->events().empty());
    EXPECT_EQ(page.eventField()->text(), QString());
}

TEST_F(CalendarPage, TheYearViewOpensAMonthFromItsRowsAndADayFromItsMiniMonth) {
    CalendarView& page = open(2027, 3, 10);
    page.model().setScope(CalendarScope::year);
    settle();
    ASSERT_TRUE(page.yearView()->isVisible());
    EXPECT_GE(page.yearView()->columnCount(), 2);
    ASSERT_EQ(page.yearView()->summaryRows().size(), 12U);
    click(page.yearView()->summaryRows()[6]);
    EXPECT_EQ(page.model().scope(), CalendarScope::month);
    EXPECT_EQ(key(page.model().selected()), "2027-07-01");

    page.model().setScope(CalendarScope::year);
    settle();
    MiniMonthGrid* august = page.yearView()->months()[7]->grid();
    // 15 August 2027 is a Sunday in the third row.
    clickWith(august, Qt::NoModifier, august->dayRect(2, 6).center());
    EXPECT_EQ(page.model().scope(), CalendarScope::month);
    EXPECT_EQ(key(page.model().selected()), "2027-08-15");
    EXPECT_TRUE(page.monthView()->isVisible());
}

// A small month reads from the leading edge: its name starts there, in either language, and in Arabic
// its seven columns are headed by letters a reader tells apart (the short names of Wednesday and
// Sunday, and of Monday, begin with the same letter).
TEST_F(CalendarPage, ASmallMonthsNameStandsOnTheLeadingSideOverSevenDistinctLetters) {
    CalendarView& page = open(2027, 3, 10);
    page.model().setScope(CalendarScope::year);
    settle();
    MiniMonthGrid* grid = page.yearView()->months()[0]->grid();
    const QStringList letters = page.model().weekdayInitials();
    ASSERT_EQ(letters.size(), 7);
    if (Loc::arabic()) {
        // Monday first, as the columns run.
        EXPECT_EQ(QSet<QString>(letters.cbegin(), letters.cend()).size(), 7)
            << letters.join(u' ').toStdString();
        EXPECT_EQ(letters.join(QString()), QStringLiteral("نثرخجسح"));
    } else {
        // The first letters of the short names, as English calendars head their columns.
        EXPECT_EQ(letters.join(QString()), QStringLiteral("MTWTFSS"));
    }

    // Where the name's ink lies in the band above the letters.
    const QImage drawn = AppTest::drawn(grid).convertToFormat(QImage::Format_ARGB32);
    const int band = QFontMetrics(Theme::systemFont(14, QFont::DemiBold)).height();
    int first = drawn.width();
    int last = -1;
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(drawn.pixel(x, y)) > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    ASSERT_GE(last, 0) << "the month's name is not drawn";
    ASSERT_LT(last - first, drawn.width() / 2) << "the name fills the width";
    if (grid->layoutDirection() == Qt::RightToLeft) {
        EXPECT_GT(last, drawn.width() - 4) << "the name stands away from the right edge";
    } else {
        EXPECT_LT(first, 4) << "the name stands away from the left edge";
    }
}

// The four views as a person sees them, with a holiday, a marked range and an event.
TEST_F(CalendarPage, ACopiedPictureOfMarkedDaysDrawsTheirEventAsWritten) {
    store->setEvent("2027-03-17", "Team offsite");
    CalendarView& page = open(2027, 3, 10);
    clickWith(tile("2027-03-16"), Qt::NoModifier);
    clickWith(tile("2027-03-18"), Qt::ShiftModifier);
    click(page.copyMarkedImageButton());
    EXPECT_TRUE(clipboardFormats().contains(QStringLiteral("image/png")));
    // The user's event is never looked up in the translation table, so never logged as a text it lacks.
    EXPECT_EQ(AppTest::takeMisses(), QStringList());
}

TEST_F(CalendarPage, Pictures) {
    store->setEvent("2027-03-17", "Team offsite");
    store->setEvent("2027-03-18", "Team offsite");
    model->setHolidays({Holiday("2027-03-20", "Spring holiday"), Holiday("2027-03-11", "Founding day")});
    CalendarView& page = open(2027, 3, 10);
    clickWith(tile("2027-03-16"), Qt::NoModifier);
    clickWith(tile("2027-03-18"), Qt::ShiftModifier);
    PageTest::shoot(&page, 1000, QStringLiteral("calendar-month"));
    page.model().setScope(CalendarScope::week);
    page.model().step(1);
    PageTest::shoot(&page, 1000, QStringLiteral("calendar-week"));
    page.model().setScope(CalendarScope::year);
    PageTest::shoot(&page, 1000, QStringLiteral("calendar-year"));
    page.model().setScope(CalendarScope::day);
    PageTest::shoot(&page, 1000, QStringLiteral("calendar-day"));
}

} // namespace
