/*
 * Shows a time of day as editable hour, minute and second boxes, with an AM/PM pair for the
 * 12-hour clock, a button for the current time and a caption in the other clock form. time_ holds
 * the one true value, always in 24-hour terms, and the controls are only views of it. Each user
 * action builds a whole new time from time_ and passes it to write(), which stores it, redraws
 * through refresh() and then reports a real change. Calls from the program store their value and
 * refresh without going through write().
 */
#include "MirvoApp/Controls/TimeInput.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double fieldWidth = 54;

// The fade survives useTextColor, because readableText moves a colour towards black or white but
// keeps its alpha: in the light look that is 0.56 × 0.6, about 0.34.
QLabel* separator(QWidget* parent) {
    auto* colon = new MeasuredLabel(QStringLiteral(":"), parent);
    Zoom::setFont(colon, Theme::Font::field);
    // Tertiary: the secondary text colour once more faded.
    Theme::useTextColor(colon, Theme::withOpacity(Theme::secondaryText(Theme::isDark(parent)), 0.6));
    return colon;
}

} // namespace

TimeInput::TimeInput(QString label, TimeOfDay time, bool use24Hour, QColor tint, QWidget* parent,
                     std::shared_ptr<Scheduler> scheduler)
    : QWidget(parent), label_(std::move(label)), time_(time), use24Hour_(use24Hour), tint_(std::move(tint)),
      scheduler_(std::move(scheduler)) {
    setObjectName(QStringLiteral("timeInput"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 8);

    auto* title = new MeasuredLabel(Loc::t(label_).toUpper(), this);
    title->setObjectName(QStringLiteral("timeLabel"));
    Zoom::setFont(title, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(title);
    column->addWidget(title);

    auto* entry = new QWidget(this);
    row_ = new QHBoxLayout(entry);
    row_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row_, 6);

    minute_ = new IntField(time_.minute, IntField::Range{0, 59}, QStringLiteral("0"), fieldWidth, entry);
    minute_->setObjectName(QStringLiteral("minuteField"));
    second_ = new IntField(time_.second, IntField::Range{0, 59}, QStringLiteral("0"), fieldWidth, entry);
    second_->setObjectName(QStringLiteral("secondField"));
    // 9:05:00, never "9 : 5 : 0".
    minute_->setMinimumDigits(2);
    second_->setMinimumDigits(2);
    connect(minute_, &IntField::valueChanged, this, [this](long long v) {
        write(TimeOfDay(time_.hour, int(std::clamp(v, 0LL, 59LL)), time_.second));
    });
    connect(second_, &IntField::valueChanged, this, [this](long long v) {
        write(TimeOfDay(time_.hour, time_.minute, int(std::clamp(v, 0LL, 59LL))));
    });

    halves_ = new QWidget(entry);
    halves_->setObjectName(QStringLiteral("halfChoice"));
    auto* halvesRow = new QHBoxLayout(halves_);
    halvesRow->setContentsMargins(0, 0, 0, 0);
    halvesRow->setSpacing(0);
    // A button group is exclusive by default: checking one half unchecks the other, and clicking
    // the checked half leaves it checked.
    auto* group = new QButtonGroup(halves_);
    am_ = new QPushButton(Loc::t("AM"), halves_);
    pm_ = new QPushButton(Loc::t("PM"), halves_);
    am_->setObjectName(QStringLiteral("amButton"));
    pm_->setObjectName(QStringLiteral("pmButton"));
    for (QAbstractButton* half : {am_, pm_}) {
        half->setCheckable(true);
        group->addButton(half);
        halvesRow->addWidget(half);
        Zoom::setFont(half, Theme::Font::body);
    }
    Zoom::setFixedWidth(halves_, 92);
    // clicked, unlike toggled, is not emitted by setChecked, so refresh() can set the halves
    // without coming back here.
    connect(am_, &QAbstractButton::clicked, this, [this] { halfChosen(false); });
    connect(pm_, &QAbstractButton::clicked, this, [this] { halfChosen(true); });

    auto* nowButton = new QPushButton(Loc::t("Now"), entry);
    nowButton->setObjectName(QStringLiteral("nowButton"));
    Zoom::setFont(nowButton, Theme::Font::body);
    connect(nowButton, &QPushButton::clicked, this, [this] { write(now()); });

    // The row starts with a colon because buildHourField() later inserts the hour box at index 0,
    // in front of it.
    row_->addWidget(separator(entry));
    row_->addWidget(minute_);
    row_->addWidget(separator(entry));
    row_->addWidget(second_);
    row_->addWidget(halves_);
    row_->addWidget(nowButton);
    row_->addStretch(1);
    column->addWidget(entry);

    caption_ = new MeasuredLabel(this);
    caption_->setObjectName(QStringLiteral("timeCaption"));
    Zoom::setFont(caption_, Theme::Font::caption);
    Theme::useSecondaryText(caption_);
    column->addWidget(caption_);

    // Comes last: the hour box needs row_ to exist, and refresh() touches every control, the hour
    // box and caption included.
    buildHourField();
    refresh();
}

void TimeInput::buildHourField() {
    // IntField fixes its range when it is made, so a change of clock form makes a new box.
    delete hour_;
    // Hour 15 is shown as 15 in the first range and as 3 in the second.
    const IntField::Range range = use24Hour_ ? IntField::Range{0, 23} : IntField::Range{1, 12};
    hour_ = new IntField(use24Hour_ ? time_.hour : time_.hour12(), range, QStringLiteral("0"), fieldWidth,
                         row_->parentWidget());
    hour_->setObjectName(QStringLiteral("hourField"));
    row_->insertWidget(0, hour_);
    Zoom::refresh(hour_);
    connect(hour_, &IntField::valueChanged, this, &TimeInput::hourTyped);
}

// Skips write(), so a time set by the program is not announced as timeChanged.
void TimeInput::setTime(const TimeOfDay& time) {
    time_ = time;
    refresh();
}

// Only the presentation changes: time_ stays as it is. Returning early for the same form keeps the
// existing hour box, with its focus.
void TimeInput::setUse24Hour(bool use24Hour) {
    if (use24Hour == use24Hour_) {
        return;
    }
    use24Hour_ = use24Hour;
    buildHourField();
    refresh();
}

TimeOfDay TimeInput::now() const {
    const QTime local = localNow(scheduler_ ? *scheduler_ : *defaultScheduler()).time();
    return {local.hour(), local.minute(), local.second()};
}

// On the 12-hour clock the typed number says nothing about the half of the day, so the current
// half is kept: at 15:20, typing 5 gives 17:20.
void TimeInput::hourTyped(long long value) {
    if (use24Hour_) {
        write(TimeOfDay(int(std::clamp(value, 0LL, 23LL)), time_.minute, time_.second));
        return;
    }
    const auto built =
        TimeOfDay::fromHour12(std::clamp(value, 1LL, 12LL), time_.minute, time_.second, time_.isPM());
    // If no time can be built, the current one is written back, which restores the boxes and emits
    // nothing.
    write(built.value_or(time_));
}

// Keeps the hour as shown and swaps its half: 9:30 with PM becomes 21:30. Choosing the half
// already in force yields the same time, so nothing is emitted.
void TimeInput::halfChosen(bool pm) {
    const auto built = TimeOfDay::fromHour12(time_.hour12(), time_.minute, time_.second, pm);
    write(built.value_or(time_));
}

void TimeInput::write(const TimeOfDay& time) {
    // Compared before time_ is overwritten. The refresh below runs even without a change, so the
    // boxes return to the stored value, and it precedes the signal so that listeners find the
    // controls up to date.
    const bool changed = !(time == time_);
    time_ = time;
    refresh();
    if (changed) {
        emit timeChanged(time_);
    }
}

void TimeInput::refresh() {
    hour_->setValue(use24Hour_ ? time_.hour : time_.hour12());
    minute_->setValue(time_.minute);
    second_->setValue(time_.second);
    halves_->setVisible(!use24Hour_);
    // Set even while the halves are hidden, so they are already right when the 12-hour clock
    // returns.
    am_->setChecked(!time_.isPM());
    pm_->setChecked(time_.isPM());
    // The other clock form; the same Latin text in both languages.
    caption_->setText(toQString(use24Hour_ ? time_.display12() : time_.display24()));
}
