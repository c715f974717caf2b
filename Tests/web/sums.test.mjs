// The sheet adds its lines up with a running sum (values.js Sum) that keeps runs of numbers, money
// and one unit as a whole number instead of making a decimal per line. It must give exactly what
// adding the lines one pair at a time gives, including where that rounds to the decimal's precision,
// runs out of range or refuses a pair.
import { test } from "node:test";
import assert from "node:assert/strict";
import { evaluateSheet } from "../../Resources/web/js/engine.js";
import { CalcError, ZERO } from "../../Resources/web/js/decimal.js";
import { dayNumber } from "../../Resources/web/js/dates.js";
import * as V from "../../Resources/web/js/values.js";
import { summarise } from "../../Resources/web/js/sums.js";
import { formatValue } from "../../Resources/web/js/format.js";

const TODAY = dayNumber(2024, 3, 12);

// Values as a line of a sheet works them out.
function valuesOf(texts) {
    return texts.map((text) => {
        const [line] = evaluateSheet(text, { today: TODAY }).lines;
        assert.equal(line.kind, "value", text);
        return line.value;
    });
}

const POOL = valuesOf([
    "0.1", "7", "-7.25", "80", "1,200", "79.19", "1/3", "2/3", "-1/7", "1e30", "1e-30", "123456789012345678.5",
    "9007199254740993", "4503599627370495.5", "999999999999.99", "999999999999999.99", "9999999999999999999999999999999999.9", "1e150",
    "9e160", "1e-150", "1e-160", "0", "$5", "$2.50", "5 USD", "usd 1.25", "€3", "-$1/3", "5 km", "300 m", "1 km / 3",
    "20 °C", "5 °F", "3 days", "2 months", "$30/hour", "12%", "10:30", "2024-03-12", "5 h 21 min", "2 h", "1.5 days",
]);

// A small deterministic random source, so that a failure can be replayed.
function random(seed) {
    let s = seed >>> 0;
    return (n) => {
        s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
        // The high bits: the low ones of this generator repeat after a few steps.
        return Math.floor((s / 2 ** 32) * n);
    };
}

// Adds `values` the way the sheet did before: pair by pair, a refused pair leaving the sum as it
// was. Returns the sum and, for each value, the code it was refused with or "".
function pairwise(values) {
    let sum = values[0];
    const refused = [""];
    for (const v of values.slice(1)) {
        try {
            sum = V.add(sum, v, false);
            refused.push("");
        } catch (e) {
            if (!(e instanceof CalcError)) throw e;
            refused.push(e.code);
        }
    }
    return { sum, refused };
}

function running(values) {
    const sum = new V.Sum(values[0]);
    const refused = [""];
    for (const v of values.slice(1)) {
        try {
            sum.add(v);
            refused.push("");
        } catch (e) {
            if (!(e instanceof CalcError)) throw e;
            refused.push(e.code);
        }
    }
    return { sum: sum.value, refused };
}

function outcome(f) {
    try {
        return f();
    } catch (e) {
        if (!(e instanceof CalcError)) throw e;
        return `!${e.code}`;
    }
}

test("a running sum is what adding pair by pair gives", () => {
    const pick = random(54);
    for (let round = 0; round < 3000; round++) {
        // Mostly one kind, so that long sums build up, with others mixed in now and then.
        const kind = pick(4);
        const length = 1 + pick(round % 10 === 0 ? 400 : 40);
        const values = Array.from({ length }, () => (pick(8) === 0 || kind === 3 ? POOL[pick(POOL.length)] : POOL[kind * 7 + pick(7)]));
        assert.deepEqual(running(values), pairwise(values), `round ${round}`);
    }
});

test("a running sum past the whole doubles and past the decimal's precision", () => {
    const cases = [
        // [what, values]
        ["cents past 2^53", Array(200).fill(valuesOf(["999999999999.99"])[0])],
        ["cents past 2^53 once scaled", [...Array(100).fill(valuesOf(["99999999999.99"])[0]), ...valuesOf(["0.001", "7"])]],
        ["cents past 10^38", Array(200).fill(valuesOf(["999999999999999.99"])[0])],
        ["whole numbers right at 2^53", valuesOf(["9007199254740991", "1", "1", "-3"])],
        ["amounts that round at 38 digits", Array(50).fill(valuesOf(["9999999999999999999999999999999999.9"])[0])],
        ["thirds", Array(30).fill(valuesOf(["1/3"])[0])],
        ["small and large", valuesOf(["1e-30", "1e30", "1e-30", "-1e30", "0.5"])],
        ["out of range upwards", valuesOf(["9e160", "9e160", "1"])],
        ["exponents far apart", valuesOf(["1e-160", "1e150", "1"])],
        ["money and numbers", valuesOf(["5", "$1/3", "2", "USD 1.10", "$7"])],
        ["one unit, then another", valuesOf(["5 km", "1 km / 3", "300 m", "2 km"])],
    ];
    for (const [what, values] of cases) assert.deepEqual(running(values), pairwise(values), what);
});

test("a value put in a sum's unit is what adding it to nothing of the sum gives", () => {
    const pick = random(7);
    for (let round = 0; round < 2000; round++) {
        const values = Array.from({ length: 1 + pick(6) }, () => POOL[pick(POOL.length)]);
        const sum = new V.Sum(values[0]);
        for (const v of values.slice(1)) outcome(() => sum.add(v));
        const next = POOL[pick(POOL.length)];
        const want = outcome(() => V.add({ ...sum.value, d: ZERO }, next, false));
        assert.deepEqual(outcome(() => sum.like(next)), want, `round ${round}`);
    }
});

// Open lines of the given values, as the sheet hands them to its sums.
function openLines(texts) {
    return valuesOf(texts).map((value) => ({ kind: "value", value, open: true, total: false, numbers: 1 }));
}

function summary(lines, before = null, same = 0) {
    const cache = {};
    const sheet = summarise(lines, before, same, cache);
    return {
        answer: sheet.answer.map((v) => formatValue(v, 2)).join(" · "),
        notAdded: lines.map((l) => l.notAdded ?? ""),
        figures: [sheet.count, sheet.min && formatValue(sheet.min, 2), sheet.max && formatValue(sheet.max, 2)],
        firstProblem: sheet.firstProblem?.code ?? null,
        cache,
    };
}

test("the sheet's sums: one per currency, one kind otherwise, budgets count a monthly rate as its amount", () => {
    const cases = [
        // [lines, answer, not added, figures]
        [["5", "$2.50", "2"], "$9.50", ["", "", ""], [3, "$2.00", "5.00"]],
        [["$5", "€3", "2"], "$5.00 · €3.00", ["", "", "noCurrency"], [0, null, null]],
        [["5 km", "300 m", "3 days"], "5.30 km", ["", "", "otherKind"], [2, "0.30 km", "5.00 km"]],
        [["$1200", "$30/hour", "2"], "$1,202.00", ["", "otherKind", ""], [2, "$2.00", "$1,200.00"]],
        [["1200", "49.99/month"], "1,249.99", ["", ""], [2, "49.99", "1,200.00"]],
        [["1,200/month", "400/month"], "1,600.00/month", ["", ""], [0, null, null]],
        [["12%", "2024-03-12"], "2024-03-12", ["", ""], [0, null, null]],
    ];
    for (const [texts, answer, notAdded, figures] of cases) {
        const lines = openLines(texts);
        // Dates and percentages are shown but never open.
        for (const l of lines) l.open = l.value.t !== "pct" && l.value.t !== "date" && l.value.t !== "clock";
        const got = summary(lines);
        assert.deepEqual([got.answer, got.notAdded, got.figures], [answer, notAdded, figures], texts.join(", "));
    }
});

test("the sums go on from the last mark where the lines above are as they were", () => {
    const pick = random(62);
    const kinds = ["7", "-7.25", "$5", "$2.50", "5 km", "300 m", "1200", "49.99/month", "3 days"];
    for (let round = 0; round < 40; round++) {
        const texts = Array.from({ length: 50 + pick(300) }, () => kinds[pick(round % 3 === 0 ? kinds.length : 2)]);
        const lines = openLines(texts);
        const first = summary(lines);
        // A change from line `from` on: the lines before it are the same entries as before.
        const from = pick(texts.length);
        const changed = [...lines.slice(0, from).map((l) => ({ ...l })), ...openLines(texts.slice(from).reverse())];
        const fresh = summary(changed.map((l) => ({ ...l })));
        const goingOn = summary(changed, first.cache.summary, from);
        assert.deepEqual({ ...goingOn, cache: null }, { ...fresh, cache: null }, `round ${round}`);
    }
});
