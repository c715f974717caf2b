import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { evaluateSheet, formatValue } from "../../Resources/web/js/engine.js";

const PLACES = 10;

// What the answer column shows for each line: the value, "!code" for an error, "" for none.
function column(text, places = PLACES) {
    return evaluateSheet(text).lines.map((l) =>
        l.kind === "value" ? formatValue(l.value, l.pct, places, l.dp) : l.kind === "error" ? "!" + l.error : "",
    );
}

const last = (text) => column(text).at(-1);

function sheetAnswer(text, places = PLACES) {
    const s = evaluateSheet(text);
    return s.answer ? formatValue(s.answer.value, s.answer.pct, places, s.answer.dp) : "";
}

function table(cases) {
    for (const [text, want] of cases) assert.equal(last(text), want, JSON.stringify(text));
}

test("numbers are read in every written form", () => {
    table([
        ["1.234,5", "1,234.5"],
        ["1,234.5", "1,234.5"],
        ["1,5", "1.5"],
        ["1,234", "1,234"],
        ["1,2345", "1.2345"],
        ["1.234", "1.234"],
        ["1.234.567", "1,234,567"],
        ["12.345,678", "12,345.678"],
        ["12'345.6", "12,345.6"],
        ["12\u2019345", "12,345"],
        ["12\u2009345,67", "12,345.67"],
        ["1\u00A0234", "1,234"],
        ["1 234", "1,234"],
        ["1 234 567,5", "1,234,567.5"],
        ["(12)", "-12"],
        ["($1,234.50)", "-1,234.50"],
        ["٣٤٥", "345"],
        ["۱۲۳", "123"],
        ["١٢٫٥", "12.5"],
        ["١٬٢٣٤", "1,234"],
        ["\uFF11\uFF12\uFF13", "123"],
        ["\u22125", "-5"],
        ["\u2013 5 + 2", "7"],
        ["$1,234.50", "1,234.50"],
        ["€ 12", "12"],
        ["12 kg", "12"],
        ["SAR 100", "100"],
        ["100 ر.س", "100"],
        [".5", "0.5"],
        ["abc", ""],
        ["", ""],
    ]);
});

test("operators and precedence", () => {
    table([
        ["12 + 30", "42"],
        ["2 + 3 × 4", "14"],
        ["2 + 3 * 4", "14"],
        ["(2 + 3) × 4", "20"],
        ["10 − 4 − 3", "3"],
        ["100 / 4 / 5", "5"],
        ["100 ÷ 8", "12.5"],
        ["2 ^ 3 ^ 2", "512"],
        ["-2^2", "-4"],
        ["(-2)^2", "4"],
        ["2^-2", "0.25"],
        ["2 x 3", "6"],
        ["2x3", "6"],
        ["2(3 + 4)", "14"],
        ["5²", "25"],
        ["10⁻³", "0.001"],
        ["√16", "4"],
        ["√(9 + 16)", "5"],
        ["sqrt 2", "1.4142135624"],
        ["2√9", "6"],
        ["2^0.5", "1.4142135624"],
        ["0.1 + 0.2", "0.3"],
        ["1 ÷ 3 × 3", "1"],
        ["5 × (−3)", "-15"],
        ["100 − (20)", "80"],
        ["(2 + 3", "5"],
        ["5 +", "5"],
        ["12 + 30 = 42", "42"],
        ["12 + 30 = 40", "42"],
        ["Coffee 2 @ 3.50 = 7.00", "7.00"],
        ["1200 / month", "1,200"],
        ["Rent 1200 + Food 300", "1,500"],
    ]);
});

test("percentages", () => {
    table([
        ["20% of 150", "30"],
        ["20 % of 150", "30"],
        ["150 + 20%", "180"],
        ["150 − 20%", "120"],
        ["150 - 12.5%", "131.25"],
        ["150 × 20%", "30"],
        ["20%", "20%"],
        ["12.5%", "12.5%"],
        ["5% + 5%", "10%"],
        ["٢٠٪ من ١٥٠", "30"],
        ["vat = 5%\n100 + vat", "105"],
    ]);
    // A percentage on its own is a rate, not an amount: it is not added into the sheet.
    const s = evaluateSheet("100\n20%\n50");
    assert.equal(s.count, 2);
    assert.equal(sheetAnswer("100\n20%\n50"), "150");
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
    ]);
    const s = evaluateSheet("10\n1/0\n20");
    assert.deepEqual(s.firstError, { line: 1, code: "divZero" });
    assert.equal(sheetAnswer("10\n1/0\n20"), "30", "an error line is left out of the sum");
    assert.equal(sheetAnswer("1/0"), "");
});

test("no input throws or shows NaN or Infinity", () => {
    const hostile = [
        "1e999999", "((((((", "))))", "^^^", "%%%", "√√√", "1/0/0", "0^0.5", "√-0", "-0", "2^99999999999",
        "0.5^-99999999", "0.5^99999999", "1^99999999999999", "(-1)^0.333", "sum/0", "ans", "prev × 2",
        "= 5", "x = ", "= =", "#", "//", "total =", "total total total", "sqrt", "of of", "% of", "1.2.3,4,5",
        ",,,..", "'''", "−−−5", "+-+-5", "((1)", "(1))", "0/0", "√(2)²", "²", "5⁻", "\u0000\u200F",
    ];
    // A fixed-seed stream of random lines over the language's own pieces.
    const pieces = ["1", "0", "2.5", ",", ".", " ", "+", "-", "×", "/", "^", "%", "(", ")", "√", "²", "x",
        "of", "sum", "ans", "a", "=", "#", "(12)", "1,234", "٣", "ab", "\n", "9".repeat(40)];
    let seed = 12345;
    const rand = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    for (let k = 0; k < 400; k++) {
        let text = "";
        for (let j = rand(14); j >= 0; j--) text += pieces[rand(pieces.length)];
        hostile.push(text);
    }
    for (const text of hostile) {
        let shown;
        assert.doesNotThrow(() => {
            shown = column(text).join("|") + "|" + sheetAnswer(text);
        }, JSON.stringify(text));
        assert.doesNotMatch(shown, /NaN|Infinity|undefined|e[+-]\d/, JSON.stringify(text));
    }
});

test("names", () => {
    assert.deepEqual(column("rent = 1200\nrent × 12"), ["1,200", "14,400"]);
    assert.equal(sheetAnswer("rent = 1200\nrent × 12"), "14,400", "a used name is not counted again");
    assert.deepEqual(column("monthly rent = 1,200\nmonthly rent × 12"), ["1,200", "14,400"]);
    assert.deepEqual(column("Rent = 5\nRENT + 1"), ["5", "6"]);
    assert.deepEqual(column("إيجار = 1200\nإيجار × 12"), ["1,200", "14,400"]);
    assert.deepEqual(column("a = 1\na = a + 1\na × 10"), ["1", "2", "20"]);
    assert.deepEqual(column("q1 = 100\nq1 + 1"), ["100", "101"]);
    assert.deepEqual(column("rent × 12"), ["12"], "an unknown name is a word");
    assert.deepEqual(column("rentals 5\nrent = 2\nrentals 7"), ["5", "2", "7"], "names match whole words");
    assert.deepEqual(column("a = 1/0\na + 1"), ["!divZero", "!divZero"]);
    assert.deepEqual(column("sum = 5"), ["5"], "total words are no names");
    assert.equal(evaluateSheet("price = 80\nqty = 3\nprice × qty").answer.value.toPlain(), "240");
});

test("the previous answer", () => {
    assert.deepEqual(column("100\nans × 2"), ["100", "200"]);
    assert.deepEqual(column("100\n\n# note\nprev + 1"), ["100", "", "", "101"]);
    assert.deepEqual(column("100\nans × 1.05\nans − 20"), ["100", "105.00", "85.00"]);
    assert.equal(sheetAnswer("100\nans × 1.05\nans − 20"), "85.00", "each step takes up the one before");
    assert.deepEqual(column("السابق"), [""], "no answer above");
});

test("sum and total", () => {
    assert.deepEqual(column("1\n2\n3\nsum"), ["1", "2", "3", "6"]);
    assert.equal(sheetAnswer("1\n2\n3\nsum"), "6");
    assert.deepEqual(column("1\n2\n\n3\n4\ntotal"), ["1", "2", "", "3", "4", "7"], "since the last empty line");
    assert.deepEqual(column("1\n2\nsum\n3\nsum"), ["1", "2", "3", "3", "6"], "a running total");
    assert.deepEqual(column("10\n20\ntotal × 1.05"), ["10", "20", "31.50"]);
    assert.deepEqual(column("10\n20\nTotal:"), ["10", "20", "30"]);
    assert.deepEqual(column("10\n20\nالمجموع"), ["10", "20", "30"]);
    assert.deepEqual(column("sum"), ["0"]);
    assert.deepEqual(column("1\n# note\n2\nsum"), ["1", "", "2", "3"], "a comment does not end a section");
    assert.equal(sheetAnswer("1\n2\nsum\n\n10\n20\nsum"), "33", "the sections' sums add up");
    assert.deepEqual(column("Running total 50"), ["50"], "a total word inside a label");

    // A stated total closes the lines above it; one that does not match them is marked.
    const s = evaluateSheet("1\n2\nTotal 4");
    assert.equal(s.lines[2].total, true);
    assert.equal(s.lines[2].mismatch.toPlain(), "3");
    assert.equal(evaluateSheet("1\n2\nTotal 3").lines[2].mismatch, undefined);
    assert.equal(sheetAnswer("1\n2\nTotal 4"), "4");
});

test("empty and comment lines", () => {
    const s = evaluateSheet("# heading\n5 // five\n\n   \n7 # seven\n// all comment");
    assert.deepEqual(s.lines.map((l) => l.kind), ["comment", "value", "blank", "blank", "value", "comment"]);
    assert.equal(sheetAnswer("# heading\n5 // five\n\n   \n7 # seven"), "12");
    assert.equal(evaluateSheet("").answer, null);
    assert.equal(evaluateSheet("\n\n").count, 0);
    assert.deepEqual(column("Order #1234\n5"), ["", "5"]);
    assert.deepEqual(column("Table #4 12.50\n3 #5 # a comment\n# 2024 budget"), ["12.50", "3", ""]);
});

test("several numbers without an operator mean the last one", () => {
    const cases = [
        ["Milk 2L 3.19", "3.19", 2],
        ["12 30", "30", 2],
        ["1) Rent 1200", "1,200", 1],
        ["No 7 Rent 1200", "1,200", 2],
        ["VAT 5% 1.12", "1.12", 2],
        ["2 × 4.80 9.60", "9.60", 2],
        ["5, 6", "6", 2],
        ["Eggs x12 4.80", "4.80", 2],
        ["Coffee 3.50 (1.00)", "-1.00", 2],
        ["1 234", "1,234", 1],
        ["Apples 1.2 kg @ 2.50 3.00", "3.00", 3],
    ];
    for (const [text, want, numbers] of cases) {
        const line = evaluateSheet(text).lines[0];
        assert.equal(formatValue(line.value, line.pct, PLACES, line.dp), want, text);
        assert.equal(line.numbers, numbers, text);
    }
});

test("labels, lists, dates and dashes", () => {
    table([
        ["12/03/2024 14:35", ""],
        ["2024-03-12", ""],
        ["12.03.2024 50", "50"],
        ["Paid 14:35 7.50", "7.50"],
        ["2:30 pm 4", "4"],
        ["2024-03-12 + 1", "1"],
        ["5-3-10", "-8"],
        ["1000-10-5", "985"],
        ["1. Coffee", ""],
        ["1. 500", "500"],
        ["- Rent 1200", "1,200"],
        ["• Food 300", "300"],
        ["Bread - 2.49", "2.49"],
        ["Discount -5.00", "-5.00"],
        ["Refund (12.50)", "-12.50"],
        ["Root beer 3.50", "3.50"],
        ["Prev balance 100", "100"],
    ]);
});

test("a pasted receipt adds up, in English and in Arabic", () => {
    for (const name of ["receipt.txt", "receipt-ar.txt"]) {
        const receipt = readFileSync(new URL(`./harness/${name}`, import.meta.url), "utf8");
        const s = evaluateSheet(receipt.trimEnd());
        assert.equal(s.lines.length, 10, name);
        const shown = (v) => formatValue(v, false, 2, s.dp);
        assert.equal(shown(s.answer.value), "21.98", name);
        assert.equal(s.count, 7, name);
        assert.equal(shown(s.average), "3.14", name);
        assert.equal(shown(s.min), "-1.50", name);
        assert.equal(shown(s.max), "8.95", name);
        assert.equal(s.lines[0].kind, "text", `${name}: the shop's name, date and time`);
        assert.ok(s.lines.every((l) => !l.mismatch), name);
        const totals = s.lines.map((l) => l.total);
        assert.deepEqual(totals, [false, false, false, false, false, false, false, true, false, true], name);
    }
});

test("answers keep the decimals their numbers were written with, within the places asked for", () => {
    assert.deepEqual(column("2.50 × 3\n10 / 4\n1 / 3", 2), ["7.50", "2.5", "0.33"]);
    assert.deepEqual(column("1.2345\n2", 2), ["1.23", "2"]);
    assert.equal(sheetAnswer("4.80\n1", 2), "5.80");
    assert.equal(sheetAnswer("1 / 3", 0), "0");
});
