import { test } from "node:test";
import assert from "node:assert/strict";
import { Decimal, CalcError, PRECISION } from "../../Resources/web/js/decimal.js";

const d = (text) => Decimal.parse(text);

test("precision holds at least 28 significant digits", () => {
    assert.ok(PRECISION >= 28);
});

test("exact arithmetic", () => {
    const cases = [
        ["0.1", "+", "0.2", "0.3"],
        ["1", "-", "0.9", "0.1"],
        ["1234567890123456789012345678", "+", "1", "1234567890123456789012345679"],
        ["0.0000000000000000000000000001", "+", "1", "1.0000000000000000000000000001"],
        ["1.1", "*", "1.1", "1.21"],
        ["123456789.123456789", "*", "1000", "123456789123.456789"],
        ["1", "/", "3", "0.33333333333333333333333333333333333333"],
        ["2", "/", "3", "0.66666666666666666666666666666666666667"],
        ["-2", "/", "3", "-0.66666666666666666666666666666666666667"],
        ["10", "/", "4", "2.5"],
        ["1", "/", "8", "0.125"],
        ["-7.5", "-", "-7.5", "0"],
    ];
    for (const [a, op, b, want] of cases) {
        const x = d(a);
        const y = d(b);
        const got = op === "+" ? x.add(y) : op === "-" ? x.sub(y) : op === "*" ? x.mul(y) : x.div(y);
        assert.equal(got.toPlain(), want, `${a} ${op} ${b}`);
    }
});

test("a third times three rounds back to one at display", () => {
    const third = d("1").div(d("3"));
    assert.equal(third.mul(d("3")).format(10), "1");
});

test("division by zero, roots of negatives and overflow are errors, not numbers", () => {
    const cases = [
        [() => d("1").div(d("0")), "divZero"],
        [() => d("0").powInt(-1), "divZero"],
        [() => d("-4").sqrt(), "noRealRoot"],
        [() => d("10").powInt(200), "tooLarge"],
        [() => d("1e150").mul(d("1e150")), "tooLarge"],
    ];
    for (const [run, code] of cases) {
        assert.throws(run, (e) => e instanceof CalcError && e.code === code, code);
    }
});

test("powers and roots", () => {
    assert.equal(d("2").powInt(-2).toPlain(), "0.25");
    assert.equal(d("2").powInt(10).toPlain(), "1024");
    assert.equal(d("0").powInt(0).toPlain(), "1");
    assert.equal(d("1.5").powInt(3).toPlain(), "3.375");
    assert.equal(d("2").sqrt().toPlain(), "1.4142135623730950488016887242096980786");
    assert.equal(d("16").sqrt().toPlain(), "4");
    assert.equal(d("0.0001").sqrt().toPlain(), "0.01");
});

test("formatting rounds half away from zero, groups by comma and never shows -0", () => {
    const cases = [
        ["1234.5", 2, 0, "1,234.5"],
        ["0.125", 2, 0, "0.13"],
        ["-0.125", 2, 0, "-0.13"],
        ["2.5", 0, 0, "3"],
        ["-2.5", 0, 0, "-3"],
        ["-0.004", 2, 0, "0"],
        ["1000000", 6, 0, "1,000,000"],
        ["4.8", 2, 2, "4.80"],
        ["42", 2, 0, "42"],
        ["0.5", 10, 3, "0.500"],
        ["1.23456", 2, 4, "1.23"],
        ["-1234567.891", 1, 0, "-1,234,567.9"],
    ];
    for (const [value, places, least, want] of cases) {
        assert.equal(d(value).format(places, true, least), want, `${value} at ${places}/${least}`);
    }
});

test("comparison", () => {
    assert.equal(d("1.50").cmp(d("1.5")), 0);
    assert.equal(d("-2").cmp(d("1")), -1);
    assert.equal(d("1e100").cmp(d("9.99e99")), 1);
});
