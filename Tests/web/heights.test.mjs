// The answer column's line heights: which lines are measured, when a height is kept, and where each
// line starts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHeights } from "../../Resources/web/js/heights.js";

const PITCH = 20;

// Heights with a stand-in layout: a text is as many lines high as it has "…" plus one.
function fixture() {
    const asked = [];
    const sizes = new Map();
    const floors = [];
    const lines = createHeights({
        measureTexts: (texts) => {
            asked.push(...texts);
            return texts.map((t) => PITCH * (1 + (t.match(/…/g)?.length ?? 0)));
        },
        sized: (k, h) => sizes.set(k, h),
        floor: (k, px) => floors.push([k, px]),
    });
    lines.setMetrics(PITCH, 40);
    return { lines, asked, sizes, floors };
}

const tops = (lines) => Array.from({ length: lines.count() + 1 }, (_, k) => lines.top(k));

test("plain short lines are one line high without measuring; others are measured once per text", () => {
    const { lines, asked, sizes } = fixture();
    lines.setLines(["Rent 1200", "سطر", "a…b", "سطر", "x".repeat(41)]);
    assert.equal(lines.settle(), 20 + 20 + 40 + 20 + 20);
    assert.deepEqual(asked, ["سطر", "a…b", "x".repeat(41)]);
    assert.deepEqual(tops(lines), [0, 20, 40, 80, 100, 120]);
    assert.equal(sizes.get(2), 40);
    // The same texts again, elsewhere: remembered.
    lines.setLines(["a…b", "سطر", "1"]);
    assert.equal(lines.settle(), 80);
    assert.equal(asked.length, 3);
});

test("an edit keeps the heights of the unchanged lines before and after it", () => {
    const { lines, asked } = fixture();
    const sheet = ["a…b", "one", "c…d…e", "two"];
    lines.setLines(sheet);
    lines.settle();
    asked.length = 0;
    // A line added in the middle: only it is new.
    lines.setLines(["a…b", "one", "new…line", "c…d…e", "two"]);
    assert.equal(lines.settle(), 40 + 20 + 40 + 60 + 20);
    assert.deepEqual(asked, ["new…line"]);
    assert.deepEqual(tops(lines), [0, 40, 60, 100, 160, 180]);
    // Lines taken out: the rest move up.
    lines.setLines(["a…b", "two"]);
    assert.deepEqual([lines.settle(), lines.lineAt(39), lines.lineAt(40), lines.lineAt(1000)], [60, 0, 1, 1]);
});

test("an answer taller than its line raises it, and a change of width forgets every height", () => {
    const { lines, asked, floors } = fixture();
    lines.setLines(["1", "2", "3"]);
    lines.settle();
    assert.equal(lines.raise(1, 50), true);
    assert.equal(lines.raise(1, 50), false);
    assert.equal(lines.settle(), 90);
    assert.deepEqual(tops(lines), [0, 20, 70, 90]);
    assert.equal(lines.textHeight(1), 20);
    lines.setMetrics(30, 40);
    lines.forget();
    assert.equal(lines.settle(), 90);
    assert.deepEqual(floors, [[1, 50], [1, 50], [1, 0]]);
    assert.deepEqual(asked, []);
});
