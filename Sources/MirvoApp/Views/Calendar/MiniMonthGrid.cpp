/*
 * Draws one month from values that refresh() takes from the model, and finds the day under a click
 * from the same geometry. rowTop() and columnWidth() define the layout; paintEvent() and dayRect()
 * both build on them, and dayAt() searches the rectangles of dayRect(). They depend on the zoom
 * and font heights cached by measure(), which has to run before sizes are asked for or anything is
 * painted. Until the first refresh() there are no rows, so there are no days to draw or hit.
 */
#include "MirvoApp/Views/Calendar/MiniMonthGrid.h"

#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarLook.h"
#include "MirvoApp/Views/Calendar/DayTile.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Sizes at zoom 1; each use multiplies them by the current zoom.
constexpr double miniName = 14;
constexpr double miniLetters = 9;
constexpr double miniCell = 18;
constexpr double miniSpacing = 6;
constexpr double miniColumnGap = 2;

} // namespace

MiniMonthGrid::MiniMonthGrid(CalendarPageModel& model, int month, QWidget* parent)
    : QWidget(parent), model_(model), month_(month) {
    setObjectName(QStringLiteral("miniMonth"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    measure();
}

void MiniMonthGrid::measure() {
    zoom_ = Zoom::of(this);
    nameHeight_ = QFontMetricsF(Theme::systemFont(miniName, QFont::DemiBold, zoom_)).height();
    lettersHeight_ = QFontMetricsF(Theme::systemFont(miniLetters, QFont::Bold, zoom_)).height();
}

// The days start below the name and the letters, each followed by one spacing. Rows are 18 + 6 =
// 24 apart at zoom 1, so row 2 starts 48 below row 0.
double MiniMonthGrid::rowTop(int row) const {
    return nameHeight_ + miniSpacing * zoom_ + lettersHeight_ + miniSpacing * zoom_ +
           row * (miniCell + miniSpacing) * zoom_;
}

// Seven columns share what six gaps leave: a width of 138 at zoom 1 gives (138 - 12) / 7 = 18.
double MiniMonthGrid::columnWidth() const {
    return (width() - 6 * miniColumnGap * zoom_) / 7.0;
}

// Columns count from the leading edge, so right to left column 0 is drawn in the seventh place.
// Rounding goes outwards to whole pixels, which keeps the full cell clickable when its edges are
// fractional.
QRect MiniMonthGrid::dayRect(int row, int column) const {
    const double zoom = zoom_;
    const double w = columnWidth();
    const int visual = layoutDirection() == Qt::RightToLeft ? 6 - column : column;
    return QRectF(visual * (w + miniColumnGap * zoom), rowTop(row), w, miniCell * zoom).toAlignedRect();
}

QFont MiniMonthGrid::dayFont(bool today, double zoom) {
    return Theme::systemFont(10, today ? QFont::Bold : QFont::Normal, zoom);
}

double MiniMonthGrid::todaySide(double zoom) {
    // Never taller than a row and the gap under it.
    return std::min(DayTile::badgeSide(dayFont(true, zoom), 16 * zoom), (miniCell + miniSpacing) * zoom);
}

// Wide enough for seven 18-point cells and six gaps, 138 at zoom 1. rowTop(6) is where a seventh
// row would start, so taking one spacing off gives the bottom of the sixth. The height is the same
// for a month with fewer filled rows.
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
        // Has to come before updateGeometry(), as sizeHint() reads the cached zoom and heights and
        // would otherwise report the old size.
        measure();
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

void MiniMonthGrid::refresh() {
    measure();
    name_ = model_.monthName(month_);
    letters_ = model_.weekdayInitials();
    rows_ = model_.miniMonth(month_);
    update();
}

void MiniMonthGrid::paintEvent(QPaintEvent*) {
    const double zoom = zoom_;
    const bool dark = Theme::isDark(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor accent = CalendarLook::tint();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(Theme::systemFont(miniName, QFont::DemiBold, zoom));
    painter.setPen(accent);
    // On the leading edge, placed absolutely: the painter otherwise turns the alignment round by the
    // direction it reads from the text, which put an Arabic name on the left.
    painter.drawText(QRectF(0, 0, width(), nameHeight_),
                     int(rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter, name_);

    const double w = columnWidth();
    const double gap = miniColumnGap * zoom;
    // The same column offset as in dayRect(), but not rounded. A change to one must be made in the
    // other, or clicks drift away from the numbers.
    const auto columnLeft = [&](int column) { return (rtl ? 6 - column : column) * (w + gap); };
    painter.setFont(Theme::systemFont(miniLetters, QFont::Bold, zoom));
    painter.setPen(CalendarLook::tertiary(dark));
    const double lettersTop = nameHeight_ + miniSpacing * zoom;
    // Bounded by the list as well as by seven, since the letters are empty until the first
    // refresh().
    for (int c = 0; c < 7 && c < letters_.size(); ++c) {
        painter.drawText(QRectF(columnLeft(c), lettersTop, w, lettersHeight_), Qt::AlignCenter, letters_[c]);
    }

    const QFont regular = dayFont(false, zoom);
    const QFont bold = dayFont(true, zoom);
    const double circle = todaySide(zoom);
    for (int r = 0; r < int(rows_.size()); ++r) {
        // An absent row still takes up its height, because the rows are placed by index.
        if (!rows_[std::size_t(r)]) {
            continue;
        }
        const WeekRow& row = *rows_[std::size_t(r)];
        for (int c = 0; c < int(row.days.size()) && c < 7; ++c) {
            const DayCell& cell = row.days[std::size_t(c)];
            if (!cell.inPeriod) {
                continue;
            }
            const QRectF box(columnLeft(c), rowTop(r), w, miniCell * zoom);
            // The circle is centred on the cell and may be larger than it: at the limit of 24 it
            // passes an 18-point cell by 3 above and below, half the gap between rows.
            if (cell.isToday) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(accent);
                painter.drawEllipse(
                    QRectF(box.center().x() - circle / 2, box.center().y() - circle / 2, circle, circle));
            }
            painter.setFont(cell.isToday ? bold : regular);
            // The first match wins: today is white on the circle even on a holiday, and a holiday
            // on a weekend takes the holiday colour.
            painter.setPen(cell.isToday       ? QColor(Qt::white)
                           : cell.holidayName ? Theme::warning()
                           : cell.isWeekend   ? Theme::secondaryText(dark)
                                              : Theme::primaryText(dark));
            painter.drawText(box, Qt::AlignCenter, QString::number(cell.dayNumber));
        }
    }
}

// Searches cell by cell and also reports cells outside the month, which are not drawn; callers
// check inPeriod themselves.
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
    // Accepted for a blank cell too; otherwise the release would reach the card and open the
    // month.
    event->accept();
}
