// The sheet's text as the editor keeps it: an array of lines, and the undo history of the edits made
// to them. Nothing here knows of the page: the editor (editor.js) shows the lines, one element each,
// and mirrors every change made here in its elements; the engine is handed the lines themselves.
//
// Offsets are into the text whose lines are joined by "\n", as in a text area. Every change makes
// a new array, with the strings of the lines it left alone kept as they were: whoever holds an
// earlier array (the page's last evaluation) keeps what it saw, and an unchanged line compares at
// once.

import { plainBreaks } from "./limits.js";

const UNDO_LIMIT = 200; // steps kept
const UNDO_CHARS = 4_000_000; // and no more text than this in them

// The smallest edit that turns `before` into `after`, at `at` in the text; null when they are equal.
export function difference(before, after, at) {
    let p = 0;
    const most = Math.min(before.length, after.length);
    while (p < most && before.charCodeAt(p) === after.charCodeAt(p)) p += 1;
    let b = before.length;
    let a = after.length;
    while (b > p && a > p && before.charCodeAt(b - 1) === after.charCodeAt(a - 1)) {
        b -= 1;
        a -= 1;
    }
    if (b === p && a === p) return null;
    return { start: at + p, removed: before.slice(p, b), inserted: after.slice(p, a) };
}

// A run of typing in one place is one undo step: a typed edit joins the last one when it changes
// only what that one typed (typing on, taking back, an input method's changing word), or deletes
// right next to what that one deleted. Lines joined or split end the run.
function join(last, step) {
    if (step.inserted.includes("\n") || step.removed.includes("\n") || last.inserted.includes("\n")) return false;
    const lastEnd = last.start + last.inserted.length;
    if (step.start >= last.start && step.start + step.removed.length <= lastEnd) {
        const at = step.start - last.start;
        last.inserted = last.inserted.slice(0, at) + step.inserted + last.inserted.slice(at + step.removed.length);
        return true;
    }
    if (step.inserted !== "" || last.inserted !== "") return false;
    if (step.start + step.removed.length === last.start) {
        last.start = step.start;
        last.removed = step.removed + last.removed;
        return true;
    }
    if (step.start === last.start) {
        last.removed += step.removed;
        return true;
    }
    return false;
}

// The lines and their history. Each change returns what the elements must do to match:
// `{ from, to, texts }`, lines from..to-1 (as they were) replaced by `texts`; null for none.
export function createLines() {
    let lines = [""];
    let cached = ""; // lines joined, while `fresh`
    let fresh = true;
    const done = [];
    const undone = [];
    let merging = false; // the next typed edit may join the last undo step

    function value() {
        if (!fresh) {
            cached = lines.join("\n");
            fresh = true;
        }
        return cached;
    }

    // Where each line starts, as far as it has been asked for: a change forgets the starts after
    // the first line it changed. The page asks where the caret's line starts several times a
    // keystroke, which far down a long sheet would add up every line above it each time.
    const starts = [0];

    function forgetFrom(k) {
        if (starts.length > k + 1) starts.length = k + 1;
    }

    function lineStart(k) {
        for (let i = starts.length; i <= k; i++) starts.push(starts[i - 1] + lines[i - 1].length + 1);
        return starts[k];
    }

    // The line and column of an offset into the text; past the end, the end.
    function locate(offset) {
        const last = lines.length - 1;
        if (Number.isNaN(offset)) return { line: last, col: lines[last].length };
        // The last line that starts at or before the offset: by halves among the starts known,
        // and past them line by line.
        let k = Math.min(starts.length - 1, last);
        if (offset < starts[k]) {
            let lo = 0;
            let hi = k;
            while (hi - lo > 1) {
                const mid = (lo + hi) >> 1;
                if (starts[mid] <= offset) lo = mid;
                else hi = mid;
            }
            k = lo;
        } else {
            while (k < last && lineStart(k + 1) <= offset) k += 1;
        }
        return { line: k, col: Math.max(0, Math.min(offset - starts[k], lines[k].length)) };
    }

    function splice(from, to, texts) {
        lines = lines.slice(0, from).concat(texts, lines.slice(to));
        fresh = false;
        forgetFrom(from);
        return { from, to, texts };
    }

    // Replaces the text from `start` to `end` (start <= end) with `text`, whose breaks are already
    // "\n". The lines at either end that come out as they were are left out of the change.
    function replace(start, end, text) {
        const a = locate(start);
        const b = locate(end);
        const pieces = (lines[a.line].slice(0, a.col) + text + lines[b.line].slice(b.col)).split("\n");
        const old = lines.slice(a.line, b.line + 1);
        let head = 0;
        while (head < pieces.length && head < old.length && pieces[head] === old[head]) head += 1;
        let tail = 0;
        while (tail < pieces.length - head && tail < old.length - head && pieces[pieces.length - 1 - tail] === old[old.length - 1 - tail]) {
            tail += 1;
        }
        return splice(a.line + head, b.line + 1 - tail, pieces.slice(head, pieces.length - tail));
    }

    function record(step) {
        const last = done.at(-1);
        if (!(merging && last && step.typed && last.typed && join(last, step))) done.push(step);
        undone.length = 0;
        let chars = 0;
        for (const s of done) chars += s.removed.length + s.inserted.length;
        while (done.length > UNDO_LIMIT || (done.length > 1 && chars > UNDO_CHARS)) {
            const s = done.shift();
            chars -= s.removed.length + s.inserted.length;
        }
        merging = Boolean(step.typed);
    }

    return {
        // The lines; a change makes a new array, so one handed out never changes.
        get lines() {
            return lines;
        },
        count: () => lines.length,
        value,
        lineStart,
        locate,

        // An edit by the page or the user: `start`..`end` (held within the text) becomes `text`, as
        // one undo step. Returns the change, what was removed and the text put in.
        edit(start, end, text) {
            const old = value();
            start = Math.max(0, Math.min(start, old.length));
            end = Math.max(start, Math.min(end, old.length));
            const removed = old.slice(start, end);
            text = plainBreaks(text);
            const change = replace(start, end, text);
            if (removed !== "" || text !== "") record({ start, removed, inserted: text });
            merging = false;
            return { change, start, removed, text };
        },

        // Takes back the last step (`redo`: makes again the last taken back). Returns the change and
        // where the caret goes, or null when there is no step.
        undo(redo = false) {
            const step = (redo ? undone : done).pop();
            if (!step) return null;
            (redo ? done : undone).push(step);
            const [out, put] = redo ? [step.removed, step.inserted] : [step.inserted, step.removed];
            const change = replace(step.start, step.start + out.length, put);
            merging = false;
            return { change, caret: step.start + put.length };
        },

        // The browser typed in some lines itself: `texts` maps a line's index to its new text (none
        // of them holding a break). Records the edit as typing, which joins a run of typing; returns
        // it (null when nothing changed) with the indices of the lines whose text changed.
        typed(texts) {
            let first = Infinity;
            let last = -1;
            for (const k of texts.keys()) {
                first = Math.min(first, k);
                last = Math.max(last, k);
            }
            if (last < 0) return null;
            const before = lines.slice(first, last + 1).join("\n");
            const changed = [];
            lines = lines.slice();
            forgetFrom(first);
            for (const [k, text] of texts) {
                if (lines[k] !== text) {
                    lines[k] = text;
                    changed.push(k);
                }
            }
            fresh = false;
            const step = difference(before, lines.slice(first, last + 1).join("\n"), lineStart(first));
            if (step) record({ ...step, typed: true });
            return step && { ...step, changed };
        },

        // The lines read anew from what the browser left (no line holding a break), recorded as
        // typing. Returns the edit, or null when the text is the same.
        retyped(next) {
            const before = value();
            const change = splice(0, lines.length, next.length ? next : [""]);
            const step = difference(before, value(), 0);
            if (step) record({ ...step, typed: true });
            return step && { ...step, change };
        },

        // The caret moved on its own (`collapsed`: to one place): typing there is a step of its own,
        // unless the selection merely collapsed.
        moved(collapsed = false) {
            merging = merging && collapsed;
        },

        // Undo and redo start again from the text as it is.
        forget() {
            done.length = 0;
            undone.length = 0;
        },
    };
}
