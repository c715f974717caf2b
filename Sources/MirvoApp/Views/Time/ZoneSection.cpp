/*
 * Builds the tab's widgets around a ZoneModel and keeps the result list in step with it. The
 * inputs are bound to fields of the model's ZoneInputs; a change there makes the model emit
 * changed(), and refresh() then pulls the title and rows back out. The constructor follows a
 * strict order: widgets first, then bindings and connections, then the model's first appearance,
 * so that the values set by that appearance reach widgets that already exist.
 */
#include "MirvoApp/Views/Time/ZoneSection.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Columns.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/TimeInput.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Time/TimeLook.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

// An empty systemZone is replaced by the zone of this run before the model is made. The model is a
// child of the section, so Qt destroys it along with the section.
ZoneSection::ZoneSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, std::string systemZone,
                         QWidget* parent)
    : QWidget(parent),
      model_(new ZoneModel(model, scheduler,
                           systemZone.empty() ? TimeZone::system().identifier() : std::move(systemZone),
                           this)) {
    setObjectName(QStringLiteral("zoneSection"));
    const QColor tint = TimeLook::tint();
    QVBoxLayout* column = TimeLook::sectionColumn(this);

    auto* card = new Card(QStringLiteral("Moment to convert"), QStringLiteral("globe"), tint);
    QVBoxLayout* body = card->contentLayout();
    // The fields start from the model's values of this moment; the day set later by appear()
    // reaches them through the bindings below.
    date_ = new DateInput(QStringLiteral("Date"), model_->inputs().date, model.calendar(), tint, nullptr,
                          scheduler);
    time_ = new TimeInput(QStringLiteral("Time"), model_->inputs().time, model.use24Hour(), tint, nullptr,
                          scheduler);
    body->addWidget(date_);
    body->addWidget(time_);
    const QStringList zones = model_->zoneChoices();
    // Makes one zone picker; both get the same choices, and the object name tells them apart.
    auto picker = [&zones](const char* name) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        // The identifiers are shown as they are, in both languages.
        box->addItems(zones);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Zoom::setFont(box, Theme::Font::body);
        return box;
    };
    source_ = picker("sourceZone");
    target_ = picker("targetZone");
    auto* targetLine = new QWidget;
    auto* targetLayout = new QHBoxLayout(targetLine);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(targetLayout, 8);
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap"),
                           QStringLiteral("Swap the two zones"), false);
    targetLayout->addWidget(target_, 0, Qt::AlignVCenter);
    targetLayout->addWidget(swap_, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so the picker and the swap button stay together at the
    // leading edge.
    targetLayout->addStretch(1);
    auto* sourceLine = new QWidget;
    auto* sourceLayout = new QHBoxLayout(sourceLine);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->addWidget(source_);
    sourceLayout->addStretch(1);
    body->addWidget(new Columns(330, PageParts::captioned(QStringLiteral("From zone"), sourceLine),
                                PageParts::captioned(QStringLiteral("To zone"), targetLine)));
    column->addWidget(card);
    // The last use of scheduler, so it is moved here; the model and both input fields were given
    // copies.
    results_ = new ResultList(model, tint, TimeLook::emptyText(), Module::time, model_->title(), nullptr,
                              std::move(scheduler));
    results_->setDisplay(TimeLook::zoneDisplay);
    column->addWidget(results_);
    column->addWidget(
        new InfoNote(QStringLiteral("Conversions use each zone's real rules for the chosen date, so "
                                    "summer time is applied only when it was actually in force.")));

    Bind::field(date_, *model_, &ZoneInputs::date);
    Bind::field(time_, *model_, &ZoneInputs::time);
    // A zone outside the list (a settings zone it lacks) leaves its picker without a choice.
    Bind::field(source_, *model_, &ZoneInputs::sourceZone);
    Bind::field(target_, *model_, &ZoneInputs::targetZone);
    // The field is the context object, so Qt drops this connection when the field is destroyed.
    // The app model is handed in by reference and can outlive a section.
    connect(&model, &AppModel::timeZoneIdentifierChanged, date_,
            [this, &model] { date_->setCalendar(model.calendar()); });
    connect(&model, &AppModel::use24HourChanged, time_,
            [this, &model] { time_->setUse24Hour(model.use24Hour()); });
    // Connected before appear() below, whose edit already emits changed().
    connect(model_, &ZoneModel::changed, this, &ZoneSection::refresh);
    // Made to be shown at once: the first appearance's day and zones are set before the first layout.
    model_->appear();
    refresh();
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored, and are no new appearance. After the constructor's own call to appear(), the model's
// flag turns this one into a no-op.
void ZoneSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        model_->appear();
    }
}

// Runs after an input edit and also after a change of the app model, which ZoneModel passes on as
// its own changed().
void ZoneSection::refresh() {
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());
}
