#include "MirvoApp/Views/Converter/ConverterView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/ContentSlot.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Views/Converter/CurrencySection.h"
#include "MirvoApp/Views/Converter/UnitsSection.h"

#include <QVBoxLayout>

ConverterView::ConverterView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::converter, parent), app_(context.model), scheduler_(context.scheduler),
      services_(context.services),
      model_(new ConverterModel(app_.store(), ConverterModel::Mode::units, this)) {
    setObjectName(QStringLiteral("converterPage"));
    using Mode = ConverterModel::Mode;
    modes_ = new PillTabs(
        {{ConverterModel::rawValue(Mode::units), QStringLiteral("Units"), QStringLiteral("ruler.fill")},
         {ConverterModel::rawValue(Mode::currency), QStringLiteral("Currency"),
          QStringLiteral("banknote.fill")}},
        Module(Module::converter).tint().color(), this);
    modes_->setObjectName(QStringLiteral("modes"));
    connect(modes_, &PillTabs::activated, model_, [this](const QVariant& value) {
        model_->setMode(ConverterModel::modeFromRaw(toStdString(value.toString())).value_or(Mode::units));
    });
    content()->addWidget(modes_);
    content()->addStretch(1);
    // The page is made to be shown at once: its remembered tab is read now, so that the tab is made with
    // the page and is there when Qt first lays the page out. Made as the page appeared, the tab made the
    // page taller after that, and the scroll bar it called for was painted once more.
    model_->appear();
    follow(model_);
}

UnitsSection* ConverterView::unitsSection() const {
    return qobject_cast<UnitsSection*>(section_);
}

CurrencySection* ConverterView::currencySection() const {
    return qobject_cast<CurrencySection*>(section_);
}

void ConverterView::appear() {
    model_->appear();
    refresh();
}

void ConverterView::refresh() {
    const ConverterModel::Mode mode = model_->mode();
    modes_->setSelection(ConverterModel::rawValue(mode));
    // The first tab made is the remembered one, never the first tab before it is known: that one would
    // show (and hand to history) what the user did not open.
    if (sectionMode_ == mode) {
        return;
    }
    sectionMode_ = mode;
    QWidget* next = nullptr;
    if (mode == ConverterModel::Mode::units) {
        next = new UnitsSection(app_, scheduler_);
    } else {
        // The run's rate service, made the first time a currency tab needs it.
        next = new CurrencySection(app_, scheduler_, RateSource::of(services_.rates()));
    }
    ContentSlot::replace(content(), content()->indexOf(modes_) + 1, section_, next);
}
