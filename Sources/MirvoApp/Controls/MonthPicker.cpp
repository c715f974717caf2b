/*
 * Shows one month as a grid of day buttons, under a header that changes the month and year, and
 * reports the day picked. Two states are kept apart: date_ is the picked day, while month_, year_
 * and days_ are the month on show, so browsing leaves the pick alone. The menu, arrows, year field
 * and stepper all lead to setShown, which works out the days and has refreshCells write them into
 * the same buttons again. Choosing a button leads to pick, which updates the grid before it emits
 * dateChanged and then done.
 */
#include "MirvoApp/Controls/MonthPicker.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/ChoiceBox.h"
#include "MirvoApp/Controls/KeyGrid.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Dates/CalendarGrid.h"
#include "MirvoCore/Dates/Hijri.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <functional>

/// One day of the grid: the day number on a rounded square, filled in the tint when picked, faintly
/// when in the shown month, ringed in the tint when it is today. The grid is one stop of the Tab key:
/// the arrows move from day to day (`arrowed`), Space or Enter pick the day.
class MonthDayButton : public QAbstractButton {
public:
    explicit MonthDayButton(QWidget* parent) : QAbstractButton(parent) {
        Zoom::setFixedSize(this, 40, 34);
        setCursor(Qt::PointingHandCursor);
    }

    // These four are written by MonthPicker's refreshCells; the button works out none of them. A
    // hidden cell keeps its old values, which is why cellOf and stopCell pass over hidden cells.
    Instant day = 0;
    bool inMonth = false;
    bool picked = false;
    bool today = false;
    QColor tint;
    // Gets the signed number of days to move by: 1 for a neighbour, 7 for a row. While it is
    // empty, arrow keys go on to QAbstractButton.
    std::function<void(MonthDayButton*, int days)> arrowed;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Arrows are taken before QAbstractButton sees them, since it answers them with a focus
        // move of its own that knows nothing of weeks or months.
        if (const auto by = KeyGrid::step(event, 7, layoutDirection()); by && arrowed) {
            arrowed(this, *by);
            return;
        }
        // Space picks through the button's own press and release; Enter picks at once.
        if (KeyGrid::chooses(event) && event->key() != Qt::Key_Space) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        const double zoom = Zoom::of(this);
        const bool dark = Theme::isDark(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        QPainterPath shape;
        shape.addRoundedRect(box, 8 * zoom, 8 * zoom);
        const QColor secondary = Theme::secondaryText(dark);
        if (picked) {
            painter.fillPath(shape, tint);
        } else if (inMonth) {
            painter.fillPath(shape, Theme::withOpacity(secondary, 0.08));
        }
        // A picked day gets no ring even when it is today: a ring in the tint would vanish on the
        // tint's own fill.
        if (today && !picked) {
            // Stroked inside the edge: the pen runs half its width in from the border.
            const double width = 1.5 * zoom;
            const QRectF inner = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
            QPainterPath ring;
            // The radius shrinks by the same half width as the box (8 - 0.75 = 7.25 at zoom 1), so
            // the ring's corners stay concentric with the cell's.
            ring.addRoundedRect(inner, 8 * zoom - width / 2, 8 * zoom - width / 2);
            painter.strokePath(ring, QPen(tint, width));
        }
        // The arrows walk the grid's days (Space picks one): the ring tells the keyboard where it is.
        if (Theme::showsFocusRing(this)) {
            Theme::paintFocusRing(painter, shape, dark);
        }
        painter.setFont(Theme::systemFont(14, picked || today ? QFont::Bold : QFont::Medium, zoom));
        painter.setPen(picked ? QColor(Qt::white)
                              : (inMonth ? Theme::primaryText(dark) : Theme::withOpacity(secondary, 0.5)));
        painter.drawText(box, Qt::AlignCenter, text());
    }
};

namespace {

QToolButton* arrowButton(const QString& symbol, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(
        Symbols::icon(symbol, Theme::primaryText(Theme::isDark(parent)), 14, parent->layoutDirection()));
    button->setToolTip(tip);
    // The symbol's 22-point frame and the border: with the menu, the year field, the stepper and the
    // 8-point gaps, the header then just fits the picker's 330 points less its padding.
    Zoom::setFixedSize(button, 24, 28);
    return button;
}

QToolButton* stepButton(const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(Symbols::icon(symbol, Theme::primaryText(Theme::isDark(parent)), 9));
    Zoom::setFixedSize(button, 18, 14);
    return button;
}

} // namespace

MonthPicker::MonthPicker(Instant date, Calendar calendar, QColor tint, QWidget* parent,
                         std::shared_ptr<Scheduler> scheduler)
    : QWidget(parent), date_(date), calendar_(std::move(calendar)), tint_(std::move(tint)),
      scheduler_(std::move(scheduler)) {
    setObjectName(QStringLiteral("monthPicker"));
    Zoom::setFixedWidth(this, 330);
    auto* column = new QVBoxLayout(this);
    Zoom::setMargins(column, 16);
    Zoom::setSpacing(column, 12);
    column->addLayout(makeHeader());
    column->addLayout(makeDayGrid());
    column->addLayout(makeFooter());
    // This has to come last: showing a month writes to the menu, the year field, the stepper's
    // buttons, the cells and the Hijri line, which the three calls above create.
    showMonth(date_);
}

QLayout* MonthPicker::makeHeader() {
    auto* header = new QHBoxLayout;
    Zoom::setSpacing(header, 8);
    auto* previous = arrowButton(QStringLiteral("chevron.backward"), Loc::t("Previous month"), this);
    previous->setObjectName(QStringLiteral("previousMonth"));
    auto* next = arrowButton(QStringLiteral("chevron.forward"), Loc::t("Next month"), this);
    next->setObjectName(QStringLiteral("nextMonth"));
    monthMenu_ = new ChoiceBox(this);
    monthMenu_->setObjectName(QStringLiteral("monthMenu"));
    for (int month = 1; month <= 12; ++month) {
        // The names are looked up by month number, 1 to 12, while the menu's own indices run from
        // 0 to 11.
        monthMenu_->addItem(toQString(CalendarKit::monthLong()[std::size_t(month)]));
    }
    Zoom::setFixedWidth(monthMenu_, 130);
    Zoom::setFont(monthMenu_, Theme::Font::body);
    makeYearField();
    QWidget* stepper = makeYearStepper();
    header->addStretch(1);
    for (QWidget* item : std::initializer_list<QWidget*>{previous, monthMenu_, yearField_, stepper, next}) {
        header->addWidget(item, 0, Qt::AlignVCenter);
    }
    header->addStretch(1);

    connect(previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(next, &QToolButton::clicked, this, [this] { step(1); });
    // QComboBox emits activated only for a choice made by the user, so the setCurrentIndex in
    // setShown does not come back here.
    connect(monthMenu_, &QComboBox::activated, this, [this](int index) { setShown(index + 1, year_); });
    return header;
}

void MonthPicker::makeYearField() {
    yearField_ = new QLineEdit(this);
    yearField_->setObjectName(QStringLiteral("yearField"));
    yearField_->setAlignment(Qt::AlignCenter);
    yearField_->setToolTip(Loc::t("Type a year, for example 1975"));
    Zoom::setSystemFont(yearField_, 15, QFont::DemiBold);
    Zoom::setFixedWidth(yearField_, 70);
    // A year is always written with Western digits, also in the Arabic interface.
    yearField_->setLayoutDirection(Qt::LeftToRight);
    // A year is taken as soon as the text is four characters long; any other length waits for
    // Enter. The signal also fires when the program sets the text, so showMonth and stepYear block
    // it while they write.
    connect(yearField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() == 4) {
            takeYear();
        }
    });
    connect(yearField_, &QLineEdit::returnPressed, this, &MonthPicker::takeYear);
}

QWidget* MonthPicker::makeYearStepper() {
    auto* stepper = new QWidget(this);
    auto* stepperColumn = new QVBoxLayout(stepper);
    stepperColumn->setContentsMargins(0, 0, 0, 0);
    stepperColumn->setSpacing(0);
    yearUp_ = stepButton(QStringLiteral("chevron.up"), stepper);
    yearUp_->setObjectName(QStringLiteral("yearUp"));
    yearDown_ = stepButton(QStringLiteral("chevron.down"), stepper);
    yearDown_->setObjectName(QStringLiteral("yearDown"));
    stepperColumn->addWidget(yearUp_);
    stepperColumn->addWidget(yearDown_);
    connect(yearUp_, &QToolButton::clicked, this, [this] { stepYear(1); });
    connect(yearDown_, &QToolButton::clicked, this, [this] { stepYear(-1); });
    return stepper;
}

void MonthPicker::stepYear(int by) {
    // The stepper never leaves its range, but it starts from whatever year is shown.
    const std::int64_t target = std::clamp<std::int64_t>(year_ + by, firstYear, lastYear);
    // Without this test the clamp would turn a step up from a year past lastYear into a jump back
    // to lastYear, and likewise at the other end.
    if ((by > 0 && year_ >= lastYear) || (by < 0 && year_ <= firstYear)) {
        return;
    }
    // Unblocked, a four-digit year would reach takeYear through textChanged, and the month would
    // be worked out twice.
    yearField_->blockSignals(true);
    yearField_->setText(QString::number(target));
    yearField_->blockSignals(false);
    setShown(month_, target);
}

QLayout* MonthPicker::makeDayGrid() {
    auto* grid = new QGridLayout;
    Zoom::setSpacing(grid, 4);
    const auto headings = CalendarGrid::weekdayHeadings(calendar_, true);
    for (int columnIndex = 0; columnIndex < 7; ++columnIndex) {
        auto* heading = new MeasuredLabel(toQString(headings[std::size_t(columnIndex)]), this);
        heading->setObjectName(QStringLiteral("weekdayHeading"));
        heading->setAlignment(Qt::AlignCenter);
        Zoom::setSystemFont(heading, 11, QFont::Bold);
        Zoom::setFixedSize(heading, 40, 20);
        Theme::useSecondaryText(heading);
        grid->addWidget(heading, 0, columnIndex);
    }
    // The cells are made once and reused for every month. Index 9, for example, goes to row 2,
    // column 2; row 0 holds the headings.
    for (int index = 0; index < cellCount; ++index) {
        auto* cell = new MonthDayButton(this);
        cell->setObjectName(QStringLiteral("dayCell"));
        cell->tint = tint_;
        // The day is read at the moment of the click, so this one connection serves whatever month
        // the cell shows by then.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { pick(cell->day); });
        cell->arrowed = [this](MonthDayButton* from, int days) { moveFocus(from, days); };
        cells_.push_back(cell);
        grid->addWidget(cell, 1 + index / 7, index % 7);
    }
    auto* gridRow = new QHBoxLayout;
    gridRow->addStretch(1);
    gridRow->addLayout(grid);
    gridRow->addStretch(1);
    return gridRow;
}

QLayout* MonthPicker::makeFooter() {
    auto* footer = new QHBoxLayout;
    auto* todayButton = new QPushButton(Loc::t("Today"), this);
    todayButton->setObjectName(QStringLiteral("pickerToday"));
    Zoom::setFont(todayButton, Theme::Font::body);
    // This picks today without turning the grid to its month; the next time the picker is shown,
    // showEvent opens it there.
    connect(todayButton, &QPushButton::clicked, this,
            [this] { pick(CalendarKit::startOfDay(now(), calendar_)); });
    hijri_ = new MeasuredLabel(this);
    hijri_->setObjectName(QStringLiteral("hijriLine"));
    Zoom::setFont(hijri_, Theme::Font::caption);
    Theme::useSecondaryText(hijri_);
    footer->addWidget(todayButton);
    footer->addStretch(1);
    footer->addWidget(hijri_);
    return footer;
}

// Reads the whole text as a decimal number, allowing blanks around it and one sign: " +1975 "
// gives 1975, while "19a", "1 975" and an empty text give none. A number too large for the type
// also gives none.
std::optional<long long> MonthPicker::wholeNumber(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    QByteArray bytes = text.mid(first, last - first).toUtf8();
    // from_chars does not accept a plus, so it is removed here. A minus after it has to be refused
    // by hand, or "+-5" would be read as -5.
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
        if (bytes.startsWith('-')) {
            return std::nullopt;
        }
    }
    // from_chars reads an optional minus and ASCII digits only.
    long long number = 0;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    const auto [stop, error] = std::from_chars(begin, end, number, 10);
    if (begin == end || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// Lists the days of the grid from the start of the week that holds the first of the month, so the
// days around the month fill its first and last rows. If any date cannot be worked out the list is
// empty, and refreshCells then hides every cell.
std::vector<Instant> MonthPicker::days(int month, std::int64_t year, const Calendar& calendar) {
    const auto first = CalendarKit::makeDate(1, month, year, 0, 0, 0, calendar);
    if (!first) {
        return {};
    }
    const Instant start = CalendarGrid::startOfWeek(*first, calendar);
    std::vector<Instant> result;
    result.reserve(cellCount);
    for (int offset = 0; offset < cellCount; ++offset) {
        // Whole calendar days are added, not 24-hour spans, so a change of the clocks within the
        // grid does not shift the days after it.
        const auto day = calendar.adding(Calendar::Unit::day, offset, start);
        if (!day) {
            return {};
        }
        result.push_back(*day);
    }
    return result;
}

// The mark on today and the Today button both take the time from here, so a scheduler given to the
// constructor decides what today is.
Instant MonthPicker::now() const {
    return (scheduler_ ? scheduler_ : defaultScheduler())->now();
}

// Turns the grid to the month of a date and writes its year in the field, without picking the
// date. A date the calendar cannot break into fields opens January 2026.
void MonthPicker::showMonth(Instant date) {
    const auto fields = calendar_.fields(date);
    const int month = fields ? fields->month : 1;
    const std::int64_t year = fields ? fields->year : 2026;
    yearField_->blockSignals(true);
    yearField_->setText(QString::number(year));
    yearField_->blockSignals(false);
    setShown(month, year);
}

void MonthPicker::step(int months) {
    // Counting from the first of the month keeps the move to exactly the months asked for: a step
    // on from December 2025 gives 1 January 2026. The month arrows are not held to firstYear and
    // lastYear, as the field and the stepper are.
    const auto first = CalendarKit::makeDate(1, month_, year_, 0, 0, 0, calendar_);
    if (!first) {
        return;
    }
    const auto moved = calendar_.adding(Calendar::Unit::month, months, *first);
    if (!moved) {
        return;
    }
    showMonth(*moved);
}

void MonthPicker::takeYear() {
    const auto year = wholeNumber(yearField_->text());
    // A text that is no year in range leaves both the month on show and the text as they are, so
    // typing can go on.
    if (!year || *year < firstYear || *year > lastYear) {
        return;
    }
    setShown(month_, *year);
}

// Does not touch the year field, so a year being typed is not rewritten under the cursor;
// showMonth and stepYear write the field themselves before they call this. The days must be worked
// out before refreshCells, which reads them.
void MonthPicker::setShown(int month, std::int64_t year) {
    month_ = month;
    year_ = year;
    monthMenu_->setCurrentIndex(month - 1);
    yearUp_->setEnabled(year_ < lastYear);
    yearDown_->setEnabled(year_ > firstYear);
    days_ = days(month_, year_, calendar_);
    refreshCells();
}

// Moves the pick without emitting dateChanged and without turning the grid to the new date's
// month.
void MonthPicker::setDate(Instant date) {
    date_ = date;
    refreshCells();
}

// Gives the instant at which `to` shows the same date and clock time that `from` shows at `date`:
// 09:30 on 5 March stays 09:30 on 5 March, though the instant may differ. None if either calendar
// cannot work it out.
std::optional<Instant> MonthPicker::sameLocalTime(Instant date, const Calendar& from, const Calendar& to) {
    const auto fields = from.fields(date);
    if (!fields) {
        return std::nullopt;
    }
    return CalendarKit::makeDate(fields->day, fields->month, fields->year, fields->hour, fields->minute,
                                 fields->second, to);
}

void MonthPicker::setCalendar(Calendar calendar) {
    if (calendar == calendar_) {
        return;
    }
    // The old calendar is needed to read the local time, so this comes before calendar_ is
    // replaced. If the time cannot be carried over, date_ keeps its instant.
    const auto moved = sameLocalTime(date_, calendar_, calendar);
    calendar_ = std::move(calendar);
    const bool changed = moved && *moved != date_;
    if (moved) {
        date_ = *moved;
    }
    // The same month, its days now starting at the new zone's midnights.
    setShown(month_, year_);
    // Emitted only once the grid is up to date, so a slot that reads the picker finds the new
    // state.
    if (changed) {
        emit dateChanged(date_);
    }
}

void MonthPicker::pick(Instant day) {
    // Instants are compared here, not days: picking the day of a date_ set to 15:30 replaces it
    // with that day's start and counts as a change. done follows even when nothing changed.
    const bool changed = day != date_;
    date_ = day;
    refreshCells();
    if (changed) {
        emit dateChanged(date_);
    }
    emit done();
}

// Brings every cell, the Hijri line and the Tab stop in line with date_, days_ and the current
// time. It must run after any change to the pick or the month, as the cells keep copies.
void MonthPicker::refreshCells() {
    const auto pickedFields = calendar_.fields(date_);
    const auto todayFields = calendar_.fields(now());
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        MonthDayButton* cell = cells_[index];
        const bool shown = index < days_.size();
        cell->setVisible(shown);
        if (!shown) {
            continue;
        }
        const auto fields = calendar_.fields(days_[index]);
        cell->day = days_[index];
        cell->inMonth = fields && fields->month == month_;
        // Matching by day number rather than by instant lets a date_ with a time of day still mark
        // its cell, whose own instant is the start of the day.
        cell->picked = fields && pickedFields && fields->dayNumber == pickedFields->dayNumber;
        cell->today = fields && todayFields && fields->dayNumber == todayFields->dayNumber;
        // Western digits in both languages, as every other number of the program.
        cell->setText(fields ? QString::number(fields->day) : QString());
        cell->setToolTip(toQString(CalendarKit::longDate(days_[index], calendar_)));
        cell->update();
    }
    const auto hijri = Hijri::date(date_, calendar_);
    hijri_->setText(hijri ? toQString(Hijri::english(*hijri)) : QString());
    // While the keyboard walks the grid its stop goes with the focus; otherwise Tab enters the grid on
    // the picked day, or on the first of the month when the picked day is not shown.
    const bool walking =
        std::any_of(cells_.begin(), cells_.end(), [](const QWidget* c) { return c->hasFocus(); });
    if (!walking) {
        KeyGrid::setTabStop(cellWidgets(), stopCell());
    }
}

std::vector<QWidget*> MonthPicker::cellWidgets() const {
    return {cells_.begin(), cells_.end()};
}

MonthDayButton* MonthPicker::cellOf(Instant day) const {
    const auto fields = calendar_.fields(day);
    if (!fields) {
        return nullptr;
    }
    for (MonthDayButton* cell : cells_) {
        // isHidden tells only whether the cell itself was hidden. isVisible would be false for all
        // the cells until the picker is on screen, and this state is already needed while it is
        // being built.
        if (cell->isHidden()) {
            continue;
        }
        if (const auto shown = calendar_.fields(cell->day); shown && shown->dayNumber == fields->dayNumber) {
            return cell;
        }
    }
    return nullptr;
}

// The picked day is looked for through the whole grid first, as it may stand after the first of
// the month; a single loop testing both would stop too early. With neither on show the result is
// null, and KeyGrid::setTabStop falls back to the first shown cell.
MonthDayButton* MonthPicker::stopCell() const {
    for (MonthDayButton* cell : cells_) {
        if (!cell->isHidden() && cell->picked) {
            return cell;
        }
    }
    for (MonthDayButton* cell : cells_) {
        if (!cell->isHidden() && cell->inMonth) {
            return cell;
        }
    }
    return nullptr;
}

// The stop is not kept in a field: it is the cell whose focus policy KeyGrid::setTabStop left open
// to the Tab key.
QWidget* MonthPicker::dayStop() const {
    for (MonthDayButton* cell : cells_) {
        if (cell->focusPolicy() & Qt::TabFocus) {
            return cell;
        }
    }
    return nullptr;
}

void MonthPicker::focusDays() {
    if (MonthDayButton* cell = stopCell()) {
        // The stop moves along with the focus, so that Tab out and Shift+Tab back return to this
        // cell. Refreshes while a cell has the focus do not reset it.
        KeyGrid::setTabStop(cellWidgets(), cell);
        cell->setFocus(Qt::OtherFocusReason);
    }
}

void MonthPicker::moveFocus(MonthDayButton* from, int days) {
    // Worked out before any change of month, because step gives the `from` button another day.
    // Walking moves only the focus; date_ stays until a day is picked.
    const auto target = calendar_.adding(Calendar::Unit::day, days, from->day);
    if (!target) {
        return;
    }
    MonthDayButton* cell = cellOf(*target);
    if (!cell) {
        // Past the six weeks shown: the month before or after holds the day.
        step(days > 0 ? 1 : -1);
        // With weeks from Monday, March 2026 shows 23 February to 5 April. Down from 3 April asks
        // for 10 April, which has no cell until step has opened April.
        cell = cellOf(*target);
    }
    if (cell) {
        KeyGrid::focusByKey(cellWidgets(), cell);
    }
}

void MonthPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each real opening returns to the picked date's month, dropping any month browsed to or year
    // half typed. A spontaneous show, such as a window restored from minimised, keeps the month on
    // show.
    if (!event->spontaneous()) {
        showMonth(date_);
    }
}
