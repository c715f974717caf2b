// The sheet's editor: an editable block with one element per line. A text area lays out its whole
// text as one paragraph, so every keystroke in a long sheet costs the browser all of its lines; here
// a keystroke lays out one line. The lines sit in chunks of a few dozen, and a chunk out of view
// is not laid out at all (content-visibility): it takes the height of its lines as the answer column
// worked them out (`setLineHeight`), so the lines in view stay level with their answers.
//
// The lines and their undo (lines.js) are the truth. The browser edits within one line itself
// (typing, deleting, input methods), and the editor reads the lines it touched back when the input
// event comes. Everything that joins or splits lines (Enter, a deletion across lines, typing over a
// selection of several lines, paste, cut, undo) is done by the editor on the lines, which then
// updates the elements of the lines that changed. Anything else the browser does to the elements
// (a drop, an input method across lines) is read back from all of them and put in order again, so
// the lines always match what is shown.
//
// The element gets `value`, `selectionStart`, `selectionEnd` and `setSelectionRange` like a text
// area, with offsets into the text whose lines are joined by "\n".

import { createLines } from "./lines.js";
import { plainBreaks } from "./limits.js";

// Lines in a chunk as built; a chunk that grows past twice that is split. A caret put far away has
// its chunk laid out at once, so a chunk is not much more than a screenful of lines.
const CHUNK = 32;

export function createEditor(root, { onChange, onMove = () => {} }) {
    const sheet = createLines();
    const { value, lineStart, locate } = sheet;
    let els = []; // the line elements, in order
    let heights = [NaN]; // each line's height as the column worked it out
    const resized = new Set(); // chunks whose lines' heights changed
    let known = { start: 0, end: 0 }; // the selection, kept while the editor is not focused
    // The caret's line as the last change left it, known without asking the page (which would lay
    // the page out before its changes are all made): where the editor placed the caret, or the one
    // line typed in; -1 when unknown. Only the page's response to that change relies on it: the
    // caret may have moved since without the editor hearing of it yet.
    let caret = 0;

    els = [makeLine("")];
    root.replaceChildren(makeChunk(els));

    const observer = new MutationObserver(() => {});
    observer.observe(root, { childList: true, characterData: true, subtree: true });

    function makeChunk(lineEls) {
        const chunk = document.createElement("div");
        chunk.className = "chunk";
        chunk.count = lineEls.length;
        chunk.append(fragment(lineEls));
        resized.add(chunk);
        return chunk;
    }

    function makeLine(line) {
        const el = document.createElement("div");
        el.className = "ln";
        setLineText(el, line);
        return el;
    }

    function setLineText(el, line) {
        // A height kept for the line's answer (`setLineFloor`) is the column's to give again.
        if (el.style.minHeight) el.style.minHeight = "";
        if (line === "") {
            if (!(el.childNodes.length === 1 && el.firstChild.nodeName === "BR")) el.replaceChildren(document.createElement("br"));
        } else if (el.childNodes.length === 1 && el.firstChild.nodeType === Node.TEXT_NODE) {
            if (el.firstChild.data !== line) el.firstChild.data = line;
        } else {
            el.textContent = line;
        }
    }

    // (Arrays of any length: no spreading into arguments.)
    function fragment(nodes) {
        const f = document.createDocumentFragment();
        for (const n of nodes) f.append(n);
        return f;
    }

    // ---- the elements as the browser left them --------------------------------------------------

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
                const parts = plainBreaks(node.data).split("\n");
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

    // The line element a node is in, or null.
    function lineOf(node) {
        for (let n = node; n && n !== root; n = n.parentNode) {
            const p = n.parentNode;
            if (p && p.parentNode === root && p.className === "chunk") return n;
        }
        return null;
    }

    // A line element's text, or null when the browser left more in it than text.
    function lineText(el) {
        if (el.nodeName !== "DIV" || el.className !== "ln") return null;
        let line = "";
        const kids = el.childNodes;
        for (let i = 0; i < kids.length; i++) {
            const n = kids[i];
            if (n.nodeType === Node.TEXT_NODE) {
                if (/[\n\r\u2028\u2029]/.test(n.data)) return null;
                line += n.data;
            } else if (!(n.nodeName === "BR" && i === kids.length - 1)) {
                return null;
            }
        }
        // An emptied line keeps its height.
        if (kids.length === 0) el.append(document.createElement("br"));
        return line;
    }

    // Takes in what the browser changed, as an undo step of typing. Returns whether the text changed.
    function flush() {
        const records = observer.takeRecords();
        if (records.length === 0) return false;
        const touched = new Set();
        for (const r of records) {
            const el = lineOf(r.target);
            if (!el || r.target === el.parentNode) return resyncAll();
            touched.add(el);
        }
        const texts = new Map();
        for (const el of touched) {
            const k = els.indexOf(el);
            const line = k < 0 ? null : lineText(el);
            if (line === null) return resyncAll();
            texts.set(k, line);
        }
        // Typing changes the line the caret is in.
        caret = texts.size === 1 ? [...texts.keys()][0] : -1;
        observer.takeRecords();
        const typed = sheet.typed(texts);
        if (!typed) return false;
        for (const k of typed.changed) heights[k] = NaN;
        return true;
    }

    // The browser changed more than the text of lines: everything is read again and built anew, and
    // the selection goes back where it was in the text.
    function resyncAll() {
        observer.takeRecords();
        caret = -1;
        const sel = document.getSelection();
        const points = sel && sel.rangeCount && root.contains(sel.anchorNode) ?
            [{ node: sel.anchorNode, offset: sel.anchorOffset, pos: null }, { node: sel.focusNode, offset: sel.focusOffset, pos: null }] :
            [];
        const retyped = sheet.retyped(readNodes([...root.childNodes], points));
        build();
        if (points.length && points[0].pos !== null && points[1].pos !== null) select(points[0].pos, points[1].pos);
        return Boolean(retyped);
    }

    // Makes every line's element anew.
    function build() {
        const lines = sheet.lines;
        heights = new Array(lines.length).fill(NaN);
        els = lines.map(makeLine);
        const chunks = [];
        for (let k = 0; k < els.length; k += CHUNK) chunks.push(makeChunk(els.slice(k, k + CHUNK)));
        resized.clear();
        for (const c of chunks) resized.add(c);
        root.replaceChildren(fragment(chunks));
        observer.takeRecords();
    }

    // Takes in what the browser changed, as an undo step of typing, and tells the page.
    function pull() {
        if (flush()) onChange();
    }

    // ---- edits made by the editor ---------------------------------------------------------------

    // The lines changed as `change` says (lines.js): the elements of the lines that changed follow,
    // and lines that stay as they were keep their elements.
    function mirror(change) {
        replaceLines(change.from, change.to, change.texts);
        observer.takeRecords();
    }

    // Lines from..to-1 of the elements become `texts`: elements are reused, added or taken out,
    // chunk by chunk. The lines themselves have already changed.
    function replaceLines(from, to, texts) {
        if (from === 0 && to === els.length && texts.length > CHUNK) {
            build();
            return;
        }
        const reused = Math.min(texts.length, to - from);
        for (let k = 0; k < reused; k++) setLineText(els[from + k], texts[k]);
        let made = els.slice(from, from + reused);
        if (texts.length > reused) {
            const extra = texts.slice(reused).map(makeLine);
            insertAt(from + reused, extra);
            made = made.concat(extra);
        } else if (to - from > reused) {
            removeRun(els.slice(from + reused, to));
        }
        els = els.slice(0, from).concat(made, els.slice(to));
        heights = heights.slice(0, from).concat(new Array(texts.length).fill(NaN), heights.slice(to));
    }

    // Puts new line elements where line `at` is now (before it; at the end when it is past the last).
    function insertAt(at, extra) {
        const prev = at > 0 ? els[at - 1] : null;
        const next = at < els.length ? els[at] : null;
        const chunk = (prev ?? next).parentNode;
        const before = prev ? prev.nextSibling : next;
        if (extra.length <= CHUNK) {
            chunk.insertBefore(fragment(extra), before);
            chunk.count += extra.length;
            resized.add(chunk);
            if (chunk.count > 2 * CHUNK) {
                // Split in two: the second half moves to a chunk of its own.
                const rest = [...chunk.childNodes].slice(chunk.count >> 1);
                chunk.count -= rest.length;
                root.insertBefore(makeChunk(rest), chunk.nextSibling);
            }
            return;
        }
        // Many lines get chunks of their own; the chunk they land in is cut in two there.
        let after = chunk.nextSibling;
        if (before === chunk.firstChild) {
            after = chunk;
        } else if (before) {
            const rest = [];
            for (let n = before; n; n = n.nextSibling) rest.push(n);
            chunk.count -= rest.length;
            resized.add(chunk);
            after = makeChunk(rest);
            root.insertBefore(after, chunk.nextSibling);
        }
        const chunks = [];
        for (let k = 0; k < extra.length; k += CHUNK) chunks.push(makeChunk(extra.slice(k, k + CHUNK)));
        root.insertBefore(fragment(chunks), after);
    }

    // Takes out a run of line elements: whole chunks at once, the others line by line.
    function removeRun(gone) {
        let k = 0;
        while (k < gone.length) {
            const chunk = gone[k].parentNode;
            let n = 0;
            while (k + n < gone.length && gone[k + n].parentNode === chunk) n += 1;
            if (n === chunk.count) {
                chunk.remove();
                resized.delete(chunk);
            } else {
                for (let i = 0; i < n; i++) gone[k + i].remove();
                chunk.count -= n;
                resized.add(chunk);
            }
            k += n;
        }
    }

    // An edit by the page or the user: replaces `start`..`end` with `inserted` as one undo step and
    // puts the caret after it (or selects `selection`).
    function edit(start, end, inserted, selection) {
        flush();
        const made = sheet.edit(start, end, inserted);
        mirror(made.change);
        const after = made.start + made.text.length;
        const [s, e] = selection ?? [after, after];
        select(s, e);
        return made.removed !== made.text;
    }

    function undo(redo) {
        flush();
        const step = sheet.undo(redo);
        if (!step) return false;
        mirror(step.change);
        select(step.caret, step.caret);
        return true;
    }

    // ---- selection ------------------------------------------------------------------------------

    // Where an offset is in the elements: a text node and an offset in it, or an empty line.
    function point(offset) {
        const { line, col } = locate(offset);
        const el = els[line];
        let left = col;
        let lastText = null;
        for (let n = el.firstChild; n; n = n.nextSibling) {
            if (n.nodeType !== Node.TEXT_NODE) continue;
            if (left <= n.data.length) return [n, left];
            left -= n.data.length;
            lastText = n;
        }
        return lastText ? [lastText, lastText.data.length] : [el, 0];
    }

    function chunkStart(chunk) {
        let k = 0;
        for (let c = root.firstChild; c && c !== chunk; c = c.nextSibling) k += c.count ?? 0;
        return k;
    }

    // The offset in the text of a place in the elements (a node and an offset in it).
    function offsetOf(node, offset) {
        if (node === root) {
            const chunk = root.childNodes[offset];
            return chunk ? lineStart(chunkStart(chunk)) : value().length;
        }
        if (node.parentNode === root) {
            const k = chunkStart(node) + offset;
            return k >= sheet.count() ? value().length : lineStart(k);
        }
        const el = lineOf(node);
        const k = el ? els.indexOf(el) : -1;
        if (k < 0) return null;
        let col = 0;
        if (node.nodeType === Node.TEXT_NODE) {
            col = offset;
            for (let n = node.previousSibling; n; n = n.previousSibling) if (n.nodeType === Node.TEXT_NODE) col += n.data.length;
        } else if (node === el) {
            for (let i = 0; i < offset && i < el.childNodes.length; i++) {
                const n = el.childNodes[i];
                if (n.nodeType === Node.TEXT_NODE) col += n.data.length;
            }
        }
        return lineStart(k) + Math.min(col, sheet.lines[k].length);
    }

    function select(start, end = start) {
        const length = value().length;
        start = Math.max(0, Math.min(start, length));
        end = Math.max(0, Math.min(end, length));
        known = { start: Math.min(start, end), end: Math.max(start, end) };
        caret = locate(end).line;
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

    // The line the caret (the selection's moving end) is on; `afterChange`, right after a change or
    // a move the editor reported, as that left it.
    function caretLine({ afterChange = false } = {}) {
        if (afterChange && caret >= 0 && caret < sheet.count()) return caret;
        const sel = document.getSelection();
        if (sel && sel.rangeCount && root.contains(sel.focusNode)) {
            const el = lineOf(sel.focusNode);
            const k = el ? els.indexOf(el) : -1;
            if (k >= 0) return k;
            const at = offsetOf(sel.focusNode, sel.focusOffset);
            if (at !== null) return locate(at).line;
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

    // Ctrl+Home and Ctrl+End (with Shift, selecting) go to the sheet's ends here: the browser looks
    // for them in its layout, and a chunk out of view has none, so from the top of a long sheet it
    // would stop at the start of the last chunk, where the next keystroke would land. `onMove` asks
    // the page to bring the caret into view, as the browser does after its own moves.
    root.addEventListener("keydown", (e) => {
        if (!(e.ctrlKey || e.metaKey) || e.altKey || (e.key !== "Home" && e.key !== "End")) return;
        e.preventDefault();
        pull();
        const to = e.key === "Home" ? 0 : value().length;
        let from = to;
        if (e.shiftKey) {
            // The selection's fixed end stays where it was.
            const sel = document.getSelection();
            const anchor = sel && sel.rangeCount && root.contains(sel.anchorNode) ? offsetOf(sel.anchorNode, sel.anchorOffset) : null;
            from = anchor ?? (to === 0 ? known.end : known.start);
        }
        sheet.moved();
        select(from, to);
        onMove();
    });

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
        caret = -1;
        if (document.activeElement === root) {
            const before = known;
            selection();
            if (before.start !== known.start || before.end !== known.end) sheet.moved(known.start === known.end);
        }
    });

    // The text area's face, for the page and its tests.
    Object.defineProperties(root, {
        value: {
            get: () => {
                pull();
                return value();
            },
            set: (next) => {
                edit(0, value().length, String(next));
                sheet.forget();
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
        lineCount: sheet.count,
        // The lines; an edit makes a new array, so one handed out never changes.
        get lines() {
            pull();
            return sheet.lines;
        },
        // Line k's height as the answer column worked it out, which its chunk adds up to take while
        // it is out of view; `settleSizes` hands the sums to the chunks.
        setLineHeight(k, height) {
            if (k >= els.length || heights[k] === height) return;
            heights[k] = height;
            resized.add(els[k].parentNode);
        },
        // Line k is at least this high (0: as its text): an answer too long for one line is shown
        // whole beside it (column.js).
        setLineFloor(k, height) {
            const el = els[k];
            const want = height > 0 ? `${height}px` : "";
            if (el && el.style.minHeight !== want) el.style.minHeight = want;
        },
        settleSizes() {
            if (resized.size === 0) return;
            let k = 0;
            for (let c = root.firstChild; c; c = c.nextSibling) {
                const count = c.count ?? 0;
                if (resized.has(c)) {
                    let sum = 0;
                    for (let i = k; i < k + count; i++) sum += heights[i] || 0;
                    const want = sum > 0 ? `${sum}px` : "";
                    if (c.style.containIntrinsicBlockSize !== want) c.style.containIntrinsicBlockSize = want;
                }
                k += count;
            }
            resized.clear();
        },
    };
}
