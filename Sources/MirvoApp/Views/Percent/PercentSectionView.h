#pragma once

// The widget of one tab of the percentage page. Every section has the same shape: a column, 18 points
// apart, of its card of inputs and its result list (the increase / decrease tab adds a second card).
// A section binds its fields to the page's PercentModel: typing writes the model, and `refresh()`
// shows the model again (texts changed by a swap or a preset, the rows, the title).
//
// A section is made anew each time its tab is chosen, so it starts from the model's fresh defaults.

#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Views/Percent/PercentModel.h"

#include <QColor>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ResultList;
class Scheduler;
class QVBoxLayout;

namespace PercentLook {

/// The page's green, sRGB 0.12 / 0.62 / 0.35: the colour of the discount, tax, tip, margin, growth and
/// tolerance sections.
QColor toolTint();
/// The percentage module's own tint (the same components): compare, solve and increase / decrease.
QColor moduleTint();

} // namespace PercentLook

class PercentSectionView : public QWidget {
    Q_OBJECT

public:
    PercentSectionView(PercentModel& model, QColor tint, std::shared_ptr<Scheduler> scheduler,
                       QWidget* parent = nullptr);

    /// Shows the model's rows and title (the bound fields follow the model themselves).
    virtual void refresh();

    ResultList* results() const { return results_; }

protected:
    QVBoxLayout* column() const { return column_; }
    const PercentInputs& inputs() const { return model_.inputs(); }

    /// Adds a card of the section's inputs and gives its column.
    QVBoxLayout* addCard(const QString& title, const QString& symbol);
    /// Adds the result list below what is there.
    void addResults();

    /// A NumberField with the placeholder "0", bound to the field `access` reaches in the model's
    /// PercentInputs (Bind.h): `[](auto& s) -> auto& { return s.compare.aText; }`.
    template <class Access>
    NumberField* boundField(const QString& label, std::optional<QString> suffix, std::optional<QString> help,
                            double width, Access access) {
        auto* field = new NumberField(label, QStringLiteral("0"), std::move(suffix), std::move(help), width);
        Bind::field(field->box(), model_, access);
        return field;
    }

    PercentModel& model_;
    QColor tint_;

private:
    std::shared_ptr<Scheduler> scheduler_;
    QVBoxLayout* column_;
    ResultList* results_ = nullptr;
};

namespace PercentSectionViews {

/// The section of `tab`, over `model`.
PercentSectionView* make(PercentTab tab, PercentModel& model, std::shared_ptr<Scheduler> scheduler,
                         QWidget* parent = nullptr);

// One maker per tab, in the files of their Parts' pairs.
PercentSectionView* compare(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* solve(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* change(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* discount(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* tax(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* tip(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* margin(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* growth(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);
PercentSectionView* tolerance(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent);

} // namespace PercentSectionViews
