#pragma once

// The time page: the tab strip and, under it, the one section of the chosen tab: the shift length
// (ShiftLengthSection), the span between two date-times (BetweenSection) or the conversion between two
// time zones (ZoneSection). A section is made anew each time its tab is shown, so it starts again from
// its own first values.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Time/TimeModel.h"

#include <QWidget>

#include <memory>
#include <string>

class AppModel;
struct PageContext;
class PillTabs;

class TimeView final : public ModulePage {
    Q_OBJECT

public:
    explicit TimeView(const PageContext& context, QWidget* parent = nullptr);

    TimeModel& model() const { return *model_; }
    PillTabs* tabs() const { return tabs_; }
    /// The section on show: a ShiftLengthSection, BetweenSection or ZoneSection.
    QWidget* section() const { return section_; }

private:
    void showTab();
    void appear() override;

    AppModel& app_;
    TimeModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    std::string systemZone_;
    PillTabs* tabs_;
    QWidget* section_ = nullptr;
    TimeTab shown_ = TimeTab::shift;
};
