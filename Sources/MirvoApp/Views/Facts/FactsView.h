#pragma once

// The day facts page: the chosen date with its week strip, the facts with the Hijri date and the
// coming occasions, the Hijri-to-Gregorian converter and the weekday finder. Everything it shows comes
// from its FactsModel; the widgets only hand the user's changes to it.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Facts/FactsModel.h"

#include <memory>
#include <vector>

class CopyChip;
class DateInput;
class FoundDate;
class IntField;
struct PageContext;
class QComboBox;
class QLabel;
class QPushButton;
class ResultList;
class StripTile;
class WrappingRow;

class FactsView final : public ModulePage {
    Q_OBJECT

public:
    explicit FactsView(const PageContext& context, QWidget* parent = nullptr);

    FactsModel& model() const { return *model_; }
    DateInput* dateInput() const { return date_; }
    const std::vector<StripTile*>& tiles() const { return tiles_; }
    ResultList* results() const { return results_; }

    IntField* hijriDayField() const { return hDay_; }
    QComboBox* hijriMonthPicker() const { return hMonth_; }
    IntField* hijriYearField() const { return hYear_; }
    FoundDate* hijriFound() const { return hijriFound_; }
    QLabel* hijriMessage() const { return hijriMessage_; }

    QComboBox* ordinalPicker() const { return ordinal_; }
    QComboBox* weekdayPicker() const { return weekday_; }
    QComboBox* monthPicker() const { return finderMonth_; }
    IntField* yearField() const { return finderYear_; }
    FoundDate* finderFound() const { return finderFound_; }
    QLabel* finderMessage() const { return finderMessage_; }
    /// The "Next five" section (hidden when the list is empty).
    QWidget* nextFive() const { return nextFive_; }
    QLabel* nextFiveCaption() const { return nextFiveCaption_; }
    QPushButton* copyAllButton() const { return copyAll_; }
    const std::vector<CopyChip*>& nextFiveChips() const { return chips_; }

private:
    QWidget* pickCard();
    QWidget* hijriCard();
    QWidget* finderCard();
    /// Makes `date` the chosen day (a tile, a tool's "Show its facts above").
    void choose(Instant date);
    void refresh() override;
    void appear() override;

    FactsModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    QColor tint_;
    DateInput* date_ = nullptr;
    std::vector<StripTile*> tiles_;
    ResultList* results_ = nullptr;
    IntField* hDay_ = nullptr;
    QComboBox* hMonth_ = nullptr;
    IntField* hYear_ = nullptr;
    FoundDate* hijriFound_ = nullptr;
    QLabel* hijriMessage_ = nullptr;
    QComboBox* ordinal_ = nullptr;
    QComboBox* weekday_ = nullptr;
    QComboBox* finderMonth_ = nullptr;
    IntField* finderYear_ = nullptr;
    FoundDate* finderFound_ = nullptr;
    QLabel* finderMessage_ = nullptr;
    QWidget* nextFive_ = nullptr;
    QLabel* nextFiveCaption_ = nullptr;
    QPushButton* copyAll_ = nullptr;
    WrappingRow* chipRow_ = nullptr;
    std::vector<CopyChip*> chips_;
};
