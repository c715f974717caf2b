/*
 * Lets the user enter a date through three text boxes, a pop-over month picker or a Today button,
 * and shows it on a chip that copies its long form. date_ keeps the last valid date, while the
 * boxes may hold unfinished or impossible text. Typing runs through commit, which builds a date at
 * midnight; the picker and the Today button call write directly. write stores the date, brings the
 * other views in line and emits dateChanged. A date set from outside goes through sync, whose
 * commit can reach write too, and the equality check in write ends such loops.
 */
#include "MirvoApp/Controls/DateInput.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/CopyMark.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/MonthPicker.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Dates/DateText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString chipMarker = QStringLiteral("date");

/// The chip's keyboard focus ring, drawn over the badge: the badge fills the chip edge to edge, so a ring
/// the chip drew under its children would be hidden. It draws nothing without the ring.
class ChipRing : public QWidget {
public:
    explicit ChipRing(QWidget* chip) : QWidget(chip) {
        // The ring lies over the badge, so without this it would take the clicks meant for the
        // chip.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!Theme::showsFocusRing(parentWidget())) {
            return;
        }
        QPainter painter(this);
        // The radius never exceeds half the height: at zoom 1 a chip 30 high gets 10, and one 16
        // high gets 8.
        const double radius = std::min(10 * Zoom::of(this), height() / 2.0);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        Theme::paintFocusRing(painter, shape, Theme::isDark(this));
    }
};

/// The copy chip: a flat button whose whole row (badge, long date, copy symbol) takes the click, or Space
/// once Tab reached it.
class DateChip : public QAbstractButton {
public:
    explicit DateChip(QWidget* parent) : QAbstractButton(parent), ring_(new ChipRing(this)) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The size comes from the row's layout, which is installed only after construction; until then
    // the size is invalid and asks for nothing.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    /// Stacks the ring right under `part`, the first of the parts drawn over it: the long date and the
    /// copy symbol come close to the chip's edge and stay whole over the ring.
    void ringUnder(QWidget* part) { ring_->stackUnder(part); }

protected:
    void paintEvent(QPaintEvent*) override {} // borderless: only the children draw
    void resizeEvent(QResizeEvent* event) override {
        QAbstractButton::resizeEvent(event);
        // The ring is not in the chip's layout, so it has to follow the chip's size by hand.
        ring_->setGeometry(rect());
    }
    void focusInEvent(QFocusEvent* event) override {
        QAbstractButton::focusInEvent(event);
        // The ring is a widget of its own and reads the chip's focus state only when it paints, so
        // each focus change has to ask it for a repaint.
        ring_->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractButton::focusOutEvent(event);
        ring_->update();
    }

private:
    ChipRing* ring_;
};

QLabel* slash(QWidget* parent) {
    auto* label = new MeasuredLabel(QStringLiteral("/"), parent);
    Zoom::setFont(label, Theme::Font::field);
    Theme::useTextColor(label, Theme::withOpacity(Theme::secondaryText(Theme::isDark(parent)), 0.6));
    return label;
}

} // namespace

DateInput::DateInput(QString label, Instant date, Calendar calendar, QColor tint, QWidget* parent,
                     std::shared_ptr<Scheduler> scheduler)
    : QWidget(parent), date_(date), calendar_(std::move(calendar)), tint_(std::move(tint)),
      scheduler_(scheduler), mark_(new CopyMark(std::move(scheduler), this)) {
    setObjectName(QStringLiteral("dateInput"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 8);

    auto* caption = new MeasuredLabel(Loc::t(label).toUpper(), this);
    caption->setObjectName(QStringLiteral("dateLabel"));
    Zoom::setFont(caption, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(caption);
    column->addWidget(caption);

    auto* entry = new QHBoxLayout;
    Zoom::setSpacing(entry, 6);
    day_ = field(QStringLiteral("dayField"), QStringLiteral("dd"), 54);
    month_ = field(QStringLiteral("monthField"), QStringLiteral("mm"), 54);
    year_ = field(QStringLiteral("yearField"), QStringLiteral("yyyy"), 74);
    calendarButton_ = new QPushButton(this);
    calendarButton_->setObjectName(QStringLiteral("calendarButton"));
    calendarButton_->setIcon(
        Symbols::icon(QStringLiteral("calendar"), Theme::primaryText(Theme::isDark(this)), 16));
    calendarButton_->setToolTip(Loc::t("Pick from a calendar"));
    Zoom::setFixedSize(calendarButton_, 34, 34);
    auto* today = new QPushButton(Loc::t("Today"), this);
    today->setObjectName(QStringLiteral("todayButton"));
    Zoom::setFont(today, Theme::Font::body);
    entry->addWidget(day_);
    entry->addWidget(slash(this));
    entry->addWidget(month_);
    entry->addWidget(slash(this));
    entry->addWidget(year_);
    entry->addWidget(calendarButton_);
    entry->addWidget(today);
    entry->addStretch(1);
    column->addLayout(entry);

    auto* chipRow = new QHBoxLayout;
    Zoom::setSpacing(chipRow, 8);
    auto* chip = new DateChip(this);
    chip_ = chip;
    chip_->setObjectName(QStringLiteral("dateChip"));
    chip_->setToolTip(Loc::t("Click to copy this date"));
    auto* chipLayout = new QHBoxLayout(chip_);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(chipLayout, 8);
    weekday_ = new MeasuredLabel(chip_);
    weekday_->setObjectName(QStringLiteral("weekdayBadge"));
    QFont badgeFont = Theme::systemFont(12, QFont::ExtraBold);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    weekday_->setFont(badgeFont);
    // Only the fill is translucent; the text keeps the full tint, so the two are set apart in the
    // style sheet instead of fading the whole label.
    QColor badgeFill = Theme::withOpacity(tint_, 0.16);
    weekday_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); "
                                           "border-radius: 10px; padding: 4px 9px; }")
                                .arg(tint_.name())
                                .arg(badgeFill.red())
                                .arg(badgeFill.green())
                                .arg(badgeFill.blue())
                                .arg(badgeFill.alphaF()));
    longDate_ = new MeasuredLabel(chip_);
    longDate_->setObjectName(QStringLiteral("longDate"));
    Zoom::setFont(longDate_, Theme::Font::body);
    Theme::useSecondaryText(longDate_);
    copyIcon_ = new SymbolView(QStringLiteral("doc.on.doc"), 10, chip_);
    copyIcon_->setObjectName(QStringLiteral("copyIcon"));
    for (QWidget* part : std::initializer_list<QWidget*>{weekday_, longDate_, copyIcon_}) {
        // The click has to fall through each part to the chip, which is the button.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        chipLayout->addWidget(part, 0, Qt::AlignVCenter);
    }
    // The ring was created first and so lies below all the parts. Moving it right under the long
    // date lifts it over the badge, which needs both labels to exist by now.
    chip->ringUnder(longDate_);
    warning_ = new SymbolLine(QStringLiteral("exclamationmark.triangle.fill"), {.color = Theme::warning()},
                              Loc::t("Not a real date"), this);
    warning_->setObjectName(QStringLiteral("dateWarning"));
    // An explicit hide keeps the warning hidden when the parent is shown; from then on commit
    // decides.
    warning_->hide();
    chipRow->addWidget(chip_);
    chipRow->addWidget(warning_);
    chipRow->addStretch(1);
    column->addLayout(chipRow);

    connect(calendarButton_, &QPushButton::clicked, this, [this] { setPickerShown(!pickerShown()); });
    // The start of the day matches the midnight that commit builds from the boxes, so rewriting
    // them leads back to the same date.
    connect(today, &QPushButton::clicked, this,
            [this] { write(CalendarKit::startOfDay(now(), calendar_), false); });
    connect(chip_, &QAbstractButton::clicked, this, &DateInput::copy);
    // Runs twice for a single copy, once when the mark appears and once when it clears, so it sets
    // every property for both states.
    connect(mark_, &CopyMark::changed, this, [this] {
        copyIcon_->setName(copied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
        copyIcon_->setColor(copied() ? tint_ : QColor());
        copyIcon_->setOpacity(copied() ? 1.0 : 0.55);
    });
    // The mark has signalled nothing yet, so the resting opacity is set here once.
    copyIcon_->setOpacity(0.55);
    refreshChip();
}

QLineEdit* DateInput::field(const QString& name, const QString& placeholder, double width) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setPlaceholderText(placeholder);
    box->setAlignment(Qt::AlignCenter);
    Zoom::setFont(box, Theme::Font::field);
    Zoom::setFixedWidth(box, width);
    // textChanged also fires for setText, not just for typing; syncing_ tells the two apart.
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (!syncing_) {
            commit();
        }
    });
    return box;
}

Instant DateInput::now() const {
    // Without a scheduler of its own the control asks the default one at each call.
    return (scheduler_ ? scheduler_ : defaultScheduler())->now();
}

bool DateInput::copied() const {
    return mark_->current().has_value();
}

void DateInput::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window, and leaves
    // half-typed text alone. A show by the program fills the boxes from date_, which the
    // constructor left empty.
    if (!event->spontaneous()) {
        sync(date_);
    }
}

// Takes a date from the page. An equal date returns early, so a page that shows its values again
// does not disturb typing. This method emits nothing itself, but sync does when the date has a
// time of day: 14:30 on 5 March fills the boxes with 05 and 03, commit builds midnight of that
// day, and write reports the changed date.
void DateInput::setDate(Instant date) {
    if (date == date_) {
        return;
    }
    date_ = date;
    refreshChip();
    if (picker_) {
        picker_->setDate(date_);
    }
    sync(date_);
}

// Keeps the local date and time and moves the instant to match the new calendar. The old calendar
// is needed for that, so the move is worked out before calendar_ is replaced.
void DateInput::setCalendar(Calendar calendar) {
    if (calendar == calendar_) {
        return;
    }
    const auto moved = MonthPicker::sameLocalTime(date_, calendar_, calendar);
    calendar_ = std::move(calendar);
    if (picker_) {
        // The picker would move the same date; this control tells the page once, below.
        const QSignalBlocker quiet(picker_);
        picker_->setCalendar(calendar_);
    }
    // Needed even if the instant stays the same, since write then returns before it refreshes the
    // chip.
    refreshChip();
    if (moved) {
        // The boxes keep their texts, because the local day, month and year have not changed.
        write(*moved, true);
    }
}

// Fills the boxes from a date and drops any warning. Without syncing_, going from 31/01 to 15/02
// would commit 15/01 after the first box and report a date nobody chose. A date the calendar
// cannot split into fields shows as 01/01/2026.
void DateInput::sync(Instant date) {
    const auto fields = calendar_.fields(date);
    // The three boxes change together; the commit looks at them once all three are written.
    syncing_ = true;
    day_->setText(toQString(DateText::padded(fields ? fields->day : 1, 2)));
    month_->setText(toQString(DateText::padded(fields ? fields->month : 1, 2)));
    year_->setText(toQString(DateText::padded(fields ? fields->year : 2026, 4)));
    syncing_ = false;
    invalid_ = false;
    warning_->hide();
    commit();
}

// Reads the boxes and tells three cases apart. Unfinished text, such as a year of "202", gives no
// warning and leaves date_ alone. Complete numbers that makeDate refuses show the warning, and
// date_ and the chip stay on the last valid date. Complete numbers that it accepts become the new
// date at midnight.
void DateInput::commit() {
    const auto day = MonthPicker::wholeNumber(day_->text());
    const auto month = MonthPicker::wholeNumber(month_->text());
    const auto year = MonthPicker::wholeNumber(year_->text());
    const bool complete = day && month && year && year_->text().size() == 4;
    const auto built =
        complete ? CalendarKit::makeDate(*day, *month, *year, 0, 0, 0, calendar_) : std::nullopt;
    invalid_ = complete && !built;
    warning_->setVisible(invalid_);
    if (built) {
        // The typed texts stay as they are, so a day typed as "5" is not turned into "05" under
        // the cursor.
        write(*built, true);
    }
}

// The way in for every change made in the control. keepTexts is true when the boxes already say
// the date, and false when it came from elsewhere and they must be rewritten.
void DateInput::write(Instant date, bool keepTexts) {
    if (date == date_) {
        return;
    }
    // Stored before the picker and the boxes are told, so if either reports the same date back,
    // the check above stops it.
    date_ = date;
    refreshChip();
    if (picker_) {
        picker_->setDate(date_);
    }
    if (!keepTexts) {
        sync(date_);
    }
    // Comes last, so a listener finds the chip, the picker and the boxes already up to date.
    emit dateChanged(date_);
}

void DateInput::refreshChip() {
    weekday_->setText(toQString(CalendarKit::shortWeekday(date_, calendar_)).toUpper());
    longDate_->setText(toQString(CalendarKit::longDate(date_, calendar_)));
    // The chip has a fixed size policy, so its row must ask for the size again when the text gets
    // longer or shorter.
    chip_->updateGeometry();
}

void DateInput::copy() {
    // Copies the long date as the chip shows it, not the digits in the boxes.
    Clipboard::copyText(longDate_->text());
    mark_->flash(chipMarker);
}

bool DateInput::pickerShown() const {
    // Asks the window itself instead of keeping a flag, because the pop-up can close without
    // setPickerShown.
    return popover_ && popover_->isVisible();
}

// Opens or closes the pop-over. The frame and the picker are built together at the first opening
// and then kept, which is why the other methods check picker_ before using it.
void DateInput::setPickerShown(bool shown) {
    if (shown == pickerShown()) {
        return;
    }
    if (!shown) {
        popover_->hide();
        return;
    }
    if (!popover_) {
        // A pop-up window closes itself on a click outside it, which is what closes the pop-over.
        auto* frame = new QFrame(this, Qt::Popup);
        frame->setObjectName(QStringLiteral("datePopover"));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        picker_ = new MonthPicker(date_, calendar_, tint_, frame, scheduler_);
        layout->addWidget(picker_);
        // A picked date has not been typed, so the boxes are rewritten.
        connect(picker_, &MonthPicker::dateChanged, this, [this](Instant picked) { write(picked, false); });
        connect(picker_, &MonthPicker::done, this, [this] { setPickerShown(false); });
        popover_ = frame;
    }
    picker_->setDate(date_);
    // The picker opens on the picked day with the focus, so the arrows walk the days at once; opened
    // from the keyboard, the day shows the focus ring.
    picker_->showMonth(date_);
    picker_->focusDays();
    // Carries the button's focus cue over to the pop-over, which is a window with its own
    // keyboard-focus state.
    popover_->setAttribute(Qt::WA_KeyboardFocusChange, Theme::showsFocusRing(calendarButton_));
    // The width must be settled before the move, which centres the pop-over under the button: with
    // the button's centre at 500 and a width of 240, the left edge lands at 380.
    popover_->adjustSize();
    const QPoint below =
        calendarButton_->mapToGlobal(QPoint(calendarButton_->width() / 2, calendarButton_->height()));
    popover_->move(below.x() - popover_->width() / 2, below.y());
    popover_->show();
}
