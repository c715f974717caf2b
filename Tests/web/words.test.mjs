// The line's words and labels: which tokens make the expression the line is worked out from, which
// words are labels, and which word marks the line because it cannot be left out.
import { test } from "node:test";
import assert from "node:assert/strict";
import { read } from "../../Resources/web/js/words.js";

// The parts of a line as text, "|" between parts: numbers by value, operators by sign, other
// tokens by kind; and the word the line is marked with, or "" for none.
function parts(text, names = new Map()) {
    names.sorted ??= [...names.keys()].sort((x, y) => y.length - x.length);
    const { parts: found, flags } = read(text, names, false);
    const shown = found
        .map((part) =>
            part
                .map((t) => {
                    if (t.k === "num") return t.value.toPlain() + (t.unit ? " " + t.unit.id : t.cur ? " " + t.cur.code : t.span ? " " + t.span : "");
                    if (t.k === "op" || t.k === "sign") return (t.implicit ? "~" : "") + t.op;
                    return t.k;
                })
                .join(" "),
        )
        .join(" | ");
    return [shown, String(flags.unknown?.text ?? "")];
}

test("labels around the amounts are left out of the expression", () => {
    const cases = [
        ["Milk 2L 3.19", "2 l | 3.19", ""],
        ["Rent 1,200 + electric 85", "1200 + 85", ""],
        ["3 kids × $15", "3 × 15 USD", ""],
        ["5 (incl. VAT)", "5", ""],
        ["Bread - 2.49", "2.49", ""],
        ["Discount -1.50", "- 1.5", ""],
        ["Paid Monday 14:35 7.50", "7.5", ""],
        ["Eggs x12 4.80", "12 | 4.8", ""],
        ["Paid 20 to John", "20", ""],
        ["12 in a row", "12", ""],
        ["25 per person", "25", ""],
    ];
    for (const [text, want, marked] of cases) assert.deepEqual(parts(text), [want, marked], text);
});

test("a word the line cannot be read without marks it", () => {
    const cases = [
        ["3 apples 4", "apples"],
        ["1 + 2 foo 3", "foo"],
        ["No 7 Rent 1200", "Rent"],
        ["rent × 12", "rent"],
        ["5 apples + 3", "apples"],
        ["100 + tax", "tax"],
        ["1 furlong in m", "furlong"],
        ["100 f in c", "c"],
        ["2 @ 3.50", "@"],
        ["1.5 hours at 40", "at"],
        ["3 of 10", "of"],
        ["Room 120 double", "double"],
        ["start add 12 hour", "add", new Map([["start", 0]])],
        ["20 is what", "what"],
    ];
    for (const [text, word, names] of cases) assert.equal(parts(text, names)[1], word, text);
});

test("amounts of one kind side by side, a multiple of pi and a number against a bracket join into one", () => {
    const cases = [
        ["2 h 30 min", "2 h ~+ 30 min"],
        ["5 ft 3 in", "5 ft ~+ 3 in"],
        ["1 hour and 30 minutes", "1 h ~+ 30 min"],
        ["2π", "2 ~× pi"],
        ["2 pi", "2 ~× pi"],
        ["2(3+4)", "2 ~× lp 3 + 4 rp"],
        ["2√9", "2 ~× sqrt 9"],
    ];
    for (const [text, want] of cases) assert.deepEqual(parts(text), [want, ""], text);
});

test("phrases are rewritten as the arithmetic that answers them", () => {
    const cases = [
        ["20 is 25% of what", "lp 20 rp / lp 25 pct rp"],
        ["25% of what is 20", "lp 20 rp / lp 25 pct rp"],
        ["20 is what % of 80", "lp 20 rp ratio lp 80 rp"],
        ["50 as a % of 200", "lp 50 rp ratio lp 200 rp"],
        ["days until 2024-12-25", "lp date rp - today"],
        ["days since 2024-01-01", "today - lp date rp"],
    ];
    for (const [text, want] of cases) assert.deepEqual(parts(text), [want, ""], text);
});

// Each word that stands for a number or a multiple, alone on its line beside amounts and labels, so
// that no other word of the line leads to its reading.
test("a word for a number is read wherever it is the line's only such word", () => {
    const cases = [
        ["Bus 2.75 مرتين", "2.75 × 2"],
        ["Bus 2.75 Thrice", "2.75 × 3"],
        ["Twice 5", "2 × 5"],
        ["HALF of 250", "0.5 × 250"],
        ["An hour", "1 h"],
        ["يومين", "2 day"],
        ["ساعة + 30 min", "1 h + 30 min"],
        ["Noon + 3 h", "clock + 3 h"],
        ["Discount 20% on 500", "20 pct off 500"],
        ["7:15 am to 4:40 pm", "565 min"],
        ["2 hours and a half", "2.5 h"],
    ];
    for (const [text, want] of cases) assert.deepEqual(parts(text), [want, ""], text);
});

test("a defined name is an amount, and beside another amount with no operator it marks the line", () => {
    const names = new Map([["rent", 0]]);
    assert.deepEqual(parts("rent × 12", names), ["name × 12", ""]);
    assert.deepEqual(parts("12 rent", names), ["12 | name", "rent"]);
});
