#pragma once

// What the percentage page does, without a widget: the tab on show and its memory in the setting
// "tab.percent", and the inputs of the nine tabs (PercentInputs.h). The page starts on compare;
// when it comes on screen it restores the stored tab, and every later change of tab is written back.
// Choosing another tab starts its inputs afresh at their defaults; only the choice of tab survives.

// Qt before the core: moc (Qt 6.4) cannot read <concepts>, which the core's Decimal brings in, unless a
// Qt header came first.
#include <QObject>
#include <QString>

#include "MirvoApp/Views/Percent/PercentInputs.h"

#include <utility>
#include <vector>

class AppModel;

class PercentModel final : public QObject {
    Q_OBJECT

public:
    explicit PercentModel(AppModel& model, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    PercentTab tab() const { return tab_; }
    /// Shows `tab` with its inputs at their defaults and stores it; choosing the tab on show changes
    /// nothing.
    void setTab(PercentTab tab);
    /// The page came on screen: the stored tab, or compare for a missing or unknown value.
    void appear();

    const PercentInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(PercentInputs&)`, keeps the tip's split within its range and
    /// tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        keepInRange(inputs_);
        emit changed();
    }

    // What the result list of the tab on show gets.
    std::vector<ResultRow> rows() const { return inputs_.rows(tab_); }
    QString title() const;
    QString emptyMessage() const;

signals:
    /// Any input changed, or the tab did (after tabChanged).
    void changed();
    /// Another tab is on show; its inputs start from their defaults.
    void tabChanged();

private:
    static void keepInRange(PercentInputs& inputs);

    AppModel& model_;
    PercentTab tab_ = PercentTab::compare;
    PercentInputs inputs_;
};
