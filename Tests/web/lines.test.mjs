// The editor's lines and their undo (lines.js), without a browser. What a person does in the sheet
// arrives here in three ways: an edit made by the page (Enter, a paste, a cut, a deletion across
// lines, a Clear), lines the browser typed in itself and the editor read back, and a move of the
// caret. Each case below is such a run of actions, the text it leaves, and every text that Undo
// then steps back through, which shows how the actions were grouped into undo steps.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createLines, difference } from "../../Resources/web/js/lines.js";

// A sheet holding `text` with nothing to undo, as a sheet handed over and forgotten.
function sheetOf(text) {
    const sheet = createLines();
    sheet.edit(0, 0, text);
    sheet.forget();
    return sheet;
}

const typed = (lines) => ["type", new Map(Object.entries(lines).map(([k, v]) => [Number(k), v]))];

function run(sheet, steps) {
    for (const [action, ...args] of steps) {
        if (action === "edit") sheet.edit(...args);
        else if (action === "type") sheet.typed(...args);
        else if (action === "retype") sheet.retyped(...args);
        else if (action === "move") sheet.moved(...args);
        else if (action === "undo") sheet.undo();
        else if (action === "redo") sheet.undo(true);
        else throw new Error(action);
    }
}

test("edits and undos", async (t) => {
    // [what, text before, actions, text after, texts Undo steps back through]
    const cases = [
        ["typing in a row is one step", "12", [typed({ 0: "123" }), typed({ 0: "1234" }), typed({ 0: "12345" })], "12345", ["12"]],
        ["taking back what was just typed stays in its step", "12", [typed({ 0: "123" }), typed({ 0: "1234" }), typed({ 0: "123" })], "123", ["12"]],
        ["deleting backwards in a row is one step", "12345", [typed({ 0: "1234" }), typed({ 0: "123" }), typed({ 0: "12" })], "12", ["12345"]],
        ["deleting forwards in place is one step", "12345", [typed({ 0: "1345" }), typed({ 0: "145" })], "145", ["12345"]],
        ["typing where one just deleted stays in the step", "12345", [typed({ 0: "1234" }), typed({ 0: "12349" })], "12349", ["12345"]],
        ["typing after deleting elsewhere is a step of its own", "12345", [typed({ 0: "1234" }), typed({ 0: "91234" })], "91234", ["1234", "12345"]],
        ["typing on another line is a step of its own", "1\n2", [typed({ 0: "1a" }), ["move", true], typed({ 1: "2b" })], "1a\n2b", ["1a\n2", "1\n2"]],
        ["a selection ends the run of typing", "12", [typed({ 0: "123" }), ["move", false], typed({ 0: "1234" })], "1234", ["123", "12"]],
        ["a selection ends the run even once the caret is put back", "1", [typed({ 0: "12" }), ["move", false], ["move", true], typed({ 0: "123" })], "123", ["12", "1"]],
        ["the caret moving as one types keeps the run", "12", [typed({ 0: "123" }), ["move", true], typed({ 0: "1234" })], "1234", ["12"]],
        ["a line break ends the run", "1", [typed({ 0: "12" }), ["edit", 2, 2, "\n"], typed({ 1: "3" })], "12\n3", ["12\n", "12", "1"]],
        ["an edit by the page is a step of its own", "", [["edit", 0, 0, "5\n6"], typed({ 1: "67" })], "5\n67", ["5\n6", ""]],
        ["a deletion across lines is one step", "12\n30\n5", [["edit", 1, 4, ""]], "10\n5", ["12\n30\n5"]],
        ["typing over several lines at once", "1\n2\n3", [typed({ 0: "1x", 2: "3y" })], "1x\n2\n3y", ["1\n2\n3"]],
        ["breaks of every kind become lines", "", [["edit", 0, 0, "1\r\n2\r3\u20284\u20295"]], "1\n2\n3\n4\n5", [""]],
        ["offsets past the text are held to it", "abc", [["edit", -5, 99, "x"]], "x", ["abc"]],
        ["an edit that changes nothing is no step", "abc", [["edit", 1, 1, ""], typed({ 0: "abc" })], "abc", []],
        ["lines read anew from the elements are typing", "12", [["retype", ["1", "2"]]], "1\n2", ["12"]],
        ["no lines read anew leave one empty line", "12", [["retype", []]], "", ["12"]],
        ["redo brings back what undo took", "a", [["edit", 1, 1, "b"], ["edit", 2, 2, "c"], ["undo"], ["undo"], ["redo"]], "ab", ["a"]],
        ["a new edit after undo drops what redo had", "a", [["edit", 1, 1, "b"], ["undo"], ["edit", 1, 1, "d"], ["redo"]], "ad", ["a"]],
        ["an undo ends the run of typing", "1", [typed({ 0: "12" }), typed({ 0: "123" }), ["undo"], typed({ 0: "14" })], "14", ["1"]],
    ];
    for (const [what, before, steps, after, trail] of cases) {
        await t.test(what, () => {
            const sheet = sheetOf(before);
            run(sheet, steps);
            assert.equal(sheet.value(), after);
            assert.deepEqual(sheet.lines, after.split("\n"));
            const seen = [];
            while (sheet.undo()) seen.push(sheet.value());
            assert.deepEqual(seen, trail);
            // And Redo goes forward again through the same steps.
            for (const _ of trail) assert.ok(sheet.undo(true));
            assert.equal(sheet.value(), after);
        });
    }
});

test("an edit changes only the lines it must, and an earlier array of lines never changes", () => {
    // [text, start, end, inserted, the change: lines from..to-1 replaced by texts]
    const cases = [
        ["a\nb\nc", 0, 5, "a\nB\nc", { from: 1, to: 2, texts: ["B"] }],
        ["a\nb", 1, 1, "\nx", { from: 1, to: 1, texts: ["x"] }],
        ["a\nb", 1, 2, "", { from: 0, to: 2, texts: ["ab"] }],
        ["a\nb\nc", 2, 3, "", { from: 1, to: 2, texts: [""] }],
        ["abc", 1, 2, "x\ny\nz", { from: 0, to: 1, texts: ["ax", "y", "zc"] }],
        ["a\nb", 0, 3, "a\nb", { from: 2, to: 2, texts: [] }],
    ];
    for (const [text, start, end, inserted, want] of cases) {
        const sheet = sheetOf(text);
        const before = sheet.lines;
        const kept = [...before];
        const { change } = sheet.edit(start, end, inserted);
        assert.deepEqual(change, want, `${JSON.stringify(text)} ${start}..${end} ${JSON.stringify(inserted)}`);
        assert.deepEqual(before, kept, "the earlier array is as it was");
        // The lines outside the change are the very strings they were.
        for (let k = 0; k < want.from; k++) assert.equal(sheet.lines[k], before[k]);
        const shift = want.texts.length - (want.to - want.from);
        for (let k = want.to; k < before.length; k++) assert.equal(sheet.lines[k + shift], before[k]);
    }
    // Undo reports its change the same way, and puts the caret after what it put back.
    const sheet = sheetOf("12\n30\n5");
    sheet.edit(1, 4, "");
    assert.deepEqual(sheet.undo(), { change: { from: 0, to: 1, texts: ["12", "30"] }, caret: 4 });
    assert.deepEqual(sheet.undo(true), { change: { from: 0, to: 2, texts: ["10"] }, caret: 1 });
    assert.equal(sheet.undo(true), null);
});

test("the browser's typing read back reports the lines it changed", () => {
    const sheet = sheetOf("1\n2\n3");
    assert.deepEqual(sheet.typed(new Map([[0, "1"], [2, "35"]])), { start: 5, removed: "", inserted: "5", changed: [2] });
    assert.equal(sheet.typed(new Map([[1, "2"]])), null);
    assert.equal(sheet.typed(new Map()), null);
    assert.equal(sheet.value(), "1\n2\n35");
});

test("offsets and lines", () => {
    const sheet = sheetOf("ab\n\ncd");
    // [offset, line, column]
    for (const [offset, line, col] of [[0, 0, 0], [2, 0, 2], [3, 1, 0], [4, 2, 0], [6, 2, 2], [99, 2, 2], [-3, 0, 0]]) {
        assert.deepEqual(sheet.locate(offset), { line, col }, `offset ${offset}`);
    }
    assert.deepEqual([0, 1, 2].map(sheet.lineStart), [0, 3, 4]);
    assert.equal(sheet.count(), 3);
});

// Where lines start is remembered between questions: after every kind of change (typing read
// back, an edit across lines, undo and redo, a line typed longer or shorter far above the place
// asked about, lines asked about before and after the change), each offset and line start is where
// the text itself puts it.
test("offsets and lines stay right after each kind of change", () => {
    const sheet = sheetOf(Array.from({ length: 40 }, (_, k) => `line ${k}`).join("\n"));
    const check = (what) => {
        const text = sheet.value();
        const starts = [0];
        for (let k = 0; k < text.length; k++) if (text[k] === "\n") starts.push(k + 1);
        starts.forEach((at, k) => assert.equal(sheet.lineStart(k), at, `${what}: start of line ${k}`));
        for (let offset = -1; offset <= text.length + 1; offset++) {
            const line = Math.max(0, starts.findLastIndex((at) => at <= offset));
            const end = (starts[line + 1] ?? text.length + 1) - 1;
            const col = Math.max(0, Math.min(offset, end) - starts[line]);
            assert.deepEqual(sheet.locate(offset), { line, col }, `${what}: offset ${offset}`);
        }
    };
    check("as made");
    // [what, change]
    const changes = [
        ["a line far above typed longer", () => sheet.typed(new Map([[2, "line 2 and more"]]))],
        ["a line far above typed shorter", () => sheet.typed(new Map([[1, "l"]]))],
        ["two lines typed in at once", () => sheet.typed(new Map([[5, ""], [30, "line thirty"]]))],
        ["a line split", () => sheet.edit(sheet.lineStart(10) + 2, sheet.lineStart(10) + 2, "\n")],
        ["lines joined across three", () => sheet.edit(sheet.lineStart(3), sheet.lineStart(6) + 1, "")],
        ["lines pasted at the top", () => sheet.edit(0, 0, "a\nb\nc\n")],
        ["undone", () => sheet.undo()],
        ["undone again", () => sheet.undo()],
        ["redone", () => sheet.undo(true)],
        ["the last line emptied", () => sheet.typed(new Map([[sheet.count() - 1, ""]]))],
        ["all replaced", () => sheet.edit(0, sheet.value().length, "x\n\ny")],
        ["read anew from the page", () => sheet.retyped(["one", "", "three", "four"])],
    ];
    for (const [what, change] of changes) {
        // The places far down asked about first, so that the change must forget them.
        sheet.locate(sheet.value().length);
        change();
        check(what);
    }
});

test("the undo history keeps at most 200 steps and no more than 4,000,000 characters", () => {
    const sheet = sheetOf("");
    for (let k = 0; k < 205; k++) sheet.edit(k, k, "x");
    let undos = 0;
    while (sheet.undo()) undos += 1;
    assert.equal(undos, 200);
    assert.equal(sheet.value(), "xxxxx");

    // The newest step is kept whatever its size; older ones go once the text in them is too much.
    const big = "1".repeat(3_000_000);
    const large = sheetOf("");
    large.edit(0, 0, big);
    large.edit(0, big.length, "2".repeat(3_000_000));
    assert.ok(large.undo());
    assert.equal(large.value(), big);
    assert.equal(large.undo(), null);
});

test("the smallest difference between two texts", () => {
    // [before, after, at, difference]
    const cases = [
        ["abc", "abc", 0, null],
        ["abc", "abxc", 10, { start: 12, removed: "", inserted: "x" }],
        ["aaa", "aa", 0, { start: 2, removed: "a", inserted: "" }],
        ["12\n3", "1\n23", 0, { start: 1, removed: "2\n", inserted: "\n2" }],
    ];
    for (const [before, after, at, want] of cases) assert.deepEqual(difference(before, after, at), want);
});
