#pragma once

// The converter page: the Units/Currency strip and the tab on screen under it. The tab remembered under
// "tab.converter" is restored each time the page comes on screen, and a tab is made afresh each time
// it is chosen, so it starts again from its own defaults and remembered settings.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Converter/ConverterModel.h"

#include <memory>
#include <optional>

class AppModel;
class CurrencySection;
class PillTabs;
class RunServices;
class Scheduler;
class UnitsSection;
struct PageContext;

class ConverterView final : public ModulePage {
    Q_OBJECT

public:
    explicit ConverterView(const PageContext& context, QWidget* parent = nullptr);

    ConverterModel& model() const { return *model_; }
    PillTabs* modes() const { return modes_; }
    /// The tab on screen: the remembered one, made with the page.
    UnitsSection* unitsSection() const;
    CurrencySection* currencySection() const;

private:
    void refresh() override;
    void appear() override;

    AppModel& app_;
    std::shared_ptr<Scheduler> scheduler_;
    RunServices& services_;
    ConverterModel* model_;
    PillTabs* modes_;
    QWidget* section_ = nullptr;
    std::optional<ConverterModel::Mode> sectionMode_;
};
