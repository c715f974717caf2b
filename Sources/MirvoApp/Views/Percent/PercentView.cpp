/*
 * Connects the strip of tabs to the model and keeps one section on show. A press only tells the
 * model; the model's tabChanged then leads to showSection, which replaces the old section with a
 * new one. The chosen tab therefore lives in the model alone, and refresh marks the pill from it
 * before the section shows its values.
 */
#include "MirvoApp/Views/Percent/PercentView.h"

#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Percent/PercentSectionView.h"

#include <QVBoxLayout>

PercentView::PercentView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::percent, parent), model_(new PercentModel(context.model, this)),
      scheduler_(context.scheduler) {
    std::vector<PillOption> options;
    for (const auto& option : PercentTabs::options()) {
        options.push_back({toQString(PercentTabs::rawValue(option.value)), toQString(option.label),
                           toQString(option.icon)});
    }
    tabs_ = new PillTabs(std::move(options), PercentLook::moduleTint());
    tabs_->setObjectName(QStringLiteral("percentTabs"));
    content()->addWidget(tabs_);

    auto* holder = new QWidget;
    sectionLayout_ = new QVBoxLayout(holder);
    sectionLayout_->setContentsMargins(0, 0, 0, 0);
    content()->addWidget(holder);
    content()->addStretch(1);

    connect(tabs_, &PillTabs::activated, this, [this](const QVariant& value) {
        // A value that names no tab is dropped, and the model keeps its tab.
        if (const auto tab = PercentTabs::fromRaw(toStdString(value.toString()))) {
            model_->setTab(*tab);
        }
    });
    connect(model_, &PercentModel::tabChanged, this, &PercentView::showSection);
    // The starting tab is built directly, since the connection above answers only later changes.
    showSection();
    follow(model_);
}

void PercentView::appear() {
    model_->appear();
}

void PercentView::showSection() {
    // The old section lives on until control returns to the event loop, so it is taken out of the
    // layout and hidden at once; otherwise it could show beside the new one for a moment.
    if (section_) {
        sectionLayout_->removeWidget(section_);
        section_->hide();
        section_->deleteLater();
    }
    section_ = PercentSectionViews::make(model_->tab(), *model_, scheduler_);
    // The section is made without a parent; adding it to the layout gives it to the holder, which
    // then owns it.
    sectionLayout_->addWidget(section_);
    Zoom::refresh(section_);
}

void PercentView::refresh() {
    tabs_->setSelection(toQString(PercentTabs::rawValue(model_->tab())));
    if (section_) {
        section_->refresh();
    }
}
