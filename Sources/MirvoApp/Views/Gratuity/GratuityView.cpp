#include "MirvoApp/Views/Gratuity/GratuityView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/StepperField.h"

#include <QVBoxLayout>

GratuityView::GratuityView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::gratuity, parent), scheduler_(context.scheduler),
      model_(new GratuityModel(context.model, scheduler_->now(), this)) {
    // The page is made to be shown at once: its first appearance sets its days now, so that the rows
    // are there when Qt first lays the page out. Set as the page appeared, the rows made the page taller
    // after that, and that height, with the scroll bar it calls for, painted the whole page again.
    model_->appear(scheduler_->now());
    const QColor tint = Module(Module::gratuity).tint().color();
    content()->addWidget(serviceCard());
    results_ = new ResultList(context.model, tint, model_->emptyMessage(), Module::gratuity,
                              QString::fromLatin1(GratuityModel::title), nullptr, scheduler_);
    content()->addWidget(results_);
    note_ = new InfoNote(GratuityModel::ruleNote());
    content()->addWidget(note_);
    content()->addStretch(1);
    follow(model_);
}

QWidget* GratuityView::serviceCard() {
    AppModel& app = model_->appModel();
    const QColor tint = Module(Module::gratuity).tint().color();
    auto* card = new Card(QStringLiteral("Service"), QStringLiteral("briefcase.fill"), tint);
    QVBoxLayout* body = card->contentLayout();

    auto* days = new WrappingRow(16);
    start_ = new DateInput(QStringLiteral("First day of work"), model_->inputs().start, app.calendar(), tint,
                           nullptr, scheduler_);
    start_->setObjectName(QStringLiteral("start"));
    end_ = new DateInput(QStringLiteral("Last day of work"), model_->inputs().end, app.calendar(), tint,
                         nullptr, scheduler_);
    end_->setObjectName(QStringLiteral("end"));
    days->addWidget(start_);
    days->addWidget(end_);
    body->addWidget(days);
    Bind::field(start_, *model_, &GratuityInputs::start);
    Bind::field(end_, *model_, &GratuityInputs::end);
    // A new zone is a new calendar: the fields keep the days they show and hand them back in it.
    connect(&app, &AppModel::timeZoneIdentifierChanged, this, [this] {
        const Calendar calendar = model_->appModel().calendar();
        start_->setCalendar(calendar);
        end_->setCalendar(calendar);
    });

    auto* pay = new WrappingRow(16);
    basic_ = new NumberField(QStringLiteral("Last basic salary (monthly)"), QStringLiteral("0"),
                             QStringLiteral("AED"),
                             QStringLiteral("Basic only: without housing or other allowances"), 170);
    basic_->setObjectName(QStringLiteral("basic"));
    unpaid_ =
        new StepperField(model_->inputs().unpaid, {0, GratuityModel::maxUnpaidDays}, QStringLiteral("0"), 70);
    unpaid_->setObjectName(QStringLiteral("unpaid"));
    pay->addWidget(basic_);
    pay->addWidget(PageParts::captioned(QStringLiteral("Unpaid leave days"), unpaid_));
    body->addWidget(pay);
    Bind::field(basic_->box(), *model_, &GratuityInputs::basicText);
    Bind::field(unpaid_, *model_, &GratuityInputs::unpaid);
    return card;
}

void GratuityView::refresh() {
    results_->setEmptyMessage(model_->emptyMessage());
    results_->setRows(model_->rows());
}
