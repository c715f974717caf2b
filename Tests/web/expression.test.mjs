// The expression reader: one part of a line, as the words module leaves it, worked out to a value.
import { test } from "node:test";
import assert from "node:assert/strict";
import { read } from "../../Resources/web/js/words.js";
import { parseSegment, SyntaxFault } from "../../Resources/web/js/expression.js";
import { CalcError, Decimal } from "../../Resources/web/js/decimal.js";
import { dayNumber } from "../../Resources/web/js/dates.js";
import { formatValue } from "../../Resources/web/js/format.js";
import * as V from "../../Resources/web/js/values.js";

const TODAY = dayNumber(2024, 3, 12);
const NO_NAMES = Object.assign(new Map(), { sorted: [] });

// What the sheet would ask of: a name "a" of 10, a previous answer of 7, a sum of 100.
const ctx = {
    today: TODAY,
    name: (name) => {
        if (name !== "a") throw new SyntaxFault();
        return V.num(Decimal.fromInt(10));
    },
    prev: () => V.num(Decimal.fromInt(7)),
    sum: () => V.num(Decimal.fromInt(100)),
    average: () => {
        throw new SyntaxFault();
    },
};

// The value of a text's only part, "!code" for a failure, "syntax" for no expression at all.
function work(text, names = NO_NAMES) {
    const { parts } = read(text, names, false);
    assert.equal(parts.length, 1, text);
    try {
        return formatValue(parseSegment(parts[0], ctx), 2);
    } catch (e) {
        if (e instanceof SyntaxFault) return "syntax";
        if (e instanceof CalcError) return "!" + e.code;
        throw e;
    }
}

test("precedence, brackets, powers and implicit products", () => {
    const cases = [
        ["2 + 3 × 4", "14.00"],
        ["(2 + 3) × 4", "20.00"],
        ["2 ^ 3 ^ 2", "512.00"],
        ["-2 ^ 2", "-4.00"],
        ["2 × -3", "-6.00"],
        ["10 - 4 - 3", "3.00"],
        ["100 / 10 / 5", "2.00"],
        ["1 / 2π", "0.16"],
        ["2(3+4)", "14.00"],
        ["5 +", "5.00"],
        ["(12)", "-12.00"],
        ["(2 + 3", "5.00"],
        ["10 mod 3", "1.00"],
        ["50 + 10%", "55.00"],
        ["3!", "6.00"],
        ["5 ft 3 in", "5.25 ft"],
        ["3 ft in cm", "91.44 cm"],
    ];
    for (const [text, want] of cases) assert.equal(work(text), want, text);
});

test("what cannot be worked out fails with its reason", () => {
    const cases = [
        ["1 / 0", "!divZero"],
        ["-10 mod 3", "!notUnderstood"],
        ["10 ^ 400000", "!tooLarge"],
        ["0.1 ^ 400000", "!tooSmall"],
        ["(-8) ^ 0.5", "!noRealResult"],
        ["0 ^ -0.5", "!divZero"],
        ["(".repeat(250) + "1", "!tooDeep"],
        ["-".repeat(250) + "1", "!tooDeep"],
    ];
    for (const [text, want] of cases) assert.equal(work(text), want, text.slice(0, 20));
});

test("names, the previous answer and the sum are asked of the sheet", () => {
    const names = Object.assign(new Map([["a", 0]]), { sorted: ["a"] });
    assert.equal(work("a × 2", names), "20.00");
    assert.equal(work("prev + 1"), "8.00");
    assert.equal(work("sum / 4"), "25.00");
    assert.equal(work("today + 1 day"), "2024-03-13");
});
