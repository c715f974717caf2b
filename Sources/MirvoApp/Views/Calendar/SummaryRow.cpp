/*
 * Paints one month's figures as a line of texts packed inwards from both edges. setSummary() turns
 * the summary into finished strings and keeps the month number; paintEvent() only measures and
 * places those strings, and a left click hands the number to the model. The text is measured at
 * paint time with the current zoom, so a zoom change needs a new layout and repaint but no new
 * summary.
 */
#include "MirvoApp/Views/Calendar/SummaryRow.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarLook.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Sizes at zoom 1, scaled where they are used.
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

// Must run before a click means anything: until then month_ holds its default of 1. The holidays
// text is optional, and when it is absent the paint gives it no room.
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

// The row mixes two larger fonts, so the taller one sets the height. With a tallest font of 17 at
// zoom 1 the row is 17 + 2 * 6 = 29 high.
QSize SummaryRow::sizeHint() const {
    const double zoom = Zoom::of(this);
    const double tallest = std::max(QFontMetricsF(Theme::font(Theme::Font::value, zoom)).height(),
                                    QFontMetricsF(Theme::font(Theme::Font::body, zoom)).height());
    return {Zoom::scaled(320, this), int(std::ceil(tallest + 2 * rowPadding * zoom))};
}

// No minimum width, so a row never keeps the view from getting narrower; the height stays that of
// sizeHint().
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

void SummaryRow::paintEvent(QPaintEvent*) {
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(0, rowPadding * zoom, 0, -rowPadding * zoom);
    // Places a text of the given width from the leading (or trailing) edge inwards; gives its frame.
    double leading = 0;
    double trailing = 0;
    // Each edge keeps its own running offset. At zoom 1 in a box 320 wide, left to right, the
    // 110-wide name sits at x = 0 and the next leading text at 118; a trailing text 40 wide sits
    // at 280 and the next one ends at 272.
    const auto place = [&](double width, bool fromLeading) {
        double& used = fromLeading ? leading : trailing;
        // The leading edge is the left one unless the layout runs right to left, and the trailing
        // edge is the reverse; the inequality covers all four cases.
        const bool left = fromLeading != rtl;
        const double x = left ? used : box.width() - used - width;
        used += width + rowGap * zoom;
        return QRectF(x, box.top(), width, box.height());
    };
    const auto draw = [&](const QString& text, Theme::Font role, const QColor& color, bool fromLeading,
                          double fixedWidth = 0) {
        const QFont font = Theme::font(role, zoom);
        // A fixed width makes the column line up from row to row, and its text is elided to fit.
        // Other texts get their own measured width, rounded up, and are drawn whole.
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
    // Trailing texts go from the edge inwards, so the call order is the reverse of the reading
    // order: working days, weekend, holidays. Without holidays the weekend text moves out to the
    // edge.
    if (holidays_) {
        draw(*holidays_, Theme::Font::caption, Theme::warning(), false);
    }
    draw(weekend_, Theme::Font::caption, secondary, false);
    draw(working_, Theme::Font::value, CalendarLook::tint(), false);
}

void SummaryRow::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SummaryRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row, after a drag, opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        model_.openMonthRow(month_);
    }
}
