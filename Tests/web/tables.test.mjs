// The page's unit and currency tables are generated from the core's sources; this fails when they
// have drifted apart (run `node scripts/web-tables.mjs` to write them anew).
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { generate, readUnits, tablePath } from "../../scripts/web-tables.mjs";
import { unitList, unitById, convertUnit } from "../../Resources/web/js/units.js";
import { Decimal } from "../../Resources/web/js/decimal.js";

test("the page's tables are what the core's sources give", () => {
    assert.equal(readFileSync(tablePath, "utf8"), generate(), "Resources/web/js/tables.js is out of date");
});

test("the generator reads every unit of the core's table", () => {
    const units = readUnits();
    assert.equal(units.length, 90);
    assert.deepEqual([...new Set(units.map((u) => u.kind))],
        ["length", "mass", "area", "volume", "temperature", "speed", "data", "energy", "pressure", "angle"]);
    assert.deepEqual(units.find((u) => u.id === "km_h"),
        { id: "km_h", kind: "speed", name: "Kilometre per hour", symbol: "km/h", factor: "0.2777777777777777777777777778", offset: "0", arabic: "كيلومتر في الساعة" });
    // Every factor reads as a number on the page, none of them zero.
    for (const u of unitList()) assert.ok(u.factor && !u.factor.isZero() && u.offset, u.id);
});

test("the page converts as the converter does", () => {
    const cases = [
        ["5", "km", "m", "5000"],
        ["1", "mi", "km", "1.609344"],
        ["100", "celsius", "fahrenheit", "212"],
        ["0", "kelvin", "celsius", "-273.15"],
        ["1", "acre", "sq_m", "4046.8564224"],
    ];
    for (const [value, from, to, want] of cases) {
        const got = convertUnit(Decimal.parse(value), unitById(from), unitById(to));
        assert.equal(got.roundTo(10).toPlain(), want, `${value} ${from} in ${to}`);
    }
});

test("a changed core table is noticed", () => {
    const source = readFileSync(new URL("../../Sources/MirvoCore/Exchange/UnitConvert.cpp", import.meta.url), "utf8");
    const changed = readUnits(source.replace('{"km", "Kilometre", "km", "1000"', '{"km", "Kilometre", "km", "1001"'));
    assert.equal(changed.find((u) => u.id === "km").factor, "1001");
    assert.throws(() => readUnits("no table here"), /unit table was not found/);
});
