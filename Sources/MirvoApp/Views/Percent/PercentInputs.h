#pragma once

// The nine calculators of the percentage page, without a widget: one inputs struct a tab (its widget is
// that tab's section, PercentSectionView.h). Each holds its inputs as the texts typed (never normalised) and
// a few choices, starts at its defaults, and gives on demand the rows the page shows, the title those rows
// are saved under (built from the raw texts, so "1,000" stays "1,000") and the text shown when there are no
// rows. The arithmetic is the core's PercentMath; a tab computes only the few figures the core leaves to the
// page (solve's rows, adding tax, raising by one percentage, a price for a target markup).
//
// A figure the page computes that leaves the decimal range gives no rows rather than a row of dashes.

#include "MirvoCore/Numbers/PercentMath.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The tabs of the page, in the order of its strip; the raw values are the names.
enum class PercentTab : std::uint8_t {
    compare,
    solve,
    change,
    discount,
    tax,
    tip,
    margin,
    growth,
    tolerance
};

/// One choice of a strip: its value, its English label and its symbol.
template <class Value> struct PercentOption {
    Value value;
    std::string_view label;
    std::string_view icon;
};

namespace PercentTabs {

/// The setting that remembers the last tab.
inline constexpr std::string_view settingKey = "tab.percent";

const std::array<PercentOption<PercentTab>, 9>& options();
std::string_view rawValue(PercentTab tab);
/// Exactly one of the nine raw values; none for anything else (capitals, trailing letters, "").
std::optional<PercentTab> fromRaw(std::string_view raw);

} // namespace PercentTabs

/// Cuts `text` at each of `separators` and drops the empty pieces; pieces keep their spaces.
std::vector<std::string_view> splitPieces(std::string_view text, std::string_view separators);

struct CompareInputs {
    static constexpr std::string_view emptyMessage = "Type two numbers to compare them.";

    std::string aText = "50";
    std::string bText = "75";

    std::vector<ResultRow> rows() const;
    std::string title() const;
    void swap();
};

struct SolveInputs {
    static constexpr std::string_view emptyMessage = "Fill the two active fields to solve for the third.";
    static constexpr std::string_view title = "Solve percentage";
    static const std::array<PercentOption<PercentMath::SolveTarget>, 3>& targets();

    PercentMath::SolveTarget target = PercentMath::SolveTarget::result;
    std::string percentText = "15";
    std::string valueText = "200";
    std::string resultText = "30";

    /// The solved number; the text of the field being solved for takes no part.
    std::optional<Decimal> answer() const;
    std::vector<ResultRow> rows() const;
};

struct ChangeInputs {
    static constexpr std::string_view emptyMessage = "Enter a value and a percentage.";

    std::string valueText = "1200";
    std::string percentText = "12.5";
    std::string chainText;

    std::vector<ResultRow> rows() const;
    std::string title() const;
    /// The chain cut at "," and ";", each piece that reads as a number, in order.
    std::vector<Decimal> chainSteps() const;
    /// The chain applied to the value; empty without a value or without a step. Shown on the chain card,
    /// never copied or saved.
    std::vector<ResultRow> chainRows() const;
};

struct DiscountInputs {
    static constexpr std::string_view emptyMessage = "Enter a price and a discount.";
    static constexpr std::array<int, 5> presets{10, 15, 20, 25, 50};

    std::string priceText = "250";
    std::string discountText = "20";

    /// The discount text cut at ",", "+" and ";", each piece that reads as a number, in order.
    std::vector<Decimal> percents() const;
    std::vector<ResultRow> rows() const;
    std::string title() const;
    /// Replaces the whole discount text (a list too) with the preset's digits.
    void applyPreset(int percent);
    /// The discount field's warning: some piece of the list holds more than blanks and is no number.
    static bool listShowsError(std::string_view text);
};

struct TaxInputs {
    enum class Direction : std::uint8_t { fromNet, fromGross };
    static constexpr std::string_view emptyMessage = "Enter an amount and a rate.";
    static constexpr std::array<int, 4> presets{5, 10, 15, 20};
    static const std::array<PercentOption<Direction>, 2>& directions();

    Direction direction = Direction::fromNet;
    std::string amountText = "1000";
    std::string rateText = "5";

    std::vector<ResultRow> rows() const;
    std::string title() const;
    /// The amount field's label follows the direction.
    std::string_view amountLabel() const;
    void applyPreset(int percent);
};

struct TipInputs {
    static constexpr std::string_view emptyMessage = "Enter a bill amount.";
    static constexpr std::array<int, 5> presets{5, 10, 12, 15, 20};
    static constexpr std::int64_t minPeople = 1;
    static constexpr std::int64_t maxPeople = 200;

    std::string billText = "480";
    std::string rateText = "10";
    std::int64_t people = 4;
    PercentMath::SplitRounding rounding = PercentMath::SplitRounding::exact;

    std::vector<ResultRow> rows() const;
    std::string title() const;
    void applyPreset(int percent);
    /// Keeps the count within 1 to 200.
    void setPeople(std::int64_t count);
};

struct MarginInputs {
    enum class Mode : std::uint8_t { fromPrice, targetMargin, targetMarkup };
    static constexpr std::string_view emptyMessage = "Enter a cost to begin.";
    static const std::array<PercentOption<Mode>, 3>& modes();

    Mode mode = Mode::fromPrice;
    std::string costText = "80";
    std::string priceText = "100";
    std::string targetText = "35";

    std::vector<ResultRow> rows() const;
    std::string title() const;
    /// The target field's label in the target modes.
    std::string_view targetLabel() const;
    void swap();
};

struct GrowthInputs {
    static constexpr std::string_view emptyMessage = "Enter a start, an end and a number of periods.";

    std::string startText = "250000";
    std::string endText = "410000";
    std::string periodsText = "5";

    std::vector<ResultRow> rows() const;
    std::string title() const;
    void swap();
};

struct ToleranceInputs {
    static constexpr std::string_view emptyMessage = "Enter an expected and a measured value.";
    static constexpr std::string_view title = "Tolerance check";

    std::string expectedText = "200";
    std::string measuredText = "196.5";
    bool useTolerance = true;
    std::string toleranceText = "2";

    std::vector<ResultRow> rows() const;
    void swap();
};

/// The inputs of all nine tabs. Only the tab on show is drawn; choosing another tab starts every tab's
/// inputs afresh.
struct PercentInputs {
    CompareInputs compare;
    SolveInputs solve;
    ChangeInputs change;
    DiscountInputs discount;
    TaxInputs tax;
    TipInputs tip;
    MarginInputs margin;
    GrowthInputs growth;
    ToleranceInputs tolerance;

    /// The rows, the title and the empty text of one tab.
    std::vector<ResultRow> rows(PercentTab tab) const;
    std::string title(PercentTab tab) const;
    static std::string_view emptyMessage(PercentTab tab);
};
