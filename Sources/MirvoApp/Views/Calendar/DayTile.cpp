/*
 * Paints one day of a week or month grid from a stored Tile value and turns keys, clicks and menu
 * choices into calls on the shared CalendarPageModel. setTile replaces the value and schedules a
 * repaint. Painting goes from the fill and border to the number row and then the text lines, each
 * part moving a running position on for the next. Arrow keys look for the target day among the
 * parent's tiles, and ask the model for another period when none shows it.
 */
#include "MirvoApp/Views/Calendar/DayTile.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Controls/KeyGrid.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// These are unzoomed points: each use multiplies them by the current zoom.
constexpr double inset = 6;
constexpr double lineGap = 3;
constexpr double numberFrame = 26;

QColor tint() {
    return Module(Module::calendar).tint().color();
}

/// Draws `text` from the top of `box` on at most `maxLines` lines, the last one elided, starting at the
/// leading edge of the interface's direction; gives the height it took.
double drawLines(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                 const QRectF& box, int maxLines, Qt::LayoutDirection direction) {
    // Returning 0 tells the caller that nothing was drawn, so it adds no gap for an empty text.
    if (text.isEmpty() || maxLines < 1 || box.width() <= 0) {
        return 0;
    }
    const QFontMetricsF metrics(font);
    QString flat = text;
    // Each newline becomes one space, so the text flows as one paragraph and keeps its length.
    flat.replace(u'\n', u' ');
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    qsizetype lastStart = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        lastStart = line.textStart();
        y += line.height();
        ++lines;
    }
    // Asks for one line beyond those kept, purely to learn whether text is left over. This has to
    // happen before endLayout.
    const bool more = layout.createLine().isValid();
    layout.endLayout();

    painter.save();
    painter.setPen(color);
    painter.setFont(font);
    const int drawn = more ? lines - 1 : lines;
    for (int i = 0; i < drawn; ++i) {
        layout.lineAt(i).draw(&painter, box.topLeft());
    }
    if (more) {
        // The last line that fits ends in an ellipsis instead of a cut word.
        const QString rest = metrics.elidedText(flat.mid(lastStart), Qt::ElideRight, box.width());
        // The index is valid because more can be true only after the loop has kept maxLines lines,
        // which is at least one.
        const QTextLine last = layout.lineAt(lines - 1);
        const QRectF row(box.left(), box.top() + last.y(), box.width(), last.height());
        painter.drawText(
            row, int(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, rest);
    }
    painter.restore();
    // The height covers an elided last line too, since y was summed during layout.
    return y;
}

} // namespace

DayTile::DayTile(CalendarPageModel& model, bool tall, QWidget* parent)
    : QWidget(parent), model_(model), tall_(tall) {
    setObjectName(QStringLiteral("dayTile"));
    Zoom::setFixedHeight(this, tall ? 96 : 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click takes the focus from the event field, so that the calendar's keys work again. The grid's
    // tile that Tab stops on takes the Tab key's focus too (setTabStop).
    setFocusPolicy(Qt::ClickFocus);
}

std::vector<QWidget*> DayTile::siblings() const {
    // The result includes this tile and hidden ones, so callers must check visibility themselves.
    // The tile needs a parent, which is dereferenced unchecked.
    const QList<DayTile*> found =
        parentWidget()->findChildren<DayTile*>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

void DayTile::setTabStop(const std::vector<DayTile*>& tiles) {
    std::vector<QWidget*> cells;
    DayTile* selected = nullptr;
    DayTile* first = nullptr;
    for (DayTile* tile : tiles) {
        if (tile->hasFocus()) {
            // The arrows are walking the grid: the stop stays with the focus.
            return;
        }
        // Hidden tiles are skipped as candidates but still go into the list, so KeyGrid is given
        // the whole grid and not just the visible part.
        cells.push_back(tile);
        if (tile->isHidden()) {
            continue;
        }
        if (!selected && tile->tile_.selected) {
            selected = tile;
        }
        if (!first && tile->tile_.cell.inPeriod) {
            first = tile;
        }
    }
    // A visible selected tile wins even when it lies outside the period. Without one, the first
    // visible tile inside the period is taken, and the pointer is null if there is none.
    KeyGrid::setTabStop(cells, selected ? selected : first);
}

void DayTile::setTile(CalendarPageModel::Tile tile) {
    // The comparison must come before the move below, which overwrites the old help text and
    // empties the new one.
    if (tile.help != tile_.help) {
        setToolTip(tile.help);
    }
    tile_ = std::move(tile);
    setProperty("dayKey", QString::fromStdString(tile_.cell.key));
    update();
}

QColor DayTile::background(const DayCell& cell, bool dark) {
    const QColor secondary = Theme::secondaryText(dark);
    // A holiday is tested first, so one that falls on a weekend gets the orange fill and not the
    // grey.
    if (cell.holidayName) {
        return Theme::withOpacity(Theme::warning(), 0.12);
    }
    if (cell.isWeekend) {
        return Theme::withOpacity(secondary, dark ? 0.14 : 0.09);
    }
    return Theme::withOpacity(secondary, dark ? 0.06 : 0.04);
}

double DayTile::badgeSide(const QFont& font, double minimum) {
    // The digits' box reaches the circle first at its corners: the circle holds the box's diagonal,
    // with a fifth of the font's size to spare on each side.
    const QFontMetricsF metrics(font);
    // For example, digits 22 wide and 14 high have a diagonal of about 26.1. At a font size of 20
    // the margin adds 8, giving 34.1, which rounds up to 35 and replaces a minimum of 26.
    const double diagonal = std::hypot(metrics.horizontalAdvance(QStringLiteral("00")), metrics.capHeight());
    return std::max(minimum, std::ceil(diagonal + 0.4 * QFontInfo(font).pixelSize()));
}

QFont DayTile::numberFont(bool tall, bool today, double zoom) {
    return Theme::systemFont(tall ? 20 : 16, today ? QFont::Bold : QFont::Medium, zoom);
}

double DayTile::numberSide(bool tall, double zoom) {
    // Every tile of a page asks at every paint, with the same one or two sizes the whole run.
    static QHash<std::pair<bool, double>, double> known;
    const std::pair<bool, double> question{tall, zoom};
    if (const auto found = known.constFind(question); found != known.cend()) {
        return *found;
    }
    // Measures the bold font of today's number for every tile, so the frame does not change when a
    // tile becomes today. The minimum grows with the zoom: 26 at 1.5 is 39.
    const double side = badgeSide(numberFont(tall, true, zoom), numberFrame * zoom);
    // Each new zoom value adds an entry, so the table is emptied at 64 to keep it bounded. Dropped
    // sizes are simply measured again.
    if (known.size() >= 64) {
        known.clear();
    }
    known.insert(question, side);
    return side;
}

QSize DayTile::sizeHint() const {
    return {Zoom::scaled(tall_ ? 60 : 44, this), Zoom::scaled(tall_ ? 96 : 60, this)};
}

QSize DayTile::minimumSizeHint() const {
    // The minimum width is half the tall hint or less, which lets a row of tiles shrink with a
    // narrow page, while the height stays the same as in sizeHint.
    return {Zoom::scaled(30, this), Zoom::scaled(tall_ ? 96 : 60, this)};
}

bool DayTile::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        // The size hints depend on the zoom, so the layout has to ask for them again, and a
        // repaint alone would not be enough.
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

void DayTile::paintEvent(QPaintEvent*) {
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor accent = tint();
    const QColor secondary = Theme::secondaryText(dark);
    const QColor orange = Theme::warning();
    const DayCell& cell = tile_.cell;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This opacity applies to all the painting that follows, so fill, border and texts of a day
    // outside the period fade together.
    painter.setOpacity(cell.inPeriod ? 1.0 : 0.38);

    // The half-pixel inset keeps a thin border within the widget and puts its centre on pixel
    // centres.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(bounds, 9 * zoom, 9 * zoom);
    // A mark replaces the holiday or weekend fill, but the number's colour and the holiday dot
    // still show what kind of day it is.
    painter.fillPath(outline, tile_.marked ? Theme::withOpacity(accent, 0.3) : background(cell, dark));
    if (tile_.selected) {
        // A two-point line inside the outline, as a border drawn within the shape.
        QPainterPath inner;
        // A stroke is centred on its path. At zoom 1 the path is inset by 1 and the pen is 2 wide,
        // so the line's outer edge meets the outline. The radius drops from 9 to 8 to keep the
        // corners parallel.
        inner.addRoundedRect(bounds.adjusted(zoom, zoom, -zoom, -zoom), 8 * zoom, 8 * zoom);
        painter.strokePath(inner, QPen(accent, 2 * zoom));
    } else if (tile_.marked) {
        painter.strokePath(outline, QPen(Theme::withOpacity(accent, 0.7), zoom));
    }
    // Tab reaches the grid on one day and the arrows walk it: the ring shows where the keys are.
    if (Theme::showsFocusRing(this)) {
        painter.save();
        // The ring is drawn at full strength even on a faded day, and the restore brings back the
        // fading for the rest.
        painter.setOpacity(1.0);
        Theme::paintFocusRing(painter, outline, dark);
        painter.restore();
    }

    const QRectF content = QRectF(rect()).adjusted(inset * zoom, inset * zoom, -inset * zoom, -inset * zoom);
    // The top row: the day of the month at the leading edge, the holiday dot and the Hijri day at the
    // trailing edge.
    const double frame = numberSide(tall_, zoom);
    const QRectF numberBox(rtl ? content.right() - frame : content.left(), content.top(), frame, frame);
    if (cell.isToday) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(numberBox);
    }
    // The order matters: today's number must be white to be readable on the accent circle, even
    // when today is also a holiday or a weekend day.
    const QColor numberColor = cell.isToday       ? QColor(Qt::white)
                               : cell.holidayName ? orange
                               : cell.isWeekend   ? secondary
                                                  : Theme::primaryText(dark);
    painter.setPen(numberColor);
    painter.setFont(numberFont(tall_, cell.isToday, zoom));
    painter.drawText(numberBox, Qt::AlignCenter, QString::number(cell.dayNumber));

    double trailing = rtl ? content.left() : content.right();
    // Reserves a width at the trailing edge and returns its left x in both directions. In a tile
    // 100 wide at zoom 1, left to right, trailing starts at 94. A Hijri day 12 wide is drawn at
    // 82, the gap moves trailing to 78, and the 6-wide dot is drawn at 72.
    const auto towardsLeading = [&](double width) {
        const double start = rtl ? trailing : trailing - width;
        trailing = rtl ? trailing + width : trailing - width;
        return start;
    };
    if (tile_.hijri) {
        // The first day of a Hijri month stands out in bold and in the accent colour.
        const bool first = tile_.hijri->day == 1;
        const QFont font = Theme::systemFont(tall_ ? 12 : 10, first ? QFont::Bold : QFont::Normal, zoom);
        const QString text = QString::number(tile_.hijri->day);
        const double width = MeasuredLabel::advance(text, font);
        const double x = towardsLeading(width);
        painter.setFont(font);
        painter.setPen(first ? accent : secondary);
        painter.drawText(QRectF(x, numberBox.top(), width, frame), Qt::AlignCenter, text);
        towardsLeading(4 * zoom);
    }
    // Without a Hijri day no space has been reserved, so the dot sits right at the trailing edge.
    if (tile_.holiday) {
        const double side = 6 * zoom;
        const double x = towardsLeading(side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(orange);
        painter.drawEllipse(QRectF(x, numberBox.center().y() - side / 2, side, side));
    }

    const Qt::LayoutDirection direction = layoutDirection();
    double y = numberBox.bottom() + lineGap * zoom;
    const auto line = [&](const QString& text, const QFont& font, const QColor& color, int maxLines) {
        // A text that would start at or below the content's bottom is dropped, so the order of the
        // calls below is the order of priority. At zoom 1 with a frame of 26, a month tile's texts
        // start at y 35 and its content ends at 54.
        if (y >= content.bottom()) {
            return;
        }
        const double used = drawLines(painter, text, font, color,
                                      QRectF(content.left(), y, content.width(), 0), maxLines, direction);
        // An empty text returns 0 and leaves y alone, so missing entries leave no gap.
        if (used > 0) {
            y += used + lineGap * zoom;
        }
    };
    if (tall_ && !tile_.hijriMonth.isEmpty()) {
        line(tile_.hijriMonth, Theme::systemFont(10, QFont::DemiBold, zoom), accent, 1);
    }
    if (tall_ && tile_.holiday) {
        line(*tile_.holiday, Theme::systemFont(10, QFont::Normal, zoom), orange, 2);
    }
    if (tile_.event) {
        line(*tile_.event, Theme::systemFont(tall_ ? 10 : 9, QFont::Normal, zoom), accent, tall_ ? 2 : 1);
    }
    if (tall_) {
        line(tile_.kind, Theme::systemFont(10, QFont::Normal, zoom), secondary, 1);
    }
}

void DayTile::keyPressEvent(QKeyEvent* event) {
    // A row is seven days, so the vertical arrows move by a week. The layout direction is passed
    // because left and right swap meaning in a right-to-left grid.
    if (const auto days = KeyGrid::step(event, 7, layoutDirection())) {
        const Calendar calendar = model_.calendar();
        // The target is worked out before the model moves to another period, since refilling the
        // grid can change this tile's own date.
        const auto target = calendar.adding(Calendar::Unit::day, *days, tile_.cell.date);
        const auto day = target ? calendar.fields(*target) : std::nullopt;
        // With no valid target day the key is used up without effect.
        if (!day) {
            return;
        }
        // Looks for a visible tile with the target's dayNumber and moves the focus there. Faded
        // days outside the period match too, so the arrows can enter them without changing the
        // period. Hidden tiles are passed over, as they may hold a date that is no longer shown.
        const auto tileOf = [this, &calendar, &day] {
            const std::vector<QWidget*> tiles = siblings();
            for (QWidget* widget : tiles) {
                const auto* tile = static_cast<DayTile*>(widget);
                const auto shown = calendar.fields(tile->tile_.cell.date);
                if (!tile->isHidden() && shown && shown->dayNumber == day->dayNumber) {
                    KeyGrid::focusByKey(tiles, widget);
                    return true;
                }
            }
            return false;
        };
        // Past the days shown: the period before or after holds the day.
        if (!tileOf()) {
            model_.step(*days > 0 ? 1 : -1);
            tileOf();
        }
        return;
    }
    // The mask passes on Shift alone, whereas a mouse click hands all its modifiers to the model.
    if (KeyGrid::chooses(event)) {
        // Shift chooses as a Shift-click does: it marks the days from the selected one.
        model_.click(tile_.cell.date, event->modifiers() & Qt::ShiftModifier);
        return;
    }
    // The base class ignores the key, which lets it travel on to the parent widgets.
    QWidget::keyPressEvent(event);
}

void DayTile::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void DayTile::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void DayTile::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, which cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void DayTile::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = false;
    // Releasing outside the tile abandons the click, as with an ordinary button.
    if (rect().contains(event->position().toPoint())) {
        model_.click(tile_.cell.date, event->modifiers());
    }
}

void DayTile::fillMenu(QMenu& menu) {
    CalendarPageModel* model = &model_;
    // The date and texts are copied and the actions capture the model instead of the tile, so a
    // choice acts on the day the menu was opened for even if the tile is refilled meanwhile.
    const Instant date = tile_.cell.date;
    const QString longDate = model->longDate(date);
    const QString fullDate = model->fullDate(date);
    menu.addAction(model->copyDateTitle(longDate), &menu, [model, longDate] { model->copyDate(longDate); });
    menu.addAction(model->copyDateTitle(fullDate), &menu, [model, fullDate] { model->copyDate(fullDate); });
    menu.addSeparator();
    menu.addAction(model->markMenuTitle(date), &menu, [model, date] { model->markToggling(date); });
    // The entry appears only when the model supplies a title for it.
    if (const auto copyMarked = model->copyMarkedMenuTitle()) {
        menu.addAction(*copyMarked, &menu, [model] { model->copyMarkedTable(); });
    }
    menu.addSeparator();
    menu.addAction(Loc::t("Show this day"), &menu, [model, date] { model->showDay(date); });
}

void DayTile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("tileMenu"));
    fillMenu(menu);
    // exec returns after the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}
