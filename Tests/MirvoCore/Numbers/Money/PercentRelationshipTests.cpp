/*
 * Checks percentage arithmetic between two numbers, solving for a missing term, and raising or
 * lowering a value by a percent. Where a calculation produces result rows, rowLines turns them
 * into text with their weight and tone, so wording, order, rounding and colour are compared
 * together. Single results are compared as decimal text, and show writes a missing one as
 * "absent". The tests share no state and can run in any order, but many pick rows by index, so
 * adding or removing a row moves the expectations after it.
 */
#include "MirvoCore/Numbers/PercentMath.h"
#include "RowText.h"

#include <gtest/gtest.h>

using PercentMath::Relationship;
using PercentMath::SolveTarget;
using Lines = std::vector<std::string>;

// The two directions differ because each divides by its own start: 20 ÷ 80 is +25%, while −20 ÷
// 100 is -20%. The percentage difference divides by the mean instead, 20 ÷ 90 = 22.2222%, cut to
// four places. Signed changes carry an up or down tone; shares, ratio and mean stay neutral.
TEST(PercentRelationship, RowsForEightyToAHundred) {
    EXPECT_EQ(rowLines(Relationship{80, 100}.rows()),
              (Lines{
                  "Change A → B: +25%  (increase — B is 125% of A) [headline up]",
                  "Percentage difference: 22.2222%  (relative to the mean of A and B) [headline neutral]",
                  "Absolute difference (B − A): 20 [primary up]",
                  "A is this much of B: 80% [primary neutral]",
                  "B is this much of A: 125% [primary neutral]",
                  "Change B → A: -20%  (the reverse trip is not the same number) [detail down]",
                  "B ÷ A: ×1.25 [detail neutral]",
                  "Ratio A : B: 1 : 1.25 [detail neutral]",
                  "If A and B are percentages: 20 pp  (percentage-point difference) [detail neutral]",
                  "Mean of A and B: 90 [detail neutral]",
              }));
}

TEST(PercentRelationship, ZeroesLeaveOutTheRowsThatDivideByThem) {
    // A = 0: no change from A, no B of A, no multiplier or ratio.
    EXPECT_EQ(rowLines(Relationship{0, 5}.rows()),
              (Lines{
                  "Change A → B: undefined  (A is zero) [headline neutral]",
                  "Percentage difference: 200%  (relative to the mean of A and B) [headline neutral]",
                  "Absolute difference (B − A): 5 [primary up]",
                  "A is this much of B: 0% [primary neutral]",
                  "Change B → A: -100%  (the reverse trip is not the same number) [detail down]",
                  "If A and B are percentages: 5 pp  (percentage-point difference) [detail neutral]",
                  "Mean of A and B: 2.5 [detail neutral]",
              }));
    // A mean of zero: only the percentage difference goes.
    const Lines opposite = rowLines(Relationship{5, -5}.rows());
    // Nine is the full table of ten rows less the percentage difference, so rows after it move up
    // by one: the ratio, index 7 in the full table, is index 6 here. ASSERT stops the test before
    // a short list could be indexed past its end.
    ASSERT_EQ(opposite.size(), 9u);
    EXPECT_EQ(opposite[0], "Change A → B: -200%  (decrease — B is -100% of A) [headline down]");
    EXPECT_EQ(opposite[1], "Absolute difference (B − A): -10 [primary down]");
    EXPECT_EQ(opposite[6], "Ratio A : B: 1 : -1 [detail neutral]");
}

// The change divides by the size of A, not by A itself, so its sign follows the direction of
// travel. From -50 to -25 it is 25 ÷ 50 = +50%, where dividing by -50 would give a fall. The share
// in brackets does divide by A itself: -25 ÷ -50 is 50%. Equal values say "increase" but carry no
// plus sign and a neutral tone.
TEST(PercentRelationship, ChangeFollowsTheDirectionEvenFromANegativeStart) {
    struct Case {
        const char* a;
        const char* b;
        const char* firstRow;
    } cases[] = {
        {"7", "7", "Change A → B: 0%  (increase — B is 100% of A) [headline neutral]"},
        {"-50", "-25", "Change A → B: +50%  (increase — B is 50% of A) [headline up]"},
        {"-25", "-50", "Change A → B: -100%  (decrease — B is 200% of A) [headline down]"},
        {"3", "1", "Change A → B: -66.6667%  (decrease — B is 33.3333% of A) [headline down]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowLines(Relationship{dec(c.a), dec(c.b)}.rows()).front(), c.firstRow)
            << c.a << " → " << c.b;
    }
    // The way back starts at -25 and ends at -50, so it is −25 ÷ 25 = -100%, again over the size
    // of the start.
    EXPECT_EQ(show(Relationship{-50, -25}.changeBToA()), "-100");
}

TEST(PercentRelationship, ValuesBeyondTheDecimalRangeReadAsADash) {
    // 9e164 × 100 does not fit the decimal type: what is built on it reads "—" (never "—%"), and the
    // change still shows its direction.
    const Decimal huge = dec("9e164");
    const Relationship r{huge, 1};
    EXPECT_EQ(r.aOfB(), std::nullopt);
    const Lines lines = rowLines(r.rows());
    // The share 1 ÷ 9e164 is far below the places shown and reads 0%. The change itself has no
    // value, so "decrease" and the down tone must come from comparing A with B, not from the
    // computed percent.
    EXPECT_EQ(lines[0], "Change A → B: —  (decrease — B is 0% of A) [headline down]");
    EXPECT_EQ(lines[3], "A is this much of B: — [primary neutral]");
    // Unlike the headline, this row takes its tone from its own value, so a missing value makes it
    // neutral.
    EXPECT_EQ(lines[5], "Change B → A: —  (the reverse trip is not the same number) [detail neutral]");

    // Their sum does not fit either.
    const Lines twice = rowLines(Relationship{huge, huge}.rows());
    // The difference is 0, so the change is still known. The share is a dash although huge ÷ huge
    // is 1, which shows that the multiplication by 100 comes before the division.
    EXPECT_EQ(twice[0], "Change A → B: 0%  (increase — B is — of A) [headline neutral]");
    EXPECT_EQ(twice[1], "Percentage difference: —  (relative to the mean of A and B) [headline neutral]");
    EXPECT_EQ(twice.back(), "Mean of A and B: — [detail neutral]");
    // Index 1 is the absolute difference here because the mean of the two is zero and the
    // percentage difference row is left out. The difference, 1.8e165, does not fit.
    EXPECT_EQ(rowLines(Relationship{-huge, huge}.rows())[1],
              "Absolute difference (B − A): — [primary neutral]");
}

// Each target rearranges result = percent × value ÷ 100: 15 × 200 ÷ 100 = 30, 30 ÷ 200 × 100 = 15
// and 30 ÷ 15 × 100 = 200. The answer is absent when one of the two needed inputs is missing, when
// the divisor is zero or when the product does not fit. An empty input is not read as zero.
TEST(PercentSolve, SolvesForTheTargetFromTheOtherTwo) {
    const std::optional<Decimal> none;
    struct Case {
        SolveTarget target;
        std::optional<Decimal> percent, value, result;
        const char* expected;
    } cases[] = {
        {SolveTarget::result, dec("15"), dec("200"), none, "30"},
        {SolveTarget::result, dec("15"), dec("200"), dec("999"), "30"}, // the target's input is ignored
        {SolveTarget::percent, none, dec("200"), dec("30"), "15"},
        {SolveTarget::percent, none, dec("0"), dec("5"), "absent"},
        {SolveTarget::value, dec("15"), none, dec("30"), "200"},
        {SolveTarget::value, dec("0"), none, dec("30"), "absent"},
        {SolveTarget::value, dec("3"), none, dec("1"), "33.333333333333333333333333333333333333"},
        {SolveTarget::result, none, dec("200"), dec("30"), "absent"},
        {SolveTarget::percent, dec("15"), none, dec("30"), "absent"},
        {SolveTarget::result, dec("9e100"), dec("9e100"), none, "absent"}, // beyond the range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(PercentMath::solve(c.target, c.percent, c.value, c.result)), c.expected)
            << PercentMath::rawValue(c.target);
    }
}

// The round trip covers each listed target, so a new one needs both conversions. The first
// position in the list is fixed as well, and matching is case-sensitive.
TEST(PercentSolve, TargetsComeFromTheirExactRawValues) {
    for (SolveTarget t : PercentMath::allSolveTargets) {
        EXPECT_EQ(PercentMath::solveTargetFromRaw(PercentMath::rawValue(t)), t);
    }
    EXPECT_EQ(PercentMath::rawValue(PercentMath::allSolveTargets[0]), "result");
    EXPECT_EQ(PercentMath::solveTargetFromRaw("Result"), std::nullopt);
    EXPECT_EQ(PercentMath::solveTargetFromRaw(""), std::nullopt);
}

// Applying multiplies by 1 + percent ÷ 100 and undoing divides by the same factor: 80 × 1.25 = 100
// and 110 ÷ 1.1 = 100. A percent of -100 makes that factor zero, so nothing can be undone and the
// result is absent. Applying has no division and returns a plain decimal.
TEST(PercentChange, ApplyingAndUndoingAChange) {
    EXPECT_EQ(PercentMath::applyChange(80, 25).toString(), "100");
    EXPECT_EQ(PercentMath::applyChange(dec("19.99"), dec("-12.5")).toString(), "17.49125");
    EXPECT_EQ(show(PercentMath::reverseChange(110, 10)), "100");
    EXPECT_EQ(show(PercentMath::reverseChange(110, -100)), "absent");
    EXPECT_EQ(show(PercentMath::reverseChange(90, -10)), "100");
}

// The reverse rows divide, they do not subtract: 200 ÷ 1.125 = 177.777778 and 200 ÷ 0.875 =
// 228.571429, at six places. The bracketed amount uses the typographic minus "−", while negative
// values elsewhere in the rows use the plain hyphen, so the two must not be swapped in the
// expected text.
TEST(PercentChange, RowsOfARise) {
    EXPECT_EQ(rowLines(PercentMath::change(200, dec("12.5")).rows()),
              (Lines{
                  "Increased by 12.5%: 225  (+25) [headline up]",
                  "Decreased by 12.5%: 175  (−25) [headline down]",
                  "Amount of the change: 25 [primary neutral]",
                  "Before a 12.5% increase: 177.777778  (reverse: original was this before the rise) [detail "
                  "neutral]",
                  "Before a 12.5% decrease: 228.571429  (reverse: original was this before the drop) [detail "
                  "neutral]",
              }));
    // Undoing a 100 % fall is impossible.
    EXPECT_EQ(rowLines(PercentMath::change(50, 100).rows())[4],
              "Before a 100% decrease: —  (reverse: original was this before the drop) [detail neutral]");
}

TEST(PercentChange, ANegativePercentWritesTheSignOfTheRealChangeOnce) {
    // Raising by −10 % is a fall of 10 and lowering by it a rise: never "+-10" or "−-10".
    EXPECT_EQ(rowLines(PercentMath::change(100, -10).rows()),
              (Lines{
                  "Increased by -10%: 90  (−10) [headline down]",
                  "Decreased by -10%: 110  (+10) [headline up]",
                  "Amount of the change: -10 [primary neutral]",
                  "Before a -10% increase: 111.111111  (reverse: original was this before the rise) [detail "
                  "neutral]",
                  "Before a -10% decrease: 90.909091  (reverse: original was this before the drop) [detail "
                  "neutral]",
              }));
    // A negative value turns the change around the same way.
    const Lines fromNegative = rowLines(PercentMath::change(-40, 50).rows());
    // Half of -40 is -20, so raising gives -40 − 20 = -60, a move downwards, and lowering gives
    // -20, a move upwards.
    EXPECT_EQ(fromNegative[0], "Increased by 50%: -60  (−20) [headline down]");
    EXPECT_EQ(fromNegative[1], "Decreased by 50%: -20  (+20) [headline up]");
    // No change at all keeps each row's own sign and a neutral tone.
    const Lines none = rowLines(PercentMath::change(100, 0).rows());
    EXPECT_EQ(none[0], "Increased by 0%: 100  (+0) [headline neutral]");
    EXPECT_EQ(none[1], "Decreased by 0%: 100  (−0) [headline neutral]");
}
