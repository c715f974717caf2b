#pragma once

// The percentage page: nine small percentage calculators under a strip of pill tabs. The page starts
// on compare and, when it comes on screen, restores the tab stored in "tab.percent"; each choice of a
// tab stores it and builds that tab's section afresh, at its defaults.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Percent/PercentModel.h"

#include <memory>

struct PageContext;
class PercentSectionView;
class PillTabs;
class QVBoxLayout;
class Scheduler;

class PercentView final : public ModulePage {
    Q_OBJECT

public:
    explicit PercentView(const PageContext& context, QWidget* parent = nullptr);

    PercentModel& model() const { return *model_; }
    PillTabs* tabs() const { return tabs_; }
    /// The section of the tab on show.
    PercentSectionView* section() const { return section_; }

private:
    void refresh() override;
    void appear() override;
    void showSection();

    PercentModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    PillTabs* tabs_;
    QVBoxLayout* sectionLayout_;
    PercentSectionView* section_ = nullptr;
};
