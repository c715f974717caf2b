// The sheet's editor: an editable block with one element per line. A text area lays out its whole
// text as one paragraph, so every keystroke in a long sheet costs the browser all of its lines; here
// a keystroke lays out one line, and a pasted sheet is built line by line without the browser's
// editing.
//
// The lines (an array of strings) are the truth. The browser edits within one line itself (typing,
// deleting, input methods, spelling of Arabic and the like), and the editor reads the lines it
// touched back when the input event comes. Everything that joins or splits lines (Enter, a deletion
// across lines, typing over a selection of several lines, paste, cut, undo) is done by the editor on
// the lines, which then updates the elements of the lines that changed. Anything else the browser
// does to the elements (a drop, an input method across lines) is read back from the elements and
// put in order again, so the lines always match what is shown.
//
// The element gets `value`, `selectionStart`, `selectionEnd` and `setSelectionRange` like a text
// area, with offsets into the text whose lines are joined by "\n".

const BREAKS = /\r\n|\r|\u2028|\u2029/g;
const UNDO_LIMIT = 200; // steps kept
const UNDO_CHARS = 4_000_000; // and no more text than this in them

export function createEditor(root, { onChange }) {
    let lines = [""];
    let els = [];
    let cached = ""; // lines joined, while `fresh`
    let fresh = true;
    const done = [];
    const undone = [];
    let merging = false; // the next typed edit may join the last undo step
    let known = { start: 0, end: 0 }; // the selection, kept while the editor is not focused

    root.replaceChildren();
    els = [makeLine("")];
    root.append(els[0]);

    const observer = new MutationObserver(() => {});
    observer.observe(root, { childList: true, characterData: true, subtree: true });

    function makeLine(text) {
        const el = document.createElement("div");
        el.className = "ln";
        setLineText(el, text);
        return el;
    }

    function setLineText(el, text) {
        if (text === "") {
            if (!(el.childNodes.length === 1 && el.firstChild.nodeName === "BR")) el.replaceChildren(document.createElement("br"));
        } else if (el.childNodes.length === 1 && el.firstChild.nodeType === Node.TEXT_NODE) {
            if (el.firstChild.data !== text) el.firstChild.data = text;
        } else {
            el.textContent = text;
        }
    }

    function value() {
        if (!fresh) {
            cached = lines.join("\n");
            fresh = true;
        }
        return cached;
    }

    function lineStart(k) {
        let at = 0;
        for (let i = 0; i < k; i++) at += lines[i].length + 1;
        return at;
    }

    // The line and column of an offset into the text.
    function locate(offset) {
        let at = 0;
        for (let k = 0; k < lines.length; k++) {
            const end = at + lines[k].length;
            if (offset <= end) return { line: k, col: Math.max(0, offset - at) };
            at = end + 1;
        }
        const last = lines.length - 1;
        return { line: last, col: lines[last].length };
    }

    // (Arrays of any length: no spreading into arguments.)
    function fragment(nodes) {
        const f = document.createDocumentFragment();
        for (const n of nodes) f.append(n);
        return f;
    }

    // Removes neighbouring nodes in one go.
    function removeRun(nodes) {
        if (nodes.length === 0) return;
        if (nodes.length === 1) {
            nodes[0].remove();
            return;
        }
        const range = document.createRange();
        range.setStartBefore(nodes[0]);
        range.setEndAfter(nodes[nodes.length - 1]);
        range.deleteContents();
    }

    // ---- the elements as the browser left them --------------------------------------------------

    const isNormal = (el) =>
        el.nodeName === "DIV" &&
        el.className === "ln" &&
        el.childNodes.length === 1 &&
        ((el.firstChild.nodeType === Node.TEXT_NODE && el.firstChild.data !== "" && !el.firstChild.data.includes("\n")) ||
            el.firstChild.nodeName === "BR");

    // The lines some top-level nodes show: a block or a line break ends the line before it, a line
    // break also ends an empty one. `points` (a node and an offset each) get their offsets in the
    // lines joined by "\n".
    function readNodes(nodes, points) {
        const out = [];
        let cur = "";
        let open = false;
        let done = 0; // length of the lines closed so far, with their "\n"
        const close = () => {
            out.push(cur);
            done += cur.length + 1;
            cur = "";
            open = false;
        };
        const mark = (node, index) => {
            for (const p of points) if (p.pos === null && p.node === node && p.offset === index) p.pos = done + cur.length;
        };
        const visit = (node) => {
            if (node.nodeType === Node.TEXT_NODE) {
                const parts = node.data.replace(BREAKS, "\n").split("\n");
                for (const p of points) {
                    if (p.pos === null && p.node === node) p.pos = done + cur.length + Math.min(p.offset, node.data.length);
                }
                parts.forEach((part, k) => {
                    if (k > 0) close();
                    cur += part;
                    open = true;
                });
                return;
            }
            if (node.nodeType !== Node.ELEMENT_NODE) return;
            if (node.nodeName === "BR") {
                close();
                return;
            }
            const block = isBlock(node);
            if (block && open) close();
            const kids = node.childNodes;
            for (let i = 0; i < kids.length; i++) {
                mark(node, i);
                visit(kids[i]);
            }
            mark(node, kids.length);
            if (block && open) close();
        };
        for (const node of nodes) {
            mark(root, Array.prototype.indexOf.call(root.childNodes, node));
            visit(node);
        }
        if (open) close();
        return out;
    }

    // Blocks as the browser's editing makes them.
    function isBlock(node) {
        return node.nodeName === "DIV" || node.nodeName === "P" || node.nodeName === "LI";
    }

    // Reads back what the browser changed: the top-level nodes between the unchanged lines at the
    // start and at the end. Returns the change as an edit of the text, or null.
    function sync() {
        const records = observer.takeRecords();
        if (records.length === 0) return null;
        const touched = new Set();
        for (const r of records) {
            let n = r.target;
            while (n && n.parentNode !== root) n = n.parentNode;
            if (n) touched.add(n);
        }
        const nodes = root.childNodes;
        const count = nodes.length;
        let head = 0;
        while (head < els.length && head < count && nodes[head] === els[head] && !touched.has(els[head])) head += 1;
        let tail = 0;
        while (
            tail < els.length - head &&
            tail < count - head &&
            nodes[count - 1 - tail] === els[els.length - 1 - tail] &&
            !touched.has(els[els.length - 1 - tail])
        ) tail += 1;
        const middle = Array.prototype.slice.call(nodes, head, count - tail);
        const sel = document.getSelection();
        const points = sel && sel.rangeCount && root.contains(sel.anchorNode) ?
            [{ node: sel.anchorNode, offset: sel.anchorOffset, pos: null }, { node: sel.focusNode, offset: sel.focusOffset, pos: null }] :
            [];
        let next = readNodes(middle, points);
        // An editor emptied altogether still has its one line.
        if (head === 0 && tail === 0 && next.length === 0) next = [""];
        const oldText = value();
        const from = lineStart(head);
        const tailChars = oldText.length - lineStart(lines.length - tail);
        let rebuilt = false;
        if (middle.length === next.length && middle.every(isNormal)) {
            els = els.slice(0, head).concat(middle, els.slice(els.length - tail));
        } else {
            const made = next.map(makeLine);
            const before = els[els.length - tail] ?? null;
            removeRun(middle);
            root.insertBefore(fragment(made), before);
            els = els.slice(0, head).concat(made, els.slice(els.length - tail));
            observer.takeRecords();
            rebuilt = true;
        }
        lines = lines.slice(0, head).concat(next, lines.slice(lines.length - tail));
        fresh = false;
        // Elements made again: the caret goes back where it was in the text.
        if (rebuilt && points.length && points[0].pos !== null && points[1].pos !== null) select(from + points[0].pos, from + points[1].pos);
        const newText = value();
        // The smallest edit that turns the old text into the new one.
        let start = Math.min(from, oldText.length, newText.length);
        const most = Math.min(oldText.length, newText.length);
        while (start < most && oldText.charCodeAt(start) === newText.charCodeAt(start)) start += 1;
        let oldStop = oldText.length - tailChars;
        let newStop = newText.length - tailChars;
        while (oldStop > start && newStop > start && oldText.charCodeAt(oldStop - 1) === newText.charCodeAt(newStop - 1)) {
            oldStop -= 1;
            newStop -= 1;
        }
        if (oldStop === start && newStop === start) return null;
        return { start, removed: oldText.slice(start, oldStop), inserted: newText.slice(start, newStop) };
    }

    // Takes in what the browser changed, as an undo step of typing, and tells the page.
    function pull() {
        if (flush()) onChange();
    }

    // Takes in what the browser changed, as an undo step of typing.
    function flush() {
        const change = sync();
        if (!change) return false;
        change.typed = true;
        record(change);
        return true;
    }

    // ---- edits made by the editor ---------------------------------------------------------------

    // Replaces the text from `start` to `end` and updates the elements of the lines that changed.
    function apply(start, end, text) {
        text = text.replace(BREAKS, "\n");
        const a = locate(start);
        const b = locate(Math.max(start, end));
        const pieces = (lines[a.line].slice(0, a.col) + text + lines[b.line].slice(b.col)).split("\n");
        const oldPieces = lines.slice(a.line, b.line + 1);
        // Lines that stay as they were keep their elements.
        let head = 0;
        while (head < pieces.length && head < oldPieces.length && pieces[head] === oldPieces[head]) head += 1;
        let tail = 0;
        while (
            tail < pieces.length - head &&
            tail < oldPieces.length - head &&
            pieces[pieces.length - 1 - tail] === oldPieces[oldPieces.length - 1 - tail]
        ) tail += 1;
        const from = a.line + head;
        const oldStop = b.line + 1 - tail;
        const made = pieces.slice(head, pieces.length - tail);
        const reused = Math.min(made.length, oldStop - from);
        for (let k = 0; k < reused; k++) setLineText(els[from + k], made[k]);
        if (made.length > reused) {
            const extra = made.slice(reused).map(makeLine);
            root.insertBefore(fragment(extra), els[from + reused] ?? null);
            els = els.slice(0, from + reused).concat(extra, els.slice(from + reused));
        } else if (oldStop - from > reused) {
            const gone = els.slice(from + reused, oldStop);
            els = els.slice(0, from + reused).concat(els.slice(oldStop));
            // Most lines going: putting back the few that stay is quicker than taking out the many.
            if (gone.length > 256 && gone.length > els.length) root.replaceChildren(fragment(els));
            else removeRun(gone);
        }
        lines = lines.slice(0, a.line).concat(pieces, lines.slice(b.line + 1));
        fresh = false;
        observer.takeRecords();
        return text;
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

    // An edit by the page or the user: replaces `start`..`end` with `text` as one undo step and puts
    // the caret after it (or selects `selection`).
    function edit(start, end, text, selection) {
        flush();
        const old = value();
        start = Math.max(0, Math.min(start, old.length));
        end = Math.max(start, Math.min(end, old.length));
        const removed = old.slice(start, end);
        text = apply(start, end, text);
        if (removed !== "" || text !== "") record({ start, removed, inserted: text });
        merging = false;
        const [s, e] = selection ?? [start + text.length, start + text.length];
        select(s, e);
        return removed !== text;
    }

    function undo(redo) {
        flush();
        const step = (redo ? undone : done).pop();
        if (!step) return false;
        (redo ? done : undone).push(step);
        const [out, put] = redo ? [step.removed, step.inserted] : [step.inserted, step.removed];
        apply(step.start, step.start + out.length, put);
        merging = false;
        select(step.start + put.length, step.start + put.length);
        return true;
    }

    // ---- selection ------------------------------------------------------------------------------

    function point(offset) {
        const { line, col } = locate(offset);
        const el = els[line];
        return el.firstChild && el.firstChild.nodeType === Node.TEXT_NODE ? [el.firstChild, col] : [el, 0];
    }

    function offsetOf(node, offset) {
        if (node === root) return offset >= els.length ? value().length : lineStart(offset);
        let el = node;
        while (el && el.parentNode !== root) el = el.parentNode;
        const k = el ? els.indexOf(el) : -1;
        if (k < 0) return null;
        let col;
        if (node.nodeType === Node.TEXT_NODE) col = offset;
        else col = offset === 0 ? 0 : lines[k].length;
        return lineStart(k) + Math.min(col, lines[k].length);
    }

    function select(start, end = start) {
        const length = value().length;
        start = Math.max(0, Math.min(start, length));
        end = Math.max(0, Math.min(end, length));
        known = { start: Math.min(start, end), end: Math.max(start, end) };
        const sel = document.getSelection();
        if (!sel) return;
        const [an, ao] = point(start);
        const [fn, fo] = point(end);
        sel.setBaseAndExtent(an, ao, fn, fo);
    }

    function selection() {
        const sel = document.getSelection();
        if (sel && sel.rangeCount && root.contains(sel.anchorNode) && root.contains(sel.focusNode)) {
            const a = offsetOf(sel.anchorNode, sel.anchorOffset);
            const b = offsetOf(sel.focusNode, sel.focusOffset);
            if (a !== null && b !== null) known = { start: Math.min(a, b), end: Math.max(a, b) };
        }
        return known;
    }

    // The line the caret (the selection's moving end) is on.
    function caretLine() {
        const sel = document.getSelection();
        if (sel && sel.rangeCount && root.contains(sel.focusNode)) {
            let el = sel.focusNode;
            while (el && el.parentNode !== root) el = el.parentNode;
            const k = el ? els.indexOf(el) : -1;
            if (k >= 0) return k;
            if (sel.focusNode === root) return Math.min(sel.focusOffset, els.length - 1);
        }
        return locate(known.end).line;
    }

    // ---- the browser's input --------------------------------------------------------------------

    const LINE_WISE = new Set(["insertParagraph", "insertLineBreak"]);
    function spans() {
        const { start, end } = selection();
        return value().slice(start, end).includes("\n");
    }

    root.addEventListener("beforeinput", (e) => {
        const type = e.inputType;
        if (type === "historyUndo" || type === "historyRedo") {
            e.preventDefault();
            if (undo(type === "historyRedo")) onChange();
            return;
        }
        if (type.startsWith("format")) {
            e.preventDefault();
            return;
        }
        pull();
        const { start, end } = selection();
        if (LINE_WISE.has(type)) {
            e.preventDefault();
            edit(start, end, "\n");
            onChange();
            return;
        }
        if ((type === "insertText" || type === "insertReplacementText" || type === "insertFromPaste" || type === "insertFromDrop") &&
            e.dataTransfer == null && typeof e.data === "string" && (spans() || /[\r\n\u2028\u2029]/.test(e.data))) {
            e.preventDefault();
            edit(start, end, e.data);
            onChange();
            return;
        }
        if (type.startsWith("delete") && type !== "deleteByDrag") {
            // A deletion that reaches into another line is made on the lines.
            const range = e.getTargetRanges?.()[0];
            let from = start;
            let to = end;
            if (range) {
                const a = offsetOf(range.startContainer, range.startOffset);
                const b = offsetOf(range.endContainer, range.endOffset);
                if (a !== null && b !== null) [from, to] = [Math.min(a, b), Math.max(a, b)];
            } else if (start === end) {
                if (type.includes("Backward")) from = Math.max(0, start - 1);
                else to = start + 1;
            }
            if (value().slice(from, to).includes("\n") || (from === to && start !== end)) {
                e.preventDefault();
                if (from === to) [from, to] = [start, end];
                edit(from, to, "");
                onChange();
            }
        }
    });

    root.addEventListener("input", pull);

    root.addEventListener("copy", (e) => {
        const { start, end } = selection();
        if (start === end || !e.clipboardData) return;
        e.preventDefault();
        e.clipboardData.setData("text/plain", value().slice(start, end));
    });
    root.addEventListener("cut", (e) => {
        const { start, end } = selection();
        if (start === end || !e.clipboardData) return;
        e.preventDefault();
        e.clipboardData.setData("text/plain", value().slice(start, end));
        edit(start, end, "");
        onChange();
    });
    document.addEventListener("selectionchange", () => {
        if (document.activeElement === root) {
            const before = known;
            selection();
            if (before.start !== known.start || before.end !== known.end) merging = merging && known.start === known.end;
        }
    });

    // The text area's face, for the page and its tests.
    Object.defineProperties(root, {
        value: {
            get: () => {
                pull();
                return value();
            },
            set: (text) => {
                edit(0, value().length, String(text));
                done.length = 0;
                undone.length = 0;
            },
            configurable: true,
        },
        selectionStart: { get: () => selection().start, configurable: true },
        selectionEnd: { get: () => selection().end, configurable: true },
        setSelectionRange: { value: (a, b) => select(a, b), configurable: true },
    });

    return {
        get value() {
            pull();
            return value();
        },
        edit,
        undo: () => undo(false),
        redo: () => undo(true),
        select,
        selection,
        caretLine,
        lineCount: () => lines.length,
        // The height line k takes while it is out of view and not laid out; null: one text line.
        setLineHeight(k, height) {
            const el = els[k];
            if (!el) return;
            const want = height === null ? "" : `${height}px`;
            if (el.style.containIntrinsicBlockSize !== want) el.style.containIntrinsicBlockSize = want;
        },

    };
}
