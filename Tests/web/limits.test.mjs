// How much of a sheet the page takes in: whole lines only, within both limits.
import { test } from "node:test";
import assert from "node:assert/strict";
import { fitLines, countLines, plainBreaks, SHEET_LINES, SHEET_CHARS } from "../../Resources/web/js/limits.js";

test("a sheet is cut after its last whole line within both limits", () => {
    const cases = [
        // text, lines, chars, taken text, lines taken, lines left
        ["1\n2\n3", 5, 100, "1\n2\n3", 3, 0],
        ["1\n2\n3", 2, 100, "1\n2", 2, 1],
        ["12\n34\n56", 5, 6, "12\n34", 2, 1],
        ["12\n34\n56", 5, 5, "12\n34", 2, 1],
        ["12\n34\n56", 5, 4, "12", 1, 2],
        // A line longer than the room is not cut in two: nothing of it is taken.
        ["123456", 5, 4, "", 0, 1],
        ["123456\n7", 5, 4, "", 0, 2],
        ["\n123456", 5, 4, "", 1, 1],
        ["1\n2\n", 2, 100, "1\n2", 2, 1],
        ["1\n2\n", 3, 100, "1\n2\n", 3, 0],
        ["", 1, 0, "", 1, 0],
        ["1\n2", 0, 100, "", 0, 2],
    ];
    for (const [text, lines, chars, taken, count, left] of cases) {
        const fit = fitLines(text, lines, chars);
        const label = JSON.stringify([text, lines, chars]);
        assert.equal(text.slice(0, fit.cut), taken, label);
        assert.equal(fit.taken, count, label);
        assert.equal(fit.left, left, label);
    }
});

test("the page's own limits: ten thousand lines of a pasted price list fit, one more line does not", () => {
    const lines = Array.from({ length: SHEET_LINES + 1 }, (_, i) => `Widget item ${i + 1} ${i % 1000}.99`);
    const text = lines.join("\n");
    const fit = fitLines(text);
    assert.equal(fit.taken, SHEET_LINES);
    assert.equal(fit.left, 1);
    assert.equal(text.slice(0, fit.cut), lines.slice(0, -1).join("\n"));
    const long = "1 + ".repeat(SHEET_CHARS / 4) + "1";
    assert.deepEqual(fitLines(long), { cut: 0, taken: 0, left: 1 });
    assert.deepEqual(fitLines(`7\n${long}\n8`), { cut: 1, taken: 1, left: 2 });
});

test("lines are counted and broken as the editor breaks them", () => {
    assert.equal(countLines(""), 1);
    assert.equal(countLines("a\n\nb\n"), 4);
    assert.equal(plainBreaks("a\r\nb\rc\u2028d\u2029e"), "a\nb\nc\nd\ne");
});
