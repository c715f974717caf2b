import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { evaluateSheet, evaluateSheetSafely } from "../../Resources/web/js/engine.js";
import { formatValue } from "../../Resources/web/js/format.js";
import { dayNumber } from "../../Resources/web/js/dates.js";

const PLACES = 2;
// Every table runs on the same day, so that "today" lines have one answer.
const TODAY = dayNumber(2024, 3, 12);
const evaluate = (text) => evaluateSheet(text, { today: TODAY });

// What the answer column shows for each line: the value, "!code" for an error, "" for none; a
// written answer or total that disagrees adds " ≠ written", a line left out of the sheet's answer
// " (not added)".
function column(text, places = PLACES) {
    return evaluate(text).lines.map((l) => {
        if (l.kind === "error") return "!" + l.error;
        if (l.kind !== "value") return "";
        let shown = formatValue(l.value, places);
        if (l.stated) shown += " ≠ " + formatValue(l.stated, places);
        if (l.notAdded) shown += " (not added)";
        return shown;
    });
}

const last = (text, places) => column(text, places).at(-1);

function sheetAnswer(text, places = PLACES) {
    return evaluate(text).answer.map((v) => formatValue(v, places)).join(" · ");
}

function table(cases, places) {
    for (const [text, want] of cases) assert.equal(last(text, places), want, JSON.stringify(text));
}

test("numbers are read in every written form", () => {
    table([
        ["1.234,5", "1,234.50"],
        ["1,234.5", "1,234.50"],
        ["1,5", "1.50"],
        ["1,234", "1,234.00"],
        ["1,2345", "1.23"],
        ["1.234", "1.23"],
        ["1.234.567", "1,234,567.00"],
        ["12.345,678", "12,345.68"],
        ["12'345.6", "12,345.60"],
        ["12\u2019345", "12,345.00"],
        ["12\u2009345,67", "12,345.67"],
        ["1\u00A0234", "1,234.00"],
        ["(12)", "-12.00"],
        ["($1,234.50)", "-$1,234.50"],
        ["٣٤٥", "345.00"],
        ["۱۲۳", "123.00"],
        ["١٢٫٥", "12.50"],
        ["١٬٢٣٤", "1,234.00"],
        ["\uFF11\uFF12\uFF13", "123.00"],
        ["\u22125", "-5.00"],
        ["12 kg", "12.00 kg"],
        [".5", "0.50"],
        ["abc", ""],
        ["", ""],
    ]);
});

test("scientific notation, and numbers beyond the decimal's range", () => {
    table([
        ["1e3", "1,000.00"],
        ["1e3 + 1", "1,001.00"],
        ["2.5E-4", "0.00025"],
        ["6.02e23", "602,000,000,000,000,000,000,000.00"],
        ["1E+2", "100.00"],
        ["1e400", "!tooLarge"],
        ["10^400", "!tooLarge"],
        ["1e-400", "!tooSmall"],
        ["1e999999999999", "!tooLarge"],
        ["0e999999999", "0.00"],
        ["Model 3E5 12.50", "12.50"],
        ["2eggs 4", "!unknownWord"],
    ]);
});

test("a plain space joins digit groups only where that is the evident reading", () => {
    table([
        // The line holds nothing but the number, with a sign or a currency.
        ["1 234", "1,234.00"],
        ["1 234 567", "1,234,567.00"],
        ["-1 234", "-1,234.00"],
        ["€ 1 234", "€1,234.00"],
        ["1 234 567,5", "1,234,567.50"],
        // Groups ending in a decimal comma.
        ["Price 1 234,56", "1,234.56"],
        ["Rent 1 200,00 + 300", "1,500.00"],
        // Otherwise a space parts two numbers, and the last one is the line's; but where the last
        // could as well be the end of a grouped number, neither reading is taken.
        ["Item 3 250.00", "250.00"],
        ["Room 12 450", "!spaceGroups"],
        ["Rent 2 100", "!spaceGroups"],
        ["12 30", "30.00"],
        ["Flat 4 1 200", "!reference"],
        ["573 390 s", "573,390.00 s"],
        ["Rent 2 100 + 50", "!spaceGroups"],
        // No-break, narrow no-break and thin spaces always group.
        ["Room 12 1\u00A0450", "1,450.00"],
        ["Total due 1\u202F234", "1,234.00"],
    ]);
    // A price list of item numbers and prices adds up the prices.
    const list = Array.from({ length: 2000 }, (_, i) => `Item ${i + 1} ${500 + (i % 10)}.25`).join("\n");
    assert.equal(sheetAnswer(list), "1,009,500.00");
    assert.equal(sheetAnswer("١ ٢٣٤"), "1,234.00");
    assert.equal(last("غرفة ١٢ ٤٥٠"), "!spaceGroups");
});

test("a sum beyond the decimal's range leaves out the line that would take it there", () => {
    // [sheet, each line's answer kind and why it is not added, the sheet's count]
    const cases = [
        ["9e160\n9e160", ["value", "value sumTooLarge"], 1],
        ["Rent 1200\n9e160\n9e160\n5", ["value", "value", "value sumTooLarge", "value"], 3],
        ["$9e160\n$9e160\n$1", ["value", "value sumTooLarge", "value"], 2],
    ];
    for (const [text, lines, count] of cases) {
        const sheet = evaluateSheetSafely(text, { today: TODAY });
        assert.deepEqual(sheet.lines.map((l) => [l.kind, l.notAdded].filter(Boolean).join(" ")), lines, JSON.stringify(text));
        assert.equal(sheet.count, count, JSON.stringify(text));
        assert.equal(sheet.answer.length, 1, JSON.stringify(text));
    }
});

test("operators and precedence", () => {
    table([
        ["12 + 30", "42.00"],
        ["2 + 3 × 4", "14.00"],
        ["2 + 3 * 4", "14.00"],
        ["(2 + 3) × 4", "20.00"],
        ["10 − 4 − 3", "3.00"],
        ["100 / 4 / 5", "5.00"],
        ["100 ÷ 8", "12.50"],
        ["2 ^ 3 ^ 2", "512.00"],
        ["-2^2", "-4.00"],
        ["(-2)^2", "4.00"],
        ["2^-2", "0.25"],
        ["2 x 3", "6.00"],
        ["2x3", "6.00"],
        ["2(3 + 4)", "14.00"],
        ["5²", "25.00"],
        ["√16", "4.00"],
        ["√(9 + 16)", "5.00"],
        ["2√9", "6.00"],
        // A number written before pi multiplies it, before any other operator.
        ["2 pi", "6.28"],
        ["2pi", "6.28"],
        ["2π", "6.28"],
        ["-2 pi", "-6.28"],
        ["1 / 2pi", "0.16"],
        ["2 pi ^ 2", "39.48"],
        ["2 pi + 1", "7.28"],
        ["Circle 2 pi", "6.28"],
        ["0.1 + 0.2", "0.30"],
        ["5 × (−3)", "-15.00"],
        ["100 − (20)", "80.00"],
        ["5 +", "5.00"],
        ["1200 / month", "1,200.00/month"],
        ["Rent 1200 + Food 300", "1,500.00"],
        ["5 × / 3", "!notUnderstood"],
        ["5 + × 3", "!notUnderstood"],
    ]);
    table(
        [
            ["sqrt 2", "1.4142135624"],
            ["2^0.5", "1.4142135624"],
            ["1 ÷ 3 × 3", "1.0000000000"],
        ],
        10,
    );
});

test("a leading dash is a list bullet only inside a list", () => {
    table([
        ["- 5 + 2", "-3.00"],
        ["\u2013 5 + 2", "-3.00"],
        ["- Rent 1200", "1,200.00"],
        ["• Food 300", "300.00"],
        ["* 7", "7.00"],
        ["1. 500", "500.00"],
        ["a) 12", "12.00"],
    ]);
    assert.deepEqual(column("- 5\n- 3"), ["5.00", "3.00"]);
    assert.equal(sheetAnswer("- 5\n- 3\n- 2"), "10.00");
    assert.deepEqual(column("10\n- 5 + 2"), ["10.00", "-3.00"], "no list without a neighbour's dash");
    assert.deepEqual(column("– 4\n- 3"), ["-4.00", "-3.00"], "a different dash makes no list");
});

test("parentheses that do not match are marked", () => {
    // An open bracket is closed at the end of the line, and the line says so.
    const open = evaluate("(12 + 3").lines[0];
    assert.equal(formatValue(open.value, 2), "15.00");
    assert.equal(open.added, 1);
    assert.equal(evaluate("((1 + 2) × (3").lines[0].added, 2);
    assert.equal(evaluate("(1 + 2)").lines[0].added, undefined);
    table([
        ["12 + 3)", "!extraClose"],
        ["(1))", "!extraClose"],
        ["Great job :) 5", "5.00"],
        ["Coffee (1.00)", "-1.00"],
        ["Coffee 3.50 (1.00)", "!notUnderstood"],
    ]);
    assert.equal(sheetAnswer("10\n12 + 3)"), "10.00", "a marked line is not counted");
});

test("percentages", () => {
    table([
        ["20% of 150", "30.00"],
        ["20 % of 150", "30.00"],
        ["150 + 20%", "180.00"],
        ["150 − 20%", "120.00"],
        ["150 - 12.5%", "131.25"],
        ["150 × 20%", "30.00"],
        ["20% × 150", "30.00"],
        ["20%", "20.00%"],
        ["12.5%", "12.50%"],
        ["5% + 5%", "10.00%"],
        ["15% off 80", "68.00"],
        ["15% on 80", "92.00"],
        ["15 % off 80", "68.00"],
        ["15% off $80", "$68.00"],
        ["25% of 2 km", "0.50 km"],
        ["٢٠٪ من ١٥٠", "30.00"],
        ["vat = 5%\n100 + vat", "105.00"],
        ["20% + 150", "!pctFirst"],
        ["80 off 15", "!unknownWord"],
        ["Sale: 30% off", "30.00%"],
    ]);
    // A percentage on its own is a rate, not an amount: it is not added into the sheet.
    const s = evaluate("100\n20%\n50");
    assert.equal(s.count, 2);
    assert.equal(sheetAnswer("100\n20%\n50"), "150.00");
});

test("division by zero and other impossible answers say so", () => {
    table([
        ["1/0", "!divZero"],
        ["5 ÷ (2 − 2)", "!divZero"],
        ["0^-1", "!divZero"],
        ["√-4", "!noRealRoot"],
        ["(-8)^0.5", "!noRealResult"],
        ["10^200", "!tooLarge"],
        ["9".repeat(200), "!tooLarge"],
        ["0.5^99999999", "!tooSmall"],
        ["0.5^1000.5", "!tooSmall"],
    ]);
    const s = evaluate("10\n1/0\n20");
    assert.deepEqual(s.firstProblem, { line: 1, code: "divZero", args: [] });
    assert.equal(sheetAnswer("10\n1/0\n20"), "30.00", "an error line is left out of the sum");
    assert.equal(sheetAnswer("1/0"), "");
});

test("no input throws or shows NaN or Infinity", () => {
    const hostile = [
        "1e999999", "((((((", "))))", "^^^", "%%%", "√√√", "1/0/0", "0^0.5", "√-0", "-0", "2^99999999999",
        "0.5^-99999999", "0.5^99999999", "1^99999999999999", "(-1)^0.333", "sum/0", "ans", "prev × 2",
        "= 5", "x = ", "= =", "#", "//", "total =", "total total total", "sqrt", "of of", "% of", "1.2.3,4,5",
        ",,,..", "'''", "−−−5", "+-+-5", "((1)", "(1))", "0/0", "√(2)²", "²", "5⁻", "\u0000\u200F",
        "today × 2", "2024-02-30", "9999-12-31 + 1 day", "2000-01-01 - 800000 days", "5 km × 3 km", "$5 × $3",
        "20 °C + 5 °F", "1e5 days", "today + 1e9 years", "5 m² in km", "10 in in in", "off on of",
    ];
    // A fixed-seed stream of random lines over the language's own pieces.
    const pieces = ["1", "0", "2.5", ",", ".", " ", "+", "-", "×", "/", "^", "%", "(", ")", "√", "²", "x",
        "of", "off", "sum", "ans", "a", "=", "#", "(12)", "1,234", "٣", "ab", "\n", "9".repeat(40), "e3",
        "km", "m", "in", "to", "$", "USD", "€", "days", "month", "today", "2024-03-12", "12/03/2024", "°C"];
    let seed = 12345;
    const rand = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    for (let k = 0; k < 600; k++) {
        let text = "";
        for (let j = rand(14); j >= 0; j--) text += pieces[rand(pieces.length)];
        hostile.push(text);
    }
    for (const text of hostile) {
        let shown;
        assert.doesNotThrow(() => {
            shown = column(text).join("|") + "|" + sheetAnswer(text);
        }, JSON.stringify(text));
        assert.doesNotMatch(shown, /NaN|Infinity|undefined|null|\[object|e[+-]\d/, JSON.stringify(text));
    }
});

test("names", () => {
    assert.deepEqual(column("rent = 1200\nrent × 12"), ["1,200.00", "14,400.00"]);
    assert.equal(sheetAnswer("rent = 1200\nrent × 12"), "14,400.00", "a used name is not counted again");
    assert.deepEqual(column("monthly rent = 1,200\nmonthly rent × 12"), ["1,200.00", "14,400.00"]);
    assert.deepEqual(column("Rent = 5\nRENT + 1"), ["5.00", "6.00"]);
    assert.deepEqual(column("إيجار = 1200\nإيجار × 12"), ["1,200.00", "14,400.00"]);
    assert.deepEqual(column("a = 1\na = a + 1\na × 10"), ["1.00", "2.00", "20.00"]);
    assert.deepEqual(column("q1 = 100\nq1 + 1"), ["100.00", "101.00"]);
    assert.deepEqual(column("rent × 12"), ["!unknownWord"], "an unknown name before an operator is not dropped");
    assert.deepEqual(column("rentals 5\nrent = 2\nrentals 7"), ["5.00", "2.00", "7.00"], "names match whole words");
    assert.deepEqual(column("a = 1/0\na + 1"), ["!divZero", "!divZero"]);
    assert.deepEqual(column("sum = 5"), ["5.00"], "total words are no names");
    assert.equal(sheetAnswer("price = 80\nqty = 3\nprice × qty"), "240.00");
});

test("the previous answer", () => {
    assert.deepEqual(column("100\nans × 2"), ["100.00", "200.00"]);
    assert.deepEqual(column("100\n\n# note\nprev + 1"), ["100.00", "", "", "101.00"]);
    assert.deepEqual(column("100\nans × 1.05\nans − 20"), ["100.00", "105.00", "85.00"]);
    assert.equal(sheetAnswer("100\nans × 1.05\nans − 20"), "85.00", "each step takes up the one before");
    assert.deepEqual(column("السابق"), [""], "no answer above");
});

test("sum and total", () => {
    assert.deepEqual(column("1\n2\n3\nsum"), ["1.00", "2.00", "3.00", "6.00"]);
    assert.equal(sheetAnswer("1\n2\n3\nsum"), "6.00");
    assert.deepEqual(column("1\n2\n\n3\n4\ntotal"), ["1.00", "2.00", "", "3.00", "4.00", "7.00"], "since the last empty line");
    assert.deepEqual(column("1\n2\nsum\n3\nsum"), ["1.00", "2.00", "3.00", "3.00", "6.00"], "a running total");
    assert.deepEqual(column("10\n20\ntotal × 1.05"), ["10.00", "20.00", "31.50"]);
    assert.deepEqual(column("10\n20\nTotal:"), ["10.00", "20.00", "30.00"]);
    assert.deepEqual(column("10\n20\nالمجموع"), ["10.00", "20.00", "30.00"]);
    assert.deepEqual(column("sum"), ["0.00"]);
    assert.deepEqual(column("1\n# note\n2\nsum"), ["1.00", "", "2.00", "3.00"], "a comment does not end a section");
    assert.equal(sheetAnswer("1\n2\nsum\n\n10\n20\nsum"), "33.00", "the sections' sums add up");
    assert.deepEqual(column("Running total 50"), ["50.00"], "a total word inside a label");
    assert.deepEqual(column("10\n20\n30\navg\nsum"), ["10.00", "20.00", "30.00", "20.00", "60.00"], "an average closes nothing");
    assert.equal(sheetAnswer("10\n20\n30\naverage"), "60.00", "nor is it counted");
    assert.deepEqual(column("$10\n$20\nالمتوسط"), ["$10.00", "$20.00", "$15.00"]);

    // A stated total closes the lines above it. One that does not match them is marked, and the
    // line's answer is what they do add up to.
    assert.deepEqual(column("1\n2\nTotal 4"), ["1.00", "2.00", "3.00 ≠ 4.00"]);
    assert.equal(sheetAnswer("1\n2\nTotal 4"), "3.00");
    assert.deepEqual(column("1\n2\nTotal 3"), ["1.00", "2.00", "3.00"]);
    assert.deepEqual(column("0.333\n0.333\n0.334\nTotal 1.00"), ["0.33", "0.33", "0.33", "1.00"]);
    assert.deepEqual(column("1\n2\nالإجمالي ٤"), ["1.00", "2.00", "3.00 ≠ 4.00"]);
});

test("a written answer after '=' is checked like a stated total", () => {
    table([
        ["12 + 30 = 42", "42.00"],
        ["12 + 30 = 40", "42.00 ≠ 40.00"],
        ["10 / 3 = 3.33", "3.33"],
        ["10 / 3 = 3.3", "3.33"],
        ["10 / 4 = 3", "2.50 ≠ 3.00"],
        ["1/3 + 1/3 + 1/3 = 1", "1.00"],
        ["$12 + $30 = 42", "$42.00"],
        ["5 km + 300 m = 5.3 km", "5.30 km"],
        ["5 km + 300 m = 5.4 km", "5.30 km ≠ 5.40 km"],
        ["2024-03-12 + 30 days = 2024-04-11", "2024-04-11"],
        ["Coffee 2 @ 3.50 = 7.00", "7.00"],
        ["١٢ + ٣٠ = ٤٠", "42.00 ≠ 40.00"],
    ]);
    const s = evaluate("5\n12 + 30 = 40");
    assert.deepEqual(s.firstProblem, { line: 1, code: "stated" });
    assert.equal(sheetAnswer("5\n12 + 30 = 40"), "47.00", "the line's own figures count");
});

test("empty and comment lines", () => {
    const s = evaluate("# heading\n5 // five\n\n   \n7 # seven\n// all comment");
    assert.deepEqual(s.lines.map((l) => l.kind), ["comment", "value", "blank", "blank", "value", "comment"]);
    assert.equal(sheetAnswer("# heading\n5 // five\n\n   \n7 # seven"), "12.00");
    for (const text of ["", "\n\n", "  ", "Groceries\nfor the week", "# just a note"]) {
        const sheet = evaluate(text);
        assert.deepEqual(sheet.answer, [], JSON.stringify(text));
        assert.equal(sheet.numbers, false, JSON.stringify(text));
    }
    assert.equal(evaluate("Milk 3").numbers, true);
    assert.equal(evaluate("1/0").numbers, true, "a line with a number that fails still holds one");
    assert.deepEqual(column("Order #1234\n5"), ["", "5.00"]);
    assert.deepEqual(column("Table #4 12.50\n3 #5 # a comment\n# 2024 budget"), ["12.50", "3.00", ""]);
});

test("several numbers without an operator mean the last one", () => {
    const cases = [
        ["Milk 2L 3.19", "3.19", 2],
        ["12 30", "30.00", 2],
        ["1) Rent 1200", "1,200.00", 1],
        ["Unit 7, 1200", "1,200.00", 2],
        ["Paid Monday 14:35 7.50", "7.50", 1],
        ["Rent 1st 1200", "1,200.00", 2],
        ["VAT 5% 1.12", "1.12", 2],
        ["2 × 4.80 9.60", "9.60", 2],
        ["5, 6", "6.00", 2],
        ["Eggs x12 4.80", "4.80", 2],
        ["1 234", "1,234.00", 1],
        ["Apples 1.2 kg @ 2.50 3.00", "3.00", 3],
        ["Coffee beans 250g 8.95", "8.95", 2],
        ["حليب ٢ لتر ٣٫١٩", "3.19", 2],
    ];
    for (const [text, want, numbers] of cases) {
        const line = evaluate(text).lines[0];
        assert.equal(formatValue(line.value, PLACES), want, text);
        assert.equal(line.numbers, numbers, text);
    }
});

test("the line language's own examples read as its rules say", () => {
    table([
        ["Order #1234 5", "5.00"],
        ["5 (incl. VAT)", "5.00"],
        ["1 / 2π", "0.16"],
        ["1 234,56", "1,234.56"],
        ["350 000 $", "350,000.00 $"],
        ["1. Rent 1200", "1,200.00"],
        ["• 5", "5.00"],
        ["1st 5", "5.00"],
        ["2 sqrt 16", "!notUnderstood"],
        ["3.50 (1.00)", "!notUnderstood"],
        ["15 رمضان 1445 + 3 days", "!hijriDate"],
        ["1.5 hours at 40", "!unknownWord"],
        ["No 7 Rent 1200", "!unknownWord"],
        ["5 apples + 3", "!unknownWord"],
        ["1 furlong in m", "!unknownWord"],
        ["100 f in c", "!unknownWord"],
        ["Paid 20 to John", "20.00"],
        ["5K in °C", "-268.15 °C"],
        ["3 ft into cm", "91.44 cm"],
        ["10 multiplied by 4", "40.00"],
        ["- Rent 12\n- Food 3", "3.00"],
        ["1\n2\naverage", "1.50"],
        ["12\nans × 2", "24.00"],
        ["days since 2024-01-01", "71 days"],
        ["((((((((((1))))))))))", "1.00"],
    ]);
});

test("labels, lists, dates and dashes", () => {
    table([
        ["12/03/2024 14:35", ""],
        ["12.03.2024 50", "50.00"],
        ["Paid 14:35 7.50", "7.50"],
        ["2:30 pm 4", "4.00"],
        ["5-3-10", "-8.00"],
        ["1000-10-5", "985.00"],
        ["1. Coffee", ""],
        ["Bread - 2.49", "2.49"],
        ["days until Christmas", ""],
        ["Days until payday 5", "5.00"],
        ["Discount -5.00", "-5.00"],
        ["Refund (12.50)", "-12.50"],
        ["Root beer 3.50", "3.50"],
        ["Prev balance 100", "100.00"],
    ]);
});

test("a pasted receipt adds up, in English and in Arabic", () => {
    for (const name of ["receipt.txt", "receipt-ar.txt"]) {
        const receipt = readFileSync(new URL(`./harness/${name}`, import.meta.url), "utf8");
        const s = evaluate(receipt.trimEnd());
        assert.equal(s.lines.length, 10, name);
        const shown = (v) => formatValue(v, 2);
        assert.equal(shown(s.answer[0]), "21.98", name);
        assert.equal(s.count, 7, name);
        assert.equal(shown(s.average), "3.14", name);
        assert.equal(shown(s.min), "-1.50", name);
        assert.equal(shown(s.max), "8.95", name);
        assert.equal(s.lines[0].kind, "text", `${name}: the shop's name, date and time`);
        assert.ok(s.lines.every((l) => !l.stated && !l.notAdded), name);
        const totals = s.lines.map((l) => l.total);
        assert.deepEqual(totals, [false, false, false, false, false, false, false, true, false, true], name);
    }
});

test("every number follows the places asked for, and small values keep their digits", () => {
    assert.deepEqual(column("1,200\n43.2\n2.0"), ["1,200.00", "43.20", "2.00"]);
    assert.deepEqual(column("2.50 × 3\n10 / 4\n1 / 3", 0), ["8", "3", "0.333"]);
    assert.deepEqual(column("1.2345\n2", 3), ["1.235", "2.000"]);
    table([
        ["10⁻³", "0.001"],
        ["0.004", "0.004"],
        ["0.005", "0.01"],
        ["1 / 30000", "0.0000333"],
        ["-1 / 3000", "-0.000333"],
        ["1e-12", "1 × 10⁻¹²"],
        ["2.5e-20 × 3", "7.5 × 10⁻²⁰"],
        ["0", "0.00"],
        ["-0.001 + 0.001", "0.00"],
    ]);
    const s = evaluate("1,200\n43.2\n2.0");
    assert.deepEqual([s.average, s.min, s.max].map((v) => formatValue(v, 2)), ["415.07", "2.00", "1,200.00"]);
});

test("a value past the digits the sheet holds is written with those digits × 10ⁿ, never with zeros that read as exact", () => {
    table([
        ["2^200", "1.6069380442589902755419620923411626025 × 10⁶⁰"],
        ["-(2^130)", "-1.3611294676837538538534984297270728458 × 10³⁹"],
        ["10^40", "1 × 10⁴⁰"],
        ["99999999999999999999999999999999999999 + 1", "1 × 10³⁸"],
        ["$5 × 10^45", "$5 × 10⁴⁵"],
        // Up to 38 whole digits every digit is held, so the value is written out.
        ["10^38 - 1", "99,999,999,999,999,999,999,999,999,999,999,999,999.00"],
        ["2^126", "85,070,591,730,234,615,865,843,651,857,942,052,864.00"],
    ]);
    assert.equal(sheetAnswer("2^200\n2^200"), "3.213876088517980551083924184682325205 × 10⁶⁰");
});

test("units: the converter's units add, convert and show their unit", () => {
    table([
        ["5 km + 300 m", "5.30 km"],
        ["300 m + 5 km", "5,300.00 m"],
        ["3 ft in cm", "91.44 cm"],
        ["70 kg to lb", "154.32 lb"],
        ["20 °C in °F", "68.00 °F"],
        ["20°C to K", "293.15 K"],
        ["-40 °F in °C", "-40.00 °C"],
        ["2 kg × 3", "6.00 kg"],
        ["10 km / 4", "2.50 km"],
        ["10 km / 500 m", "20.00"],
        ["1 GiB in MB", "1,073.74 MB"],
        ["90° in rad", "1.57 rad"],
        ["1 mi + 1 km", "1.62 mi"],
        ["5 m²", "5.00 m²"],
        ["2 Kg + 500 g", "2.50 kg"],
        ["٥ كم + ٣٠٠ م", "5.30 km"],
        ["١٠ كغ إلى lb", "22.05 lb"],
        // Units that do not go together, or a number without its unit, are marked.
        ["5 km + 3 kg", "!mix"],
        ["5 km + 300", "!unitMissing"],
        ["5 km in kg", "!mix"],
        ["5 in cm", "!noUnit"],
        ["20 °C + 5 °F", "!tempScales"],
        ["5 km × 3 km", "15.00 km²"],
        ["2 kg × 3 kg", "!unitProduct"],
        // "in" is an inch only where no word follows it.
        ["5 in + 3 in", "8.00 in"],
        ["12 in total", "12.00"],
        ["Won 12 in a row", "12.00"],
    ]);
    // The sheet adds lines of the first line's kind in its unit, and marks lines of other kinds.
    assert.deepEqual(column("5 km\n300 m\n2 kg"), ["5.00 km", "300.00 m", "2.00 kg (not added)"]);
    assert.equal(sheetAnswer("5 km\n300 m\n2 kg"), "5.30 km");
    assert.equal(sheetAnswer("12\n5 km"), "12.00");
    assert.deepEqual(column("12\n5 km"), ["12.00", "5.00 km (not added)"]);
    const s = evaluate("1 km\n500 m\n2 km");
    assert.equal(s.count, 3);
    assert.deepEqual([s.average, s.min, s.max].map((v) => formatValue(v, 2)), ["1.17 km", "0.50 km", "2.00 km"]);
});

test("money keeps its currency and never mixes currencies", () => {
    table([
        ["$3.50", "$3.50"],
        ["Coffee $3.50", "$3.50"],
        ["€ 12", "€12.00"],
        ["SAR 100", "SAR 100.00"],
        ["100 ر.س", "100.00 ر.س"],
        ["10 USD", "10.00 USD"],
        ["$10 + $5", "$15.00"],
        ["$10 × 3", "$30.00"],
        ["$10 / $4", "2.50"],
        ["$150 + 20%", "$180.00"],
        ["-$5", "-$5.00"],
        // A currency before the amount's sign is the amount's, never a label dropped from it.
        ["$-5", "-$5.00"],
        ["USD -20", "-USD 20.00"],
        ["Refund $-20", "-$20.00"],
        ["EUR -20 + 5", "-EUR 15.00"],
        ["$10 + (€ -5)", "!currencies"],
        ["$3.50 + 1.20", "$4.70"],
        ["10 USD to EUR", "!currencyConversion"],
        ["10 USD in SAR", "!currencyConversion"],
        ["$10 + €5", "!currencies"],
        ["$10 × $2", "!mix"],
        ["$5 + 2 km", "!mix"],
    ]);
    assert.equal(sheetAnswer("$10\n$5.25"), "$15.25");
    assert.equal(sheetAnswer("Coffee $3.50\nTip 1"), "$4.50", "plain amounts join a lone currency");
    // Several currencies: a subtotal for each instead of one mixed sum.
    assert.equal(sheetAnswer("$10\n€5\n$2.50\n£3"), "$12.50 · €5.00 · £3.00");
    assert.deepEqual(column("$10\n€5\n7"), ["$10.00", "€5.00", "7.00 (not added)"]);
    assert.equal(evaluate("$10\n€5").count, 0, "no figures across currencies");
    assert.equal(sheetAnswer("١٠٠ ر.س\n٥٠ ر.س"), "100.00 ر.س".replace("100", "150"));
    const s = evaluate("$10\n\n5 USD");
    assert.equal(sheetAnswer("$10\n\n5 USD"), "$15.00", "one currency however written");
    assert.equal(s.answer.length, 1);
});

test("dates move by days, weeks, months and years, and never count as numbers", () => {
    table([
        ["2024-03-12 + 30 days", "2024-04-11"],
        ["today + 2 weeks", "2024-03-26"],
        ["2024-12-25 − today", "288 days"],
        ["today - 2024-12-25", "-288 days"],
        ["2024-01-31 + 1 month", "2024-02-29"],
        ["2023-01-31 + 1 month", "2023-02-28"],
        ["2024-02-29 + 1 year", "2025-02-28"],
        ["2024-03-31 - 1 month", "2024-02-29"],
        ["2024-03-12 + 1 year 2 months", "2025-05-12"],
        ["today + 1 month + 3 days", "2024-04-15"],
        ["30 days", "30 days"],
        ["2 weeks + 1 day", "15 days"],
        ["1 year + 6 months", "18 months"],
        ["2 years", "2 years"],
        ["1 month + 2 days", "1 month, 2 days"],
        ["اليوم + ٣ أيام", "2024-03-15"],
        ["٢٠٢٤-١٢-٢٥ - اليوم", "288 days"],
        ["2024-02-30", "!noSuchDate"],
        ["2024-03-12 + 1", "!dateNeedsUnit"],
        ["2024-03-12 + 2024-03-13", "!dateOp"],
        ["today × 2", "!dateOp"],
        ["2024-03-12 + 1.5 days", "!wholeSpans"],
        ["2024-03-12 + 8000 years", "!dateRange"],
        ["2024-03-12 - 3000000 days", "!dateRange"],
        ["12/03/2024 + 30 days", "!vagueDate"],
    ]);
    // A date is shown, not added: the sheet's answer is the amounts'.
    assert.equal(sheetAnswer("100\n2024-03-12 + 30 days\n50"), "150.00");
    assert.equal(sheetAnswer("2024-03-12 + 30 days"), "2024-04-11");
    assert.equal(evaluate("2024-03-12\n2024-04-12").count, 0);
});

test("amounts of one kind written side by side add up", () => {
    table([
        ["5 ft 3 in", "5.25 ft"],
        ["1 kg 200 g", "1.20 kg"],
        ["2 weeks 3 days", "17 days"],
        ["Milk 2L 3.19", "3.19"],
        ["5 km 3 kg", "3.00 kg"],
    ]);
});

test("a length of time is kept exactly and shown rounded as a whole", () => {
    table([
        // Minutes are no fraction of an hour: no 59.99 min, no 60 s, no 10⁻³⁴ s.
        ["1 h 50 min", "1 h 50 min"],
        ["1 h 50 min + 35 min", "2 h 25 min"],
        ["2 h 25 min", "2 h 25 min"],
        ["Flight 3 h 40 min + 1 h 35 min", "5 h 15 min"],
        ["1 h 20 min / 3", "26 min 40 s"],
        ["1 h 59 min 59.999 s", "2 h"],
        ["1 h 59 min 59.994 s", "1 h 59 min 59.99 s"],
        ["2 h 30 min - 3 h", "-30 min"],
        ["1 day 5 h", "29 h"],
        ["17:40 - 9:15:20", "8 h 24 min 40 s"],
        ["16:40 - 7:15", "9 h 25 min"],
        ["2 ساعة 50 دقيقة", "2 h 50 min"],
        ["1 h 50 min\n2 h 25 min\n45 min\nsum", "5 h"],
    ]);
});

// What people write every day, with the answer a careful reader gives.
test("suffixes, spans of the clock, rates, squared units and currencies as people write them", () => {
    table([
        // Thousands, millions, billions.
        ["salary 5k", "5,000.00"],
        ["budget 1.2M - 300k", "900,000.00"],
        ["$1.5k", "$1,500.00"],
        ["5K", "5,000.00"],
        ["2 bn", "2,000,000,000.00"],
        ["1.5 million", "1,500,000.00"],
        ["3 thousand + 1", "3,001.00"],
        ["٥ آلاف", "5,000.00"],
        ["5km", "5.00 km"],
        ["2 dozen", "24.00"],
        ["3 hundred + 1", "301.00"],
        ["20 m", "20.00 m"],
        ["300 K in °C", "26.85 °C"],
        // Hours, minutes and seconds add, subtract and convert.
        ["5 hour 21 minute", "5 h 21 min"],
        ["1 hour and 30 minutes", "1 h 30 min"],
        ["2 h 30 min in h", "2.50 h"],
        ["90 min in h", "1.50 h"],
        ["2 hours + 30 min", "2.50 h"],
        ["1 day in hours", "24.00 h"],
        ["2 weeks in days", "14 days"],
        ["36 h in days", "1.50 days"],
        ["48 h in days", "2 days"],
        ["1 year in months", "12 months"],
        ["2 hrs × 3", "6.00 h"],
        ["1 week / 2", "3.50 days"],
        ["1 h 30 min / 2", "45 min"],
        ["1 h 30 min × 2", "3 h"],
        ["5 ft 3 in × 2", "10.50 ft"],
        ["45 s + 1 min", "45.00 s".replace("45.00", "105.00")],
        ["٥ ساعات و٣٠ دقيقة", "5 h 30 min"],
        // Rates with "/" and "per"; a speed for a time is a distance.
        ["$30/hour × 8 hours", "$240.00"],
        ["$30 per hour × 8 hours", "$240.00"],
        ["60 km/h × 2 h", "120.00 km"],
        ["120 km / 2 h", "60.00 km/h"],
        ["$5/kg × 3 kg", "$15.00"],
        ["1200/month × 1 year", "14,400.00"],
        ["$60 / 2 h", "$30.00/h"],
        // Squared and cubed units however written.
        ["0.5 km2 in m2", "500,000.00 m²"],
        ["1 sq km in m²", "1,000,000.00 m²"],
        ["10 sq ft + 2 ft²", "12.00 ft²"],
        ["1 m3 in liters", "1,000.00 L"],
        ["1 gallon in liters", "3.79 L"],
        ["32 fahrenheit in celsius", "0.00 °C"],
        // Currencies in any case, symbols after the amount, grouped by spaces.
        ["350 000 $ - 70 000 $", "280,000.00 $"],
        ["1 200 € + 300 €", "1,500.00 €"],
        ["$ 350 000", "$350,000.00"],
        ["200 Usd + 5", "205.00 USD"],
        ["200 eur to usd", "!currencyConversion"],
        ["10 dollars in euros", "!currencyConversion"],
        ["Room 12 450", "!spaceGroups"],
        ["1 000 + 2 000", "3,000.00"],
        ["(1 500 - 500) × 2", "2,000.00"],
    ]);
    assert.equal(sheetAnswer("Rent 1200/month\nFood 400/month"), "1,600.00/month", "rates of one kind add up");
    assert.equal(sheetAnswer("Rent 1200\nInternet 49.99/month"), "1,249.99", "a monthly amount joins a budget's amounts");
    assert.deepEqual(column("$1200\nInternet $50/month\nsum"), ["$1,200.00", "$50.00/month", "$1,250.00"]);
    assert.deepEqual(column("Wage $30/h\n$100"), ["$30.00/h (not added)", "$100.00"], "an hourly rate is no amount of money");
});

test("clock times, today's neighbours and dates with month names", () => {
    table([
        ["10:30 + 2 hours", "12:30"],
        ["meeting at 3pm + 45 min", "3:45 pm"],
        ["9 am + 90 min", "10:30 am"],
        ["17:30 - 9:15", "8 h 15 min"],
        ["23:00 + 2 h", "01:00, next day"],
        ["١٠:٣٠ + ٢ ساعة", "12:30"],
        ["3:30 م + 1 h", "4:30 pm"],
        ["10:30", "10:30"],
        ["start = 9:00\nend = 5:30 pm\nend - start", "8 h 30 min"],
        ["Paid 7.50 at 14:35", "7.50"],
        ["Meeting 9:00-17:00 2", "2.00"],
        // A range alone on its line is the time it spans, as "9:00 to 17:00" is.
        ["2pm-3pm", "1 h"],
        ["yesterday", "2024-03-11"],
        ["tomorrow + 2 weeks", "2024-03-27"],
        ["غدًا + ٣ أيام", "2024-03-16"],
        ["أمس", "2024-03-11"],
        ["قبل ٣ أيام", "2024-03-09"],
        ["بعد ٢ أسبوع", "2024-03-26"],
        ["١٥ رمضان ١٤٤٥ ٢٠٠", "200.00"],
        ["١٥ رمضان ١٤٤٥ + ٣ أيام", "!hijriDate"],
        ["3 days ago", "2024-03-09"],
        ["days until 2024-12-25", "288 days"],
        ["Days since March 1", "11 days"],
        ["الأيام حتى ٢٠٢٤-١٢-٢٥", "288 days"],
        ["2 weeks from now", "2024-03-26"],
        ["3 March 2025 + 30 days", "2025-04-02"],
        ["March 3, 2025", "2025-03-03"],
        ["Mar 3", "2024-03-03"],
        ["3rd of March 2025 - 2025-01-01", "61 days"],
        ["٣ مارس ٢٠٢٥ + ٥ أيام", "2025-03-08"],
        ["١ آذار ٢٠٢٥", "2025-03-01"],
        ["Invoice 3 March 2025 450.00", "450.00"],
        ["Rent March 1200", "1,200.00"],
        ["today + 36 h", "!wholeSpans"],
        ["today + 48 h", "2024-03-14"],
        ["Feb 30", "!noSuchDate"],
    ]);
    assert.equal(sheetAnswer("100\n10:30 + 2 hours\n50"), "150.00", "a time of day is shown, not added");
});

test("percentage questions, functions, constants and other notations", () => {
    table([
        ["20 is 25% of what", "80.00"],
        ["25% of what is 20", "80.00"],
        ["20 is what % of 80", "25.00%"],
        ["50 as a % of 200", "25.00%"],
        ["What percent of 50 is 10", "20.00%"],
        ["what is 20% of 150", "30.00"],
        ["5 percent of 200", "10.00"],
        ["200 + 5 per cent", "210.00"],
        ["٥ بالمئة من ٢٠٠", "10.00"],
        ["2 ** 10", "1,024.00"],
        ["5!", "120.00"],
        ["10 mod 3", "1.00"],
        ["5 plus 3 times 2", "11.00"],
        ["10 divided by 4", "2.50"],
        ["١٠ مقسوم على ٤", "2.50"],
        ["٥ ضرب ٣ زائد ١", "16.00"],
        ["0x1F + 1", "32.00"],
        ["0b101", "5.00"],
        ["2 × pi", "6.28"],
        ["abs(-5)", "5.00"],
        ["round(2.5) + round(-2.5)", "0.00"],
        ["floor(-2.5)", "-3.00"],
        ["ceil($2.10)", "$3.00"],
        ["cbrt(27)", "3.00"],
        ["log(1000)", "3.00"],
        ["log 100", "2.00"],
        ["Round 2 50", "50.00"],
        ["sin(30°)", "0.50"],
        ["x = 5\nx × 2", "10.00"],
        ["x = 5\n2 x 3", "6.00"],
        ["price = $10\ntax = 8%\nprice + tax", "$10.80"],
    ]);
});

// Lines the page must mark rather than answer: each would otherwise be answered from part of itself.
test("lines that must be marked", () => {
    const cases = [
        // An unknown word between two amounts or beside an operator.
        ["1.5 hours at 40 per hour", "unknownWord", "at"],
        ["2 @ 3.50", "unknownWord", "@"],
        ["3 of 10", "unknownWord", "of"],
        ["5 and 3", "unknownWord", "and"],
        ["10 for 3", "unknownWord", "for"],
        ["5 apples + 3 apples", "unknownWord", "apples"],
        ["2 lakhs × 3", "unknownWord", "lakhs"],
        ["2 km apples × 3", "unknownWord", "apples"],
        ["rent × 12", "unknownWord", "rent"],
        ["100 + tax", "unknownWord", "tax"],
        ["2 × e", "unknownWord", "e"],
        ["x - 1", "unknownWord", "x"],
        ["20% of what", "unknownWord", "what"],
        ["80 off 15", "unknownWord", "off"],
        // A word between two amounts with no operator is no label: the last amount would be a guess.
        ["3 apples 4", "unknownWord", "apples"],
        ["price 5 qty 3", "unknownWord", "qty"],
        ["1 + 2 foo 3", "unknownWord", "foo"],
        ["No 7 Rent 1200", "unknownWord", "Rent"],
        ["Quarter 1 sales 500", "unknownWord", "sales"],
        ["2 km apples 3 km", "unknownWord", "apples"],
        ["قهوة ٢ كوب ٣", "unknownWord", "كوب"],
        // A conversion to something the page does not know.
        ["1 furlong in m", "unknownWord", "furlong"],
        ["100 f in c", "unknownWord", "c"],
        ["5 km in parsecs", "unknownWord", "parsecs"],
        ["1 light year in km", "unknownWord", "light"],
        ["5 L of water in ml", "unknownWord", "water"],
        // A function the page does not know, or one whose reading would be a guess.
        ["sinh(2)", "unknownWord", "sinh"],
        ["sin(30)", "angleUnit"],
        ["sin 30", "angleUnit"],
        ["10 % 3", "notUnderstood"],
        ["x = 5\n2x", "notUnderstood"],
        // A bracket, root or pi after an amount with a space between: a product or a new amount.
        ["2 (3)", "notUnderstood"],
        ["(1+2) (3+4)", "notUnderstood"],
        ["2 sqrt(16)", "notUnderstood"],
        ["2 log 100", "notUnderstood"],
        ["2 kg pi", "notUnderstood"],
        ["2 km (3 mi)", "notUnderstood"],
        // Currency conversion, dates and times that cannot be worked out here.
        ["10 USD in EUR", "currencyConversion"],
        ["$30 in eur", "currencyConversion"],
        ["1 year in days", "dateOp"],
        ["10:30 + 5", "dateNeedsUnit"],
        ["10:30 + 11:00", "dateOp"],
        ["12/03/2024 + 3 h", "vagueDate"],
        ["now + 2 hours", "unknownWord", "now"],
        ["now - 2 hours", "unknownWord", "now"],
        ["Bonus + 50", "unknownWord", "Bonus"],
        ["$30/hour × 8 kg", "mix"],
        // A time zone is the Time page's work; the page never leaves it out as a label.
        ["9am PST in CET", "timeZone"],
        ["9:00 GMT-7", "timeZone"],
        ["Call 10:30 UTC+2", "timeZone"],
    ];
    for (const [text, code, word] of cases) {
        const line = evaluate(text).lines.at(-1);
        assert.equal(line.kind, "error", JSON.stringify(text));
        assert.equal(line.error, code, JSON.stringify(text));
        if (word) assert.deepEqual(line.args, [word], JSON.stringify(text));
    }
    // Words that only label an amount still do.
    table([
        ["Paid 20 to John", "20.00"],
        ["12 in a row", "12.00"],
        ["25 per person", "25.00"],
        ["2 @ 3.50 7.00", "7.00"],
        ["Total (incl. VAT) 5", "5.00"],
        ["5 (incl. VAT)", "5.00"],
        ["Refund (12)", "-12.00"],
        ["2sqrt(16)", "8.00"],
        ["5 apples", "5.00"],
        ["3 kids × $15 each", "$45.00"],
        ["2 nights × 120", "240.00"],
        ["Cost of 10 items", "10.00"],
        ["Price/kg 3.50", "3.50"],
        ["Bread - 2.49", "2.49"],
        ["days until Christmas", ""],
        ["Days until payday 5", "5.00"],
        ["(see the note below)", ""],
        ["( km", ""],
    ]);
});

// Everyday lines whose numbers are easily taken from part of the line: each is read right or
// marked with its reason, never given a number a careful reader would not give.
test("digits of labels, references and phone numbers are never amounts", () => {
    table([
        ["Gate B12 boarding 14:35", "14:35"],
        ["Model A4 12.50", "12.50"],
        ["COVID-19 tests 5", "5.00"],
        ["Ticket A-113 45", "45.00"],
        ["Invoice INV-2024-117 350", "350.00"],
        ["Order #48213 29.99", "29.99"],
        ["فاتورة رقم ١٢٣٤٥ ٢٠٠", "200.00"],
        ["Seat 14C 89", "!unknownWord"],
        ["Invoice 2024-117 350", "!reference"],
        ["Call mom 555-1234", "!reference"],
        ["Call 800-555-0199", "!reference"],
        ["Phone 0123 456 789", "!reference"],
        ["Tel +1 555 123 4567", "!reference"],
        ["Mobile 050 123 4567", "!reference"],
        ["هاتف ٠٥٠١٢٣٤٥٦٧", "!reference"],
        ["هاتف ٩٦٦٥٥١٢٣٤٥٦٧+", "!reference"],
        ["+966551234567", "!reference"],
        // A receipt number with a leading zero is a label where the amount follows it.
        ["Cashier #07 receipt 0042 total 12.99", "12.99"],
        ["Salary 4 500", "!spaceGroups"],
        ["Room 305 120", "!spaceGroups"],
        // Arithmetic without spaces stays arithmetic where no label makes it a reference.
        ["5-3-10", "-8.00"],
        ["2024-117 350", "!spaceGroups"],
        // A number that cannot be read as written.
        ["2.3e4.0e5", "!badNumber"],
        ["Version 2.1.3", "!badNumber"],
        ["1..5", "!badNumber"],
        ["1,,000", "!badNumber"],
    ]);
});

test("numbers and multiples written as words", () => {
    table([
        ["an hour and 20 minutes", "1 h 20 min"],
        ["one hour 20 min", "1 h 20 min"],
        ["two hours 15 minutes", "2 h 15 min"],
        ["an hour and a half", "1 h 30 min"],
        ["5 and a half", "5.50"],
        ["today + a week", "2024-03-19"],
        ["a month + 2 weeks", "1 month, 14 days"],
        ["Costs 20 a day", "20.00"],
        ["a kg of apples 5", "5.00"],
        ["ساعتان و ٣٠ دقيقة", "2 h 30 min"],
        ["ساعتين و نصف", "2 h 30 min"],
        ["ساعة و ٣٠ دقيقة", "1 h 30 min"],
        ["ساعة ونصف", "1 h 30 min"],
        ["يومين", "2 days"],
        ["أسبوعين", "14 days"],
        ["اليوم + أسبوعين", "2024-03-26"],
        ["رحلة ٣ ساعات و ٢٠ دقيقة + ٤٥ دقيقة", "4 h 5 min"],
        ["Bus 2.75 twice", "5.50"],
        ["Ticket 25 thrice", "75.00"],
        ["twice 12", "24.00"],
        ["half of 250", "125.00"],
        ["half of $90", "$45.00"],
        ["quarter of 200", "50.00"],
        ["Room 120 double", "!unknownWord"],
        ["noon + 3 h", "15:00"],
        ["midnight - 2 h", "22:00, the day before"],
    ]);
});

test("clock times from one to another, zones and names beside words", () => {
    table([
        ["7:15 am to 4:40 pm", "9 h 25 min"],
        ["Shift 22:00 to 06:30", "8 h 30 min"],
        ["Meeting 9:30 to 11:00", "1 h 30 min"],
        ["between 9:00 and 17:00", "8 h"],
        ["من ٩:٠٠ إلى ١٧:٠٠", "8 h"],
        ["8:00 to 17:30 - 1 h", "8 h 30 min"],
        ["Lunch break 12:15 - 13:00", "!clockOrder"],
        ["10:00 UTC", "!timeZone"],
        ["start = 11:30\nstart add 12 hour", "!unknownWord"],
        ["start = 11:30\nstart + 12 h", "23:30"],
    ]);
});

test("one rule where readers differ, and the everyday products and quotients", () => {
    table([
        ["8 ÷ 2(2+2)", "!disputed"],
        ["6 / 2(1+2)", "!disputed"],
        ["8 / 2√4", "!disputed"],
        ["8 ÷ 2π", "1.27"],
        ["Opening (1,200) + 500", "-700.00"],
        ["(1,200) + 500", "-700.00"],
        ["Balance (350.00) + 1,000", "650.00"],
        ["(2) + 3", "!notUnderstood"],
        ["Netflix 15.49/month × 12", "185.88"],
        ["12 × 15.49/month", "185.88"],
        ["$30/hour × 110%", "$33.00/h"],
        ["8 h × $20/hour", "$160.00"],
        ["4 m × 3.5 m", "14.00 m²"],
        ["12 ft × 10 ft", "120.00 ft²"],
        ["3 m × 4 m × 2.5 m", "30.00 m³"],
        ["300 km / 50 km/h", "6.00 h"],
        ["$12 / 3 kg", "$4.00/kg"],
        ["$1200 / 12 months", "$100.00/month"],
        // A span times a count is a span; times an amount ("3 months × 2,500") it is marked.
        ["2 weeks × 3", "42 days"],
        ["Emergency fund 3 months × 2,500", "!mix"],
        ["١٢ شهر × ٢٠٠", "!mix"],
        ["what % is 30 of 120", "25.00%"],
        ["what percent is 45 of 180", "25.00%"],
        ["٧٥ هو ٢٥٪ من ماذا", "300.00"],
        ["ما نسبة ٣٠ من ١٢٠", "25.00%"],
        ["خصم ٢٠٪ على ٥٠٠", "400.00"],
        ["discount 20% on 500", "400.00"],
        ["ضريبة ١٥٪ على ٢٠٠", "!unknownWord"],
    ]);
});

test("a conversion asked for in Arabic is the Converter page's, never a label", () => {
    table([
        ["١٠٠ دولار بالريال", "!currencyConversion"],
        ["١٠٠ ريال في دولار", "!currencyConversion"],
        ["كم ١٠٠ دولار بالريال", "!currencyConversion"],
        ["١٠٠ دولار كم ريال", "!currencyConversion"],
        ["١٠ كم بالمتر", "10,000.00 m"],
        ["كم ريال في ١٠٠ دولار", "!currencyConversion"],
        // "How many" asks for a conversion, in either language.
        ["كم ساعة في ٣ أيام", "72.00 h"],
        ["كم دقيقة في ساعتين", "120.00 min"],
        ["how many hours in 3 days", "72.00 h"],
        ["how many km in 10 miles", "16.09 km"],
    ]);
    // Nor is it added to the sheet's answer.
    assert.equal(sheetAnswer("50\n١٠٠ دولار بالريال"), "50.00");
});

test("a sheet the engine fails on as a whole keeps no answer of the text before it", () => {
    const before = evaluate("12\n30");
    assert.equal(sheetAnswer("12\n30"), "42.00");
    // A row that is no text makes the work fail after the kept lines were taken over.
    const s = evaluateSheetSafely("12\n30\n\nx", { today: TODAY, cache: before.cache, rows: ["12", "30", "", 5] });
    assert.deepEqual(s.lines.map((l) => l.kind), ["error", "error", "blank", "error"]);
    assert.ok(s.lines.every((l) => l.value === undefined && !l.open));
    assert.deepEqual(s.answer, []);
    assert.equal(s.count, 0);
    assert.deepEqual(s.firstProblem, { line: 0, code: "notUnderstood", args: [] });
    assert.equal(s.problems, 3);
    assert.equal(s.cache, null);
    // The next evaluation starts afresh.
    assert.equal(evaluateSheetSafely("12\n30", { today: TODAY, cache: s.cache }).answer.map((v) => formatValue(v, 2)).join(), "42.00");
});

test("one line nested too deeply is marked, and the rest of the sheet is answered", () => {
    const lines = [
        "(".repeat(5000) + "1" + ")".repeat(5000),
        "sqrt(".repeat(2000) + "16" + ")".repeat(2000),
        "2^".repeat(5000) + "1",
        "-".repeat(5000) + "5",
        "√".repeat(3000) + "16",
    ];
    for (const line of lines) {
        const s = evaluate(`10\n${line}\n20`);
        assert.equal(s.lines[1].kind, "error", line.slice(0, 12));
        assert.equal(s.lines[1].error, "tooDeep", line.slice(0, 12));
        assert.equal(sheetAnswer(`10\n${line}\n20`), "30.00");
    }
    assert.equal(last("((((((((((1 + 2))))))))))"), "3.00", "ordinary nesting is untouched");
});
