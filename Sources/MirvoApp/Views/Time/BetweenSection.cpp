/*
 * Lays out the two date-time cards, the swap button and the result list, and ties the four fields
 * to the members of BetweenInputs. A change of the inputs or of the application model makes
 * BetweenModel emit changed(), and refresh() then fetches the title and the rows again. Zone and
 * clock-format changes are also handed to the fields themselves, which were given the calendar and
 * the format when they were made.
 */
#include "MirvoApp/Views/Time/BetweenSection.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Columns.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/TimeInput.h"
#include "MirvoApp/Views/Time/TimeLook.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

BetweenSection::BetweenSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : QWidget(parent), model_(new BetweenModel(model, scheduler, this)) {
    setObjectName(QStringLiteral("betweenSection"));
    const QColor tint = TimeLook::tint();
    QVBoxLayout* column = TimeLook::sectionColumn(this);
    const Calendar calendar = model.calendar();

    // Builds one card and stores its two fields through the reference parameters, so each call
    // must be given its own pair of members. The lambda captures by reference and is used only
    // inside this constructor.
    auto moment = [&](const QString& title, const QString& symbol, DateInput*& date, TimeInput*& time,
                      Instant day, const TimeOfDay& clockTime) {
        auto* card = new Card(title, symbol, tint);
        QVBoxLayout* body = card->contentLayout();
        date = new DateInput(QStringLiteral("Date"), day, calendar, tint, nullptr, scheduler);
        time = new TimeInput(QStringLiteral("Time"), clockTime, model.use24Hour(), tint, nullptr, scheduler);
        body->addWidget(date);
        body->addWidget(time);
        return card;
    };
    column->addWidget(new Columns(330,
                                  moment(QStringLiteral("Start"), QStringLiteral("flag.fill"), startDate_,
                                         startTime_, model_->inputs().startDate, model_->inputs().startTime),
                                  moment(QStringLiteral("End"), QStringLiteral("flag.checkered"), endDate_,
                                         endTime_, model_->inputs().endDate, model_->inputs().endTime)));
    auto* swapRow = new QHBoxLayout;
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap start and end"),
                           QStringLiteral("Swap the two date-times"), false);
    swapRow->addWidget(swap_, 0, Qt::AlignVCenter);
    swapRow->addStretch(1);
    column->addLayout(swapRow);
    // The last use of `scheduler` here, so it is moved; the fields above needed their own copies,
    // and nothing below may use it.
    results_ = new ResultList(model, tint, TimeLook::emptyText(), Module::time, model_->title(), nullptr,
                              std::move(scheduler));
    results_->setDisplay(TimeLook::zoneDisplay);
    column->addWidget(results_);

    Bind::field(startDate_, *model_, &BetweenInputs::startDate);
    Bind::field(startTime_, *model_, &BetweenInputs::startTime);
    Bind::field(endDate_, *model_, &BetweenInputs::endDate);
    Bind::field(endTime_, *model_, &BetweenInputs::endTime);
    // A new zone is a new calendar: both fields keep the days they show.
    connect(&model, &AppModel::timeZoneIdentifierChanged, this, [this, &model] {
        startDate_->setCalendar(model.calendar());
        endDate_->setCalendar(model.calendar());
    });
    connect(&model, &AppModel::use24HourChanged, this, [this, &model] {
        startTime_->setUse24Hour(model.use24Hour());
        endTime_->setUse24Hour(model.use24Hour());
    });
    // Connected before appear() below, whose edit emits changed() and so already reaches
    // refresh().
    connect(model_, &BetweenModel::changed, this, &BetweenSection::refresh);
    // Made to be shown at once: the first appearance's day is set before the first layout.
    model_->appear();
    refresh();
}

void BetweenSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and do not count as an appearance.
    if (!event->spontaneous()) {
        model_->appear();
    }
}

// The span is worked out anew on each call, so the list needs no check of what changed.
void BetweenSection::refresh() {
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());
}
