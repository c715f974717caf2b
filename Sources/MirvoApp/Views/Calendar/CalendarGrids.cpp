/*
 * Draws the calendar's week, month and year from one shared CalendarPageModel. The widgets are
 * built once in the constructors; each refresh() then pulls rows and texts from the model, fills
 * what is needed and hides the surplus. The year view paints its small months and summary rows by
 * hand and does its own hit testing, so painting and clicking must use the same geometry. Clicks
 * go back to the model, which opens the day or month. Sizes are given at zoom 1 and scaled, so a
 * zoom change event makes hand-painted widgets measure or paint again.
 */
#include "MirvoApp/Views/Calendar/CalendarGrids.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/DayTile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QColor tint() {
    return Module(Module::calendar).tint().color();
}

/// The tertiary text colour: the secondary one, fainter.
QColor tertiary(bool dark) {
    return Theme::withOpacity(Theme::secondaryText(dark), 0.6);
}

/// A filled circle of a fixed size.
class Dot final : public QWidget {
public:
    Dot(const QColor& color, double side, QWidget* parent) : QWidget(parent), color_(color) {
        Zoom::setFixedSize(this, side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

QLabel* captionLabel(QWidget* parent, Theme::Font role = Theme::Font::caption) {
    auto* label = new QLabel(parent);
    // Plain text keeps Qt from treating a text with markup characters as rich text.
    label->setTextFormat(Qt::PlainText);
    Zoom::setFont(label, role);
    return label;
}

} // namespace

// Keeps the unscaled point size and height, since painting and the size hint apply the current
// zoom themselves. The height is fixed, while the width is left to the grid column.
GridText::GridText(double points, QFont::Weight weight, bool faint, double height, QWidget* parent)
    : QWidget(parent), points_(points), weight_(weight), faint_(faint), height_(height) {
    Zoom::setFixedHeight(this, height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A new text only needs a repaint: the size hint does not depend on it, so the layout is left
// alone.
void GridText::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        update();
    }
}

// The width is a nominal 20 points whatever the text is, so a long heading does not ask for a
// wider column than its neighbours.
QSize GridText::sizeHint() const {
    return {Zoom::scaled(20, this), Zoom::scaled(height_, this)};
}

void GridText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = Theme::isDark(this);
    painter.setPen(faint_ ? tertiary(dark) : Theme::secondaryText(dark));
    // The font is built at paint time from the current zoom, which is why a zoom event needs no
    // more than update().
    painter.setFont(Theme::systemFont(points_, weight_, Zoom::of(this)));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

bool GridText::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        update();
    }
    return QWidget::event(event);
}

// MARK: - Week

CountChip::CountChip(const QColor& color, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 5);
    row->addWidget(new Dot(color, 7, this), 0, Qt::AlignVCenter);
    label_ = captionLabel(this);
    Theme::useSecondaryText(label_);
    row->addWidget(label_, 0, Qt::AlignVCenter);
}

void CountChip::setText(const QString& text) {
    label_->setText(text);
}

// Creates the seven headings and tiles empty; they show nothing useful until refresh() has run.
WeekGrid::WeekGrid(CalendarPageModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("weekView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), this);
    outer->addWidget(card);
    QVBoxLayout* column = card->contentLayout();

    auto* gridBox = new QWidget;
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(grid, 8);
    for (int i = 0; i < 7; ++i) {
        auto* heading = new GridText(11, QFont::Bold, false, 16, gridBox);
        headings_.push_back(heading);
        grid->addWidget(heading, 0, i);
        auto* tile = new DayTile(model_, true, gridBox);
        tiles_.push_back(tile);
        grid->addWidget(tile, 1, i);
        // Equal stretch in all seven columns shares the width evenly among the days.
        grid->setColumnStretch(i, 1);
        grid->setColumnMinimumWidth(i, 0);
    }
    column->addWidget(gridBox);
    column->addWidget(PageParts::divider(0.4, this));

    auto* counts = new QWidget;
    auto* row = new QHBoxLayout(counts);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 14);
    working_ = new CountChip(Theme::up(), counts);
    weekend_ = new CountChip(Theme::warning(), counts);
    holidays_ = new CountChip(tint(), counts);
    row->addWidget(working_);
    row->addWidget(weekend_);
    row->addWidget(holidays_);
    // The stretch pushes the week number to the trailing edge, away from the three counts.
    row->addStretch(1);
    isoWeek_ = captionLabel(counts);
    Theme::useSecondaryText(isoWeek_);
    row->addWidget(isoWeek_);
    column->addWidget(counts);
}

// Fills the fixed widgets from the model's current week. value() gives an empty string for an
// index the heading list does not have, so a short list leaves headings blank instead of reading
// past its end.
void WeekGrid::refresh() {
    const QStringList headings = model_.weekdayHeadings();
    for (std::size_t i = 0; i < headings_.size(); ++i) {
        headings_[i]->setText(headings.value(qsizetype(i)).toUpper());
    }
    const WeekRow row = model_.weekRow();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // A tile without a day is hidden and keeps its old content, so the day is read only when
        // the index exists.
        PageParts::setShown(tiles_[i], i < row.days.size());
        if (i < row.days.size()) {
            tiles_[i]->setTile(model_.tile(row.days[i]));
        }
    }
    // Counted from the same row that filled the tiles, so the chips agree with the days shown.
    const CalendarPageModel::WeekCounts counts = CalendarPageModel::counts(row);
    working_->setText(CalendarPageModel::countText(counts.working, QStringLiteral("Working")));
    weekend_->setText(CalendarPageModel::countText(counts.weekend, QStringLiteral("Weekend")));
    holidays_->setText(CalendarPageModel::countText(counts.holidays, QStringLiteral("Holidays")));
    isoWeek_->setText(CalendarPageModel::isoWeekText(row.isoWeek));
}

// MARK: - Month

MonthGrid::MonthGrid(CalendarPageModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("monthView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), this);
    outer->addWidget(card);
    QVBoxLayout* column = card->contentLayout();

    // One grid holds the week-number column and the seven day columns, so their rows line up.
    auto* gridBox = new QWidget;
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(grid, 8);
    // The week-number column has a fixed width and no stretch, so spare width goes to the day
    // columns.
    auto* wk = new GridText(10, QFont::Bold, true, 16, gridBox);
    wk->setText(Loc::t("WK"));
    Zoom::setFixedWidth(wk, 28);
    grid->addWidget(wk, 0, 0);
    for (int i = 0; i < 7; ++i) {
        auto* heading = new GridText(11, QFont::Bold, false, 16, gridBox);
        headings_.push_back(heading);
        grid->addWidget(heading, 0, i + 1);
        grid->setColumnStretch(i + 1, 1);
    }
    // The largest number of week rows is built up front. refresh() hides the ones a month does not
    // use rather than creating and deleting tiles.
    for (int r = 0; r < CalendarGrid::weekRowsPerMonth; ++r) {
        auto* number = new GridText(11, QFont::DemiBold, true, 60, gridBox);
        Zoom::setFixedWidth(number, 28);
        weekLabels_.push_back(number);
        grid->addWidget(number, r + 1, 0);
        std::vector<DayTile*> tiles;
        for (int i = 0; i < 7; ++i) {
            auto* tile = new DayTile(model_, false, gridBox);
            tiles.push_back(tile);
            grid->addWidget(tile, r + 1, i + 1);
        }
        rows_.push_back(std::move(tiles));
    }
    column->addWidget(gridBox);
}

// Goes through every built row, not just the used ones, so rows left over from a longer month are
// hidden.
void MonthGrid::refresh() {
    const QStringList headings = model_.weekdayHeadings();
    for (std::size_t i = 0; i < headings_.size(); ++i) {
        headings_[i]->setText(headings.value(qsizetype(i)).toUpper());
    }
    const std::vector<WeekRow> weeks = model_.monthRows();
    // The number of rows in use, capped by the rows that were built. tiles() and weekNumbers()
    // stop here, so they never index past rows_ or weekLabels_. With 6 built rows and 5 weeks it
    // is 5.
    weeks_ = int(std::min<std::size_t>(weeks.size(), rows_.size()));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const bool shown = r < weeks.size();
        GridText* number = weekLabels_[r];
        PageParts::setShown(number, shown);
        if (shown) {
            number->setText(QString::number(weeks[r].isoWeek));
        }
        for (std::size_t i = 0; i < rows_[r].size(); ++i) {
            DayTile* tile = rows_[r][i];
            // The check of shown comes first and short-circuits: weeks[r] does not exist for a row
            // beyond the month's weeks.
            const bool has = shown && i < weeks[r].days.size();
            PageParts::setShown(tile, has);
            if (has) {
                tile->setTile(model_.tile(weeks[r].days[i]));
            }
        }
    }
}

// Gives the tiles in use, row by row. isHidden() reports whether the tile itself was hidden, so
// the answer holds even while the page is off screen, when isVisible() would be false for every
// tile.
std::vector<DayTile*> MonthGrid::tiles() const {
    std::vector<DayTile*> shown;
    for (int r = 0; r < weeks_; ++r) {
        for (DayTile* tile : rows_[std::size_t(r)]) {
            if (!tile->isHidden()) {
                shown.push_back(tile);
            }
        }
    }
    return shown;
}

QStringList MonthGrid::weekNumbers() const {
    QStringList numbers;
    for (int r = 0; r < weeks_; ++r) {
        numbers.append(weekLabels_[std::size_t(r)]->text());
    }
    return numbers;
}

// MARK: - Year

namespace {

// Sizes of the small month at zoom 1. They are multiplied by the zoom wherever they are used, so a
// change here affects painting, hit testing and size hints together.
constexpr double miniName = 14;
constexpr double miniLetters = 9;
constexpr double miniCell = 18;
constexpr double miniSpacing = 6;
constexpr double miniColumnGap = 2;

} // namespace

// Measures at once because the layout may ask for sizeHint() before the first refresh(), and the
// hint needs zoom_ and the two text heights.
MiniMonthGrid::MiniMonthGrid(CalendarPageModel& model, int month, QWidget* parent)
    : QWidget(parent), model_(model), month_(month) {
    setObjectName(QStringLiteral("miniMonth"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    measure();
}

// Caches the zoom and font heights that rowTop(), columnWidth(), painting and hit testing share.
// Whoever reacts to a zoom change must call this first, or all of them work with the old scale.
void MiniMonthGrid::measure() {
    zoom_ = Zoom::of(this);
    nameHeight_ = QFontMetricsF(Theme::systemFont(miniName, QFont::DemiBold, zoom_)).height();
    lettersHeight_ = QFontMetricsF(Theme::systemFont(miniLetters, QFont::Bold, zoom_)).height();
}

// Top of a week row, below the month name and the weekday letters. With a name height of 17 and a
// letter height of 11 at zoom 1, row 0 starts at 17 + 6 + 11 + 6 = 40 and row 2 at 40 + 2 × 24 =
// 88.
double MiniMonthGrid::rowTop(int row) const {
    return nameHeight_ + miniSpacing * zoom_ + lettersHeight_ + miniSpacing * zoom_ +
           row * (miniCell + miniSpacing) * zoom_;
}

// Seven columns share what the six gaps leave over: at zoom 1 a width of 138 gives (138 - 12) / 7
// = 18.
double MiniMonthGrid::columnWidth() const {
    return (width() - 6 * miniColumnGap * zoom_) / 7.0;
}

// The clickable cell of a day. In a right-to-left layout column 0 is placed in the last slot, 6,
// just as paintEvent() does it; the two must change together or a click would pick another day
// than the one drawn there. toAlignedRect() rounds outwards, so pixels the cell covers only partly
// count as well.
QRect MiniMonthGrid::dayRect(int row, int column) const {
    const double zoom = zoom_;
    const double w = columnWidth();
    const int visual = layoutDirection() == Qt::RightToLeft ? 6 - column : column;
    return QRectF(visual * (w + miniColumnGap * zoom), rowTop(row), w, miniCell * zoom).toAlignedRect();
}

QFont MiniMonthGrid::dayFont(bool today, double zoom) {
    return Theme::systemFont(10, today ? QFont::Bold : QFont::Normal, zoom);
}

// At zoom 1 the limit is 18 + 6 = 24, so a circle of that size reaches 3 points beyond its row
// above and below, half of each gap.
double MiniMonthGrid::todaySide(double zoom) {
    // Never taller than a row and the gap under it.
    return std::min(DayTile::badgeSide(dayFont(true, zoom), 16 * zoom), (miniCell + miniSpacing) * zoom);
}

// Has room for six week rows whatever the month needs, so months of five and six weeks get equal
// height. The gap after the last row is taken off again. At zoom 1 the width is 7 × 18 + 6 × 2 =
// 138.
QSize MiniMonthGrid::sizeHint() const {
    const double zoom = zoom_;
    return {int(std::ceil(7 * miniCell * zoom + 6 * miniColumnGap * zoom)),
            int(std::ceil(rowTop(6) - miniSpacing * zoom))};
}

QSize MiniMonthGrid::minimumSizeHint() const {
    return sizeHint();
}

bool MiniMonthGrid::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        // Measured before updateGeometry(), because the layout will then ask for a size hint that
        // is computed from the cached values.
        measure();
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

// Copies the name, letters and weeks out of the model. Painting and hit testing read only these
// copies, so both describe the same month until the next refresh().
void MiniMonthGrid::refresh() {
    measure();
    name_ = model_.monthName(month_);
    letters_.clear();
    for (const QString& heading : model_.weekdayHeadings()) {
        letters_.append(heading.left(1));
    }
    rows_ = model_.miniMonth(month_);
    update();
}

// Paints the name, the weekday letters and then the days, with positions from rowTop() and
// columnWidth() so that dayAt() finds each day where it was drawn.
void MiniMonthGrid::paintEvent(QPaintEvent*) {
    const double zoom = zoom_;
    const bool dark = Theme::isDark(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor accent = tint();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(Theme::systemFont(miniName, QFont::DemiBold, zoom));
    painter.setPen(accent);
    painter.drawText(QRectF(0, 0, width(), nameHeight_),
                     int(rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, name_);

    const double w = columnWidth();
    const double gap = miniColumnGap * zoom;
    // Left edge of a column, mirrored for right-to-left: column 0 then starts at 6 × (w + gap)
    // instead of 0.
    const auto columnLeft = [&](int column) { return (rtl ? 6 - column : column) * (w + gap); };
    painter.setFont(Theme::systemFont(miniLetters, QFont::Bold, zoom));
    painter.setPen(tertiary(dark));
    const double lettersTop = nameHeight_ + miniSpacing * zoom;
    for (int c = 0; c < 7 && c < letters_.size(); ++c) {
        painter.drawText(QRectF(columnLeft(c), lettersTop, w, lettersHeight_), Qt::AlignCenter, letters_[c]);
    }

    const QFont regular = dayFont(false, zoom);
    const QFont bold = dayFont(true, zoom);
    const double circle = todaySide(zoom);
    for (int r = 0; r < int(rows_.size()); ++r) {
        // An empty week is skipped but keeps its index, so later weeks are still drawn in their
        // own rows.
        if (!rows_[std::size_t(r)]) {
            continue;
        }
        const WeekRow& row = *rows_[std::size_t(r)];
        for (int c = 0; c < int(row.days.size()) && c < 7; ++c) {
            const DayCell& cell = row.days[std::size_t(c)];
            // Days of neighbouring months are left blank, yet their column is counted, which keeps
            // the first of the month under its weekday.
            if (!cell.inPeriod) {
                continue;
            }
            const QRectF box(columnLeft(c), rowTop(r), w, miniCell * zoom);
            // The circle is drawn before the number so that it lies beneath it. It is centred on
            // the cell since it may be larger than the row. The outline is switched off for it,
            // and the pen for the number is set afterwards.
            if (cell.isToday) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(accent);
                painter.drawEllipse(
                    QRectF(box.center().x() - circle / 2, box.center().y() - circle / 2, circle, circle));
            }
            painter.setFont(cell.isToday ? bold : regular);
            // The first match wins: today, then holiday, then weekend. A holiday on a Sunday gets
            // the warning colour, and a holiday that is today stays white to be readable on the
            // filled circle.
            painter.setPen(cell.isToday       ? QColor(Qt::white)
                           : cell.holidayName ? Theme::warning()
                           : cell.isWeekend   ? Theme::secondaryText(dark)
                                              : Theme::primaryText(dark));
            painter.drawText(box, Qt::AlignCenter, QString::number(cell.dayNumber));
        }
    }
}

// Gives the row and column rather than a date, or nothing for the gaps, the name, the letters and
// empty weeks. Blank days of neighbouring months are found too, and the caller has to check
// inPeriod.
std::optional<std::pair<int, int>> MiniMonthGrid::dayAt(QPoint at) const {
    for (int r = 0; r < int(rows_.size()); ++r) {
        if (!rows_[std::size_t(r)]) {
            continue;
        }
        for (int c = 0; c < int(rows_[std::size_t(r)]->days.size()) && c < 7; ++c) {
            if (dayRect(r, c).contains(at)) {
                return std::pair{r, c};
            }
        }
    }
    return std::nullopt;
}

void MiniMonthGrid::mousePressEvent(QMouseEvent* event) {
    // A press between the days belongs to the card, which then gets the release.
    if (event->button() == Qt::LeftButton && dayAt(event->position().toPoint())) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Only the place of the release decides: pressing on one day and releasing on another opens the
// second. Off any day, the event is ignored and Qt passes it to the parent card.
void MiniMonthGrid::mouseReleaseEvent(QMouseEvent* event) {
    const auto day = event->button() == Qt::LeftButton ? dayAt(event->position().toPoint()) : std::nullopt;
    if (!day) {
        event->ignore(); // the card opens the month
        return;
    }
    // A day of a neighbouring month is a blank cell: the click does nothing.
    const DayCell& cell = rows_[std::size_t(day->first)]->days[std::size_t(day->second)];
    if (cell.inPeriod) {
        model_.openDay(cell.date);
    }
    event->accept();
}

// The card adds padding and a background around the grid and is itself clickable: a click the grid
// ignores opens the whole month, one on a day stays with the grid.
MiniMonthCard::MiniMonthCard(CalendarPageModel& model, int month, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("miniMonthCard"));
    setCursor(Qt::PointingHandCursor);
    auto* inside = new QVBoxLayout(this);
    Zoom::setMargins(inside, 18); // the shared card's padding
    grid_ = new MiniMonthGrid(model, month, this);
    inside->addWidget(grid_);
}

void MiniMonthCard::paintEvent(QPaintEvent*) {
    // The look of the shared Card: its fill, a hairline border inside the shape, 14-point corners.
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = zoom;
    const double radius = 14 * zoom;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(outline, Theme::cardFill(dark));
    painter.setPen(QPen(Theme::cardBorder(dark), line));
    // A pen is centred on its path, so the border is inset by half its width to stay within the
    // shape. At zoom 1 that is 0.5, and the radius drops from 14 to 13.5 so that the curves stay
    // parallel.
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2),
                            radius - line / 2, radius - line / 2);
}

void MiniMonthCard::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes Qt deliver the matching release here. Other buttons go on to the
    // parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MiniMonthCard::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the card before letting go cancels the click. Releases the grid ignored arrive
    // here as well, with the position given in the card's coordinates.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        model_.openMonthCard(grid_->month());
    }
}

namespace {

// Sizes of a summary row at zoom 1: the width kept for the name, the padding above and below, and
// the gap between texts.
constexpr double nameColumn = 110;
constexpr double rowPadding = 6;
constexpr double rowGap = 8;

} // namespace

SummaryRow::SummaryRow(CalendarPageModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("summaryRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Stores finished texts, so painting does no formatting, and the month that a click will open. The
// holiday text is optional; without it nothing is drawn and no room is kept.
void SummaryRow::setSummary(const MonthSummary& summary) {
    month_ = summary.month;
    name_ = Loc::t(QString::fromStdString(summary.name));
    days_ = CalendarPageModel::summaryDaysText(summary);
    working_ = CalendarPageModel::summaryWorkingText(summary);
    weekend_ = CalendarPageModel::summaryWeekendText(summary);
    holidays_ = CalendarPageModel::summaryHolidaysText(summary);
    setToolTip(model_.summaryHelp(summary));
    update();
}

// The order is the one on screen from the leading to the trailing edge, with holidays last and
// only if present.
QStringList SummaryRow::texts() const {
    QStringList shown{name_, days_, working_, weekend_};
    if (holidays_) {
        shown.append(*holidays_);
    }
    return shown;
}

QSize SummaryRow::sizeHint() const {
    const double zoom = Zoom::of(this);
    // The height comes from the fonts, not the texts, so all rows are equally tall. The tallest
    // font at 17 and zoom 1 gives 17 + 2 × 6 = 29.
    const double tallest = std::max(QFontMetricsF(Theme::font(Theme::Font::value, zoom)).height(),
                                    QFontMetricsF(Theme::font(Theme::Font::body, zoom)).height());
    return {Zoom::scaled(320, this), int(std::ceil(tallest + 2 * rowPadding * zoom))};
}

// Only the height is required. A minimum width of 0 lets the row shrink with the window.
QSize SummaryRow::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

bool SummaryRow::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

// Places texts from both edges towards the middle. The name and days start at the leading edge;
// the others are stacked from the trailing edge, so the call order below sets their position.
void SummaryRow::paintEvent(QPaintEvent*) {
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(0, rowPadding * zoom, 0, -rowPadding * zoom);
    // Places a text of the given width from the leading (or trailing) edge inwards; gives its frame.
    double leading = 0;
    double trailing = 0;
    // Each edge has its own running total of used width. In a left-to-right box of 400 at zoom 1,
    // a 110-wide name sits at 0 and the next leading text at 118; a 60-wide trailing text sits at
    // 340 and a 50-wide one after it at 400 - 68 - 50 = 282. Right-to-left swaps the sides, so
    // leading is then counted from the right.
    const auto place = [&](double width, bool fromLeading) {
        double& used = fromLeading ? leading : trailing;
        const bool left = fromLeading != rtl;
        const double x = left ? used : box.width() - used - width;
        used += width + rowGap * zoom;
        return QRectF(x, box.top(), width, box.height());
    };
    const auto draw = [&](const QString& text, Theme::Font role, const QColor& color, bool fromLeading,
                          double fixedWidth = 0) {
        const QFont font = Theme::font(role, zoom);
        // A fixed width makes a column that lines up across rows, with longer text shortened by an
        // ellipsis. Otherwise the text's own width is rounded up, so the frame is not a fraction
        // too narrow for it.
        const double width =
            fixedWidth > 0 ? fixedWidth * zoom : std::ceil(QFontMetricsF(font).horizontalAdvance(text));
        const QRectF frame = place(width, fromLeading);
        painter.setFont(font);
        painter.setPen(color);
        const Qt::Alignment side = (fromLeading != rtl) ? Qt::AlignLeft : Qt::AlignRight;
        painter.drawText(frame, int(side | Qt::AlignVCenter),
                         fixedWidth > 0 ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, frame.width())
                                        : text);
    };
    const QColor secondary = Theme::secondaryText(dark);
    draw(name_, Theme::Font::body, Theme::primaryText(dark), true, nameColumn);
    draw(days_, Theme::Font::caption, secondary, true);
    // The first trailing text is the outermost, so holidays take the edge, then come weekend and
    // working days. Without holidays, the weekend text moves out to the edge.
    if (holidays_) {
        draw(*holidays_, Theme::Font::caption, Theme::warning(), false);
    }
    draw(weekend_, Theme::Font::caption, secondary, false);
    draw(working_, Theme::Font::value, tint(), false);
}

void SummaryRow::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SummaryRow::mouseReleaseEvent(QMouseEvent* event) {
    // Like the month card, the row opens its month only if the button is released inside it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        model_.openMonthRow(month_);
    }
}

// Creates the twelve cards without a place in the grid, since their number of columns depends on
// the width. The closing arrange() places them, and later calls move them as the width changes.
YearView::YearView(CalendarPageModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("yearView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 16);

    monthsBox_ = new QWidget(this);
    monthsGrid_ = new QGridLayout(monthsBox_);
    monthsGrid_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(monthsGrid_, 14);
    for (int m = 1; m <= 12; ++m) {
        // Months count from 1 and the array from 0, so January is at index 0.
        months_[std::size_t(m - 1)] = new MiniMonthCard(model_, m, monthsBox_);
    }
    column->addWidget(monthsBox_);

    summaryCard_ =
        new Card(QStringLiteral("The year at a glance"), QStringLiteral("tablecells"), tint(), this);
    QVBoxLayout* rows = summaryCard_->contentLayout();
    // The summary rows bring their own padding above and below, so the layout adds no space
    // between rows and dividers.
    rows->setSpacing(0);
    Zoom::setSpacing(rows, 0);
    for (std::size_t i = 0; i < 12; ++i) {
        summaryRows_[i] = new SummaryRow(model_);
        rows->addWidget(summaryRows_[i]);
        dividers_[i] = PageParts::divider(0.35, summaryCard_);
        rows->addWidget(dividers_[i]);
    }
    column->addWidget(summaryCard_);
    arrange();
}

// The small months are refreshed one by one because they hold copies of the model's data. Summary
// rows beyond the list given by the model are hidden along with their dividers.
void YearView::refresh() {
    for (MiniMonthCard* month : months_) {
        month->grid()->refresh();
    }
    const std::vector<MonthSummary> summaries = model_.yearSummaries();
    for (std::size_t i = 0; i < summaryRows_.size(); ++i) {
        // With 12 summaries the row at index 11 is shown, but its divider is not, since 11 + 1 is
        // no longer below 12.
        const bool shown = i < summaries.size();
        PageParts::setShown(summaryRows_[i], shown);
        // A divider after every row but the last.
        PageParts::setShown(dividers_[i], shown && i + 1 < summaries.size());
        if (shown) {
            summaryRows_[i]->setSummary(summaries[i]);
        }
    }
}

std::vector<SummaryRow*> YearView::summaryRows() const {
    std::vector<SummaryRow*> shown;
    for (SummaryRow* row : summaryRows_) {
        if (!row->isHidden()) {
            shown.push_back(row);
        }
    }
    return shown;
}

// Fits as many columns as the width allows. n cards need n × 210 + (n - 1) × 14 points, which
// gives n = (width + 14) / 224 rounded down. A width of 900 at zoom 1 gives 914 / 224 = 4.08, so 4
// columns. The clamp keeps at least one column in a very narrow window and at most one per month.
void YearView::arrange() {
    const double zoom = Zoom::of(this);
    const double gap = 14 * zoom;
    const double minimum = 210 * zoom;
    const int columns = std::clamp(int(std::floor((width() + gap) / (minimum + gap))), 1, 12);
    // Most steps of a resize leave the column count as it is, and the layout then only stretches
    // the cards already placed.
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    // All cards leave the layout before any is added again, so no card stays registered in its old
    // cell.
    for (MiniMonthCard* month : months_) {
        monthsGrid_->removeWidget(month);
    }
    for (int i = 0; i < 12; ++i) {
        // Fills row by row: with 4 columns, June at index 5 lands in row 1, column 1.
        monthsGrid_->addWidget(months_[std::size_t(i)], i / columns, i % columns);
    }
    // Goes through all twelve columns, not just the used ones. When 4 columns become 3, the fourth
    // would otherwise keep its stretch and take an empty share of the width.
    for (int c = 0; c < 12; ++c) {
        monthsGrid_->setColumnStretch(c, c < columns ? 1 : 0);
    }
}

void YearView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool YearView::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        // arrange() computes at least 1, so 0 never matches and the cards are placed again even if
        // the new zoom gives the same count.
        columns_ = 0;
        arrange();
    }
    return QWidget::event(event);
}
