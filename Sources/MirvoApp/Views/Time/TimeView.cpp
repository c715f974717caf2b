#include "MirvoApp/Views/Time/TimeView.h"

#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Time/BetweenSection.h"
#include "MirvoApp/Views/Time/ShiftLengthSection.h"
#include "MirvoApp/Views/Time/TimeLook.h"
#include "MirvoApp/Views/Time/ZoneSection.h"

#include <QVBoxLayout>

TimeView::TimeView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::time, parent), app_(context.model), model_(new TimeModel(context.model, this)),
      scheduler_(context.scheduler), systemZone_(context.systemZone) {
    tabs_ = new PillTabs(
        {{QString::fromLatin1(rawValue(TimeTab::shift)), QStringLiteral("Shift length"),
          QStringLiteral("timer")},
         {QString::fromLatin1(rawValue(TimeTab::between)), QStringLiteral("Between two date-times"),
          QStringLiteral("calendar.day.timeline.left")},
         {QString::fromLatin1(rawValue(TimeTab::zones)), QStringLiteral("Time zones"),
          QStringLiteral("globe")}},
        TimeLook::tint());
    content()->addWidget(tabs_);
    connect(tabs_, &PillTabs::activated, model_, [this](const QVariant& value) {
        model_->setTab(timeTabFromRaw(toStdString(value.toString())).value_or(TimeTab::shift));
    });
    connect(model_, &TimeModel::tabChanged, this, &TimeView::showTab);
    // The page is made to be shown at once: the saved tab is made first, not the default one and then it.
    model_->appear();
    showTab();
    content()->addStretch(1);
}

void TimeView::appear() {
    model_->appear();
}

void TimeView::showTab() {
    tabs_->setSelection(QString::fromLatin1(rawValue(model_->tab())));
    if (section_ && shown_ == model_->tab()) {
        return;
    }
    shown_ = model_->tab();
    QWidget* old = section_;
    switch (shown_) {
    case TimeTab::shift:
        section_ = new ShiftLengthSection(app_, scheduler_);
        break;
    case TimeTab::between:
        section_ = new BetweenSection(app_, scheduler_);
        break;
    case TimeTab::zones:
        section_ = new ZoneSection(app_, scheduler_, systemZone_);
        break;
    }
    if (old) {
        content()->replaceWidget(old, section_);
        old->hide();
        old->deleteLater();
    } else {
        content()->addWidget(section_);
    }
    // Built apart from the page, the section takes the page's zoom; a page not yet on screen gives its
    // whole content the zoom as it appears.
    if (isVisible()) {
        Zoom::refresh(section_);
    }
    PageParts::setShown(section_, true);
}
