/*
 * Tests the unit converter: the rounding of its figures, the model that turns an amount and two
 * units into rows and a title, and the picker entries. A test in the Units fixture opens a model
 * on the fixture's store, edits the inputs and reads what follows from them. The kind of unit
 * governs the rest: choosing another one brings in its default pair, keeps the amount and is
 * remembered in the store. Unit names depend on CalendarKit::arabicNames, so expected texts are
 * built from the unit tables or checked in English only.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Views/Converter/ConverterParts.h"
#include "MirvoApp/Views/Converter/UnitsModel.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Only for texts known to be numbers: the result of fromString() is dereferenced without a check.
Decimal number(const char* text) {
    return *Decimal::fromString(text);
}

// A row reads like "1 mi =: 1 mi", because the label brings its own equals sign and plainText()
// adds the colon.
std::vector<std::string> plain(const std::vector<ResultRow>& rows) {
    std::vector<std::string> texts;
    for (const ResultRow& row : rows) {
        texts.push_back(row.plainText());
    }
    return texts;
}

/// " in kilometre" in English, " إلى " and the Arabic name while the names are Arabic.
std::string into(const char* id, UnitKind kind, const char* english) {
    // The caller gives the English word in lower case, as the label has it, while the tables'
    // names are capitalised; in Arabic the argument is ignored. The id must belong to the kind,
    // since the unit found is dereferenced.
    return CalendarKit::arabicNames ? " \u0625\u0644\u0649 " + UnitConvert::unit(id, kind)->displayName()
                                    : std::string(" in ") + english;
}

class Units : public PageTest::PageFixture {
protected:
    // All models of a test share the fixture's store, so a kind stored by the test or by an
    // earlier model is there when the next one appears.
    std::unique_ptr<UnitsModel> open() {
        auto units = std::make_unique<UnitsModel>(*store);
        units->appear();
        return units;
    }
};

} // namespace

// A figure of 1 or more is rounded to six places. Below 1 it gets seven, and one more for each
// zero after the point, so small values keep about seven digits: 0.66666666666 gives 0.6666667,
// and 0.0000001234567 keeps all of its 13 places. 1e-30 lies beyond the limit of 24 places and
// becomes 0.
TEST(ConverterFigure, SixPlacesAboveOneAndOneMoreForEachTenthBelow) {
    const struct {
        const char* value;
        const char* shown;
    } cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"1234567.1234567", "1,234,567.123457"},
        {"0.5", "0.5"},
        {"-0.5", "-0.5"},
        {"0.66666666666", "0.6666667"},
        {"0.000123", "0.000123"},
        {"0.0000001234567", "0.0000001234567"},
        {"0.00000000000000000123456789", "0.000000000000000001234568"}, // 24 places at most
        {"1e-30", "0"},
    };
    // Negative zero must come out as a plain 0, without its sign.
    for (const auto& c : cases) {
        EXPECT_EQ(Converter::figure(number(c.value)), c.shown) << c.value;
    }
}

// The way back is 1 / 1.609344 = 0.6213712, with seven places because it is below 1.
TEST_F(Units, TheDefaultLengthPairGivesThreeRowsAndItsTitle) {
    auto units = open();
    EXPECT_EQ(units->inputs().kind, UnitKind::length);
    EXPECT_EQ(units->inputs().fromID, "mi");
    EXPECT_EQ(units->inputs().toID, "km");
    const auto rows = units->rows();
    EXPECT_EQ(plain(rows),
              (std::vector<std::string>{"1 mi" + into("km", UnitKind::length, "kilometre") + ": 1.609344 km",
                                        "1 mi =: 1.609344 km", "1 km =: 0.6213712 mi"}));
    // The comparison above lets the test go on after a mismatch, so the size is asserted before
    // the rows are indexed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].weight, ResultRow::Weight::headline);
    EXPECT_EQ(rows[1].weight, ResultRow::Weight::primary);
    EXPECT_EQ(rows[2].weight, ResultRow::Weight::primary);
    EXPECT_EQ(units->resultTitle(), QStringLiteral("1 mi \u2192 km"));
    // Nothing was chosen, so nothing is stored.
    EXPECT_EQ(store->setting("converter.kind"), std::nullopt);
}

// The label comes from the number read, the title from the raw text. " 2.5 " is trimmed in the
// label but keeps its spaces in the title, where the last one adds to the space before the unit.
// The comma in "1,5" is read as a decimal sign.
TEST_F(Units, TheLabelShowsTheAmountFormattedAndTheTitleAsTyped) {
    auto units = open();
    const struct {
        const char* typed;
        const char* label;
        const char* title;
    } cases[] = {
        {"1000", "1,000 mi", "1000 mi \u2192 km"},
        {"1,5", "1.5 mi", "1,5 mi \u2192 km"},
        {" 2.5 ", "2.5 mi", " 2.5  mi \u2192 km"},
    };
    for (const auto& c : cases) {
        units->edit([&](UnitsInputs& inputs) { inputs.amountText = QString::fromUtf8(c.typed); });
        const auto rows = units->rows();
        ASSERT_FALSE(rows.empty()) << c.typed;
        EXPECT_EQ(rows[0].label, c.label + into("km", UnitKind::length, "kilometre")) << c.typed;
        EXPECT_EQ(units->resultTitle(), QString::fromUtf8(c.title)) << c.typed;
    }
}

// Unusable input gives an empty list and no error, while the title is still put together from what
// there is.
TEST_F(Units, TextThatIsNoNumberOrAMissingUnitGivesNoRows) {
    auto units = open();
    for (const char* typed : {"", "  ", "abc", "--"}) {
        units->edit([&](UnitsInputs& inputs) { inputs.amountText = QString::fromUtf8(typed); });
        EXPECT_TRUE(units->rows().empty()) << typed;
    }
    // A readable amount goes back in first, so that the missing rows below are due to the unit
    // alone.
    units->edit([](UnitsInputs& inputs) { inputs.amountText = QStringLiteral("1"); });
    units->edit([](UnitsInputs& inputs) { inputs.fromID = ""; });
    EXPECT_TRUE(units->rows().empty());
    // The two spaces are those on either side of the unit, which is empty here.
    EXPECT_EQ(units->resultTitle(), QStringLiteral("1  \u2192 km"));
    // Mass is a kind of its own, and a unit is looked up by id and kind together, so "kg" finds
    // nothing among the lengths.
    units->edit([](UnitsInputs& inputs) { inputs.fromID = "kg"; }); // a unit of another kind
    EXPECT_TRUE(units->rows().empty());
}

// Temperatures have an offset as well as a factor, so the two rows for one unit are not
// reciprocals: 1 °C is 1 × 9/5 + 32 = 33.8 °F, and 1 °F is (1 - 32) × 5/9 = -17.222222 °C. The
// tone follows the sign of each row's value, which is why the last row is down whatever the
// amount.
TEST_F(Units, ZeroNegativeAndTheSameUnitOnBothSides) {
    auto units = open();
    units->edit([](UnitsInputs& inputs) { inputs.kind = UnitKind::temperature; });
    EXPECT_EQ(units->inputs().fromID, "celsius");
    EXPECT_EQ(units->inputs().toID, "fahrenheit");

    units->edit([](UnitsInputs& inputs) { inputs.amountText = QStringLiteral("-40"); });
    auto rows = units->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "-40 \u00B0F");
    EXPECT_EQ(rows[0].tone, ResultRow::Tone::down);
    EXPECT_EQ(rows[1].value, "33.8 \u00B0F");
    EXPECT_EQ(rows[2].value, "-17.222222 \u00B0C");
    EXPECT_EQ(rows[2].tone, ResultRow::Tone::down);

    // Returning to length brings mi and km back. Zero is a proper amount, so the three rows stay,
    // and being neither above nor below zero the result is neutral.
    units->edit([](UnitsInputs& inputs) { inputs.kind = UnitKind::length; });
    units->edit([](UnitsInputs& inputs) { inputs.amountText = QStringLiteral("0"); });
    rows = units->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "0 km");
    for (const ResultRow& row : rows) {
        EXPECT_EQ(row.tone, ResultRow::Tone::neutral) << row.label;
    }

    units->edit([](UnitsInputs& inputs) { inputs.toID = "mi"; });
    rows = units->rows();
    ASSERT_EQ(rows.size(), 2u); // no way back to show
    EXPECT_EQ(rows[1].plainText(), "1 mi =: 1 mi");
}

// The length pair is first changed to ft and mi, so that finding mi and km after a visit to mass
// shows that the defaults came back and not the last choice.
TEST_F(Units, SwappingExchangesTheUnitsAndAKindBringsItsDefaultPairBack) {
    auto units = open();
    units->edit([](UnitsInputs& inputs) { inputs.toID = "ft"; });
    units->swap();
    EXPECT_EQ(units->inputs().fromID, "ft");
    EXPECT_EQ(units->inputs().toID, "mi");
    units->edit([](UnitsInputs& inputs) { inputs.amountText = QStringLiteral("12"); });

    units->edit([](UnitsInputs& inputs) { inputs.kind = UnitKind::mass; });
    EXPECT_EQ(units->inputs().fromID, "kg");
    EXPECT_EQ(units->inputs().toID, "lb");
    EXPECT_EQ(units->inputs().amountText, QStringLiteral("12")); // the quantity stays
    EXPECT_EQ(store->setting("converter.kind"), std::optional<std::string>("mass"));
    units->edit([](UnitsInputs& inputs) { inputs.kind = UnitKind::length; });
    EXPECT_EQ(units->inputs().fromID, "mi");
    EXPECT_EQ(units->inputs().toID, "km");
    EXPECT_EQ(store->setting("converter.kind"), std::optional<std::string>("length"));
}

// A stored kind has to match exactly: "MASS" and "weight" are no kinds, so the model stays on
// length and leaves the setting alone.
TEST_F(Units, TheRememberedKindIsRestoredOnceAndAnUnknownOneOpensOnLength) {
    const struct {
        const char* stored;
        UnitKind kind;
        const char* from;
        const char* to;
    } cases[] = {
        {"mass", UnitKind::mass, "kg", "lb"},   {"angle", UnitKind::angle, "rad", "deg"},
        {"MASS", UnitKind::length, "mi", "km"}, {"weight", UnitKind::length, "mi", "km"},
        {"", UnitKind::length, "mi", "km"},
    };
    for (const auto& c : cases) {
        // Each case needs a model of its own, because one that has already appeared keeps its
        // inputs and would not take up the new setting.
        store->setSetting("converter.kind", c.stored);
        auto units = open();
        EXPECT_EQ(units->inputs().kind, c.kind) << c.stored;
        EXPECT_EQ(units->inputs().fromID, c.from) << c.stored;
        EXPECT_EQ(units->inputs().toID, c.to) << c.stored;
        // An unknown text is left as it was.
        EXPECT_EQ(store->setting("converter.kind"), std::optional<std::string>(c.stored));

        // Later appearances keep what the user chose.
        units->edit([](UnitsInputs& inputs) { inputs.fromID = "ft"; });
        units->appear();
        EXPECT_EQ(units->inputs().fromID, "ft") << c.stored;
    }
}

// Runs over allCases, so a kind added without a pair, or with units its tables lack, fails here.
// Three rows also mean that no default pair has the same unit twice, which would give two.
TEST_F(Units, EveryKindHasItsDefaultPairAndReferenceChips) {
    auto units = open();
    for (UnitKind kind : UnitKinds::allCases) {
        units->edit([&](UnitsInputs& inputs) { inputs.kind = kind; });
        const auto& pairs = UnitsModel::pairs(kind);
        // front() below needs at least one pair.
        ASSERT_FALSE(pairs.empty());
        EXPECT_EQ(units->inputs().fromID, pairs.front().first);
        EXPECT_EQ(units->inputs().toID, pairs.front().second);
        EXPECT_EQ(units->rows().size(), 3u) << UnitKinds::rawValue(kind);
        // Every pair names units the tables hold, so every pair gives its chip.
        if (kind != UnitKind::temperature) {
            // Temperature is left out because it shows a ladder of fixed points instead of one
            // chip for each pair; the next test checks it.
            EXPECT_EQ(units->referenceEntries().size(), pairs.size()) << UnitKinds::rawValue(kind);
        }
    }
}

// A chip states one of the first unit in terms of the second, using the name of the first and the
// symbol of the second. The default pair, mi and km, comes first.
TEST_F(Units, TheLengthChipsAndTheTemperatureLadder) {
    auto units = open();
    const auto name = [](const char* id) { return UnitConvert::unit(id, UnitKind::length)->displayName(); };
    EXPECT_EQ(
        units->referenceEntries(),
        (std::vector<std::string>{"1 " + name("mi") + " = 1.609344 km", "1 " + name("ft") + " = 0.3048 m",
                                  "1 " + name("in") + " = 2.54 cm", "1 " + name("nmi") + " = 1.852 km",
                                  "1 " + name("yd") + " = 0.9144 m"}));
    if (!CalendarKit::arabicNames) {
        EXPECT_EQ(units->referenceEntries().front(), "1 Mile = 1.609344 km");
    }
    units->edit([](UnitsInputs& inputs) { inputs.kind = UnitKind::temperature; });
    // The ladder shows full conversions with the offset, such as 37 × 9/5 + 32 = 98.6; at -40 both
    // scales give the same figure.
    EXPECT_EQ(units->referenceEntries(),
              (std::vector<std::string>{"-40 \u00B0C = -40 \u00B0F", "0 \u00B0C = 32 \u00B0F",
                                        "20 \u00B0C = 68 \u00B0F", "37 \u00B0C = 98.6 \u00B0F",
                                        "100 \u00B0C = 212 \u00B0F"}));
}

// These labels are already built in the language of the unit names, so display() has no words to
// translate in them. In Arabic it only isolates the quantity, while a rate label or a value passes
// through unchanged.
TEST_F(Units, TheRowsAreShownAsBuiltWithTheQuantityKeptInItsOrder) {
    auto units = open();
    const auto rows = units->rows();
    const QString headline = QString::fromStdString(rows[0].label);
    if (CalendarKit::arabicNames) {
        // The English word can be left empty here, as into() does not use it while the names are
        // Arabic.
        EXPECT_EQ(units->display(headline), QStringLiteral("\u20661 mi\u2069") +
                                                QString::fromStdString(into("km", UnitKind::length, "")));
    } else {
        EXPECT_EQ(units->display(headline), headline);
    }
    EXPECT_EQ(units->display(QStringLiteral("1 mi =")), QStringLiteral("1 mi ="));
    EXPECT_EQ(units->display(QStringLiteral("1.609344 km")), QStringLiteral("1.609344 km"));
    // This hint is a text of the interface and not a built row, so it is translated.
    EXPECT_EQ(units->display(QStringLiteral("Type a value to convert it.")),
              Loc::t("Type a value to convert it."));
}

// A name that already ends in a bracket gets no second one: "Short ton (US)" stays as it is, while
// "Kilometre" becomes "Kilometre (km)". Nothing is converted, so the numbers in the two
// definitions play no part.
TEST(UnitsPicker, AnEntryAddsTheSymbolUnlessTheNameEndsInABracket) {
    UnitDef kilometre{"km", "Kilometre", "km", 1000, 0};
    UnitDef ton{"short_ton", "Short ton (US)", "ton", 1, 0};
    if (!CalendarKit::arabicNames) {
        EXPECT_EQ(UnitsModel::pickerEntry(kilometre), "Kilometre (km)");
    }
    EXPECT_EQ(UnitsModel::pickerEntry(ton), "Short ton (US)");
    EXPECT_EQ(UnitsModel::shownPickerEntry(ton), QStringLiteral("Short ton (US)"));
    // The symbol goes through Converter::isolated(), so the expectation follows whatever marks
    // that helper puts around it in the language of the run.
    EXPECT_EQ(UnitsModel::shownPickerEntry(kilometre),
              QString::fromStdString(kilometre.displayName()) + QStringLiteral(" (") +
                  Converter::isolated(QStringLiteral("km")) + QStringLiteral(")"));
}
