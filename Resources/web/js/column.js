// The answer column beside the text area. Only the rows near the visible part of the sheet exist;
// each is placed at its line's height from the top (heights.js), so pasting or typing costs the
// browser the text area and a screenful of rows, however long the sheet.
//
// An answer is never cut, since a cut number reads as another number. One too wide for the column
// (told by its length, then, for the few that may be, by the layout of the rows in view) runs to
// two lines of smaller type within its line's height, broken between digit groups; one too long
// even for that is shown whole, in as many lines as it takes, and its line grows to hold it: the
// row is taller and the editor's line is given that height (`floor`), so the lines below move down.

import { createHeights, CHAR_BOUND } from "./heights.js";

// Rows built beyond each edge of the view, so that a short scroll finds them ready.
const SPARE_PX = 100;
// The widest a digit, a group or decimal sign, a space or a minus can be, and any other character,
// of the answers' type: an answer that these say fits is not measured.
const DIGIT_BOUND = 0.65; // em
const FIGURE = /[0-9.,\- ]/;

// Writes a text into an element. A text that takes the place of another changes the element's own
// text node rather than making a new one, which the browser would give a style and a box of its own
// again: a jump of the view rewrites every row in it.
export function writeText(el, text) {
    const only = el.firstChild;
    if (text !== "" && only !== null && only.nodeType === Node.TEXT_NODE && only.nextSibling === null) {
        if (only.data !== text) only.data = text;
    } else {
        el.textContent = text;
    }
}

// Writes a figure into an element with a place to break after each group of digits, for when it
// runs to more than one line: it then breaks there and not inside a group. A value written × 10ⁿ
// has no groups, so its digits after the point break after every third one instead. A figure of as
// many groups as the one it replaces takes over its nodes.
export function writeFigure(el, text) {
    const scaled = text.includes("× 10");
    if (text.length < 12 || !(text.includes(",") || scaled)) {
        writeText(el, text);
        return;
    }
    const pieces = [];
    let piece = "";
    let fraction = -1; // digits since the point, while in the digits after it
    for (const c of text) {
        piece += c;
        const digit = c >= "0" && c <= "9";
        fraction = c === "." ? 0 : fraction >= 0 && digit ? fraction + 1 : -1;
        if (c === "," || (scaled && fraction > 0 && fraction % 3 === 0)) {
            pieces.push(piece);
            piece = "";
        }
    }
    pieces.push(piece);
    const kids = el.childNodes;
    let same = kids.length === 2 * pieces.length - 1;
    for (let i = 0; same && i < kids.length; i++) same = i % 2 === 0 ? kids[i].nodeType === Node.TEXT_NODE : kids[i].nodeName === "WBR";
    if (same) {
        pieces.forEach((p, i) => {
            if (kids[2 * i].data !== p) kids[2 * i].data = p;
        });
        return;
    }
    const nodes = [];
    pieces.forEach((p, i) => {
        if (i > 0) nodes.push(document.createElement("wbr"));
        nodes.push(p);
    });
    el.replaceChildren(...nodes);
}

// `sized(k, height)` is told each line's height as it becomes known: the editor gives the lines it
// does not lay out (out of view) those heights.
export function createColumn({ body, measure, scroller, describe, sized = () => {}, floor = () => {} }) {
    const lines = createHeights({ measureTexts: (texts) => measureTexts(measure, texts), sized, floor });
    const metrics = { textWidth: -1, answerWidth: 0, answerSize: 0 };
    let bodyTop = 0; // where the first line starts in the scrolled content
    let fitRound = 0; // counts the changes of size: every answer is fitted again after one
    const view = { top: 0, height: 0 };
    const shown = new Map(); // line index -> its row element
    let drawnAt = NaN; // the view's top the rows were last drawn for; NaN once the lines changed since
    const spare = []; // rows not in use

    // Reads the sizes that follow from the column's width (one line's height, how many characters
    // surely fit, the answers' width and type, where the lines start) and, where they changed, has
    // every height found again. Returns whether they changed.
    function readMetrics() {
        const m = columnMetrics(measure, body);
        view.top = scroller.scrollTop;
        bodyTop = body.getBoundingClientRect().top - scroller.getBoundingClientRect().top + view.top;
        view.height = scroller.clientHeight;
        // Any change of width may wrap a long line differently, even with the same limit.
        const changed = m.width !== metrics.textWidth || m.pitch !== lines.pitch() || m.answerWidth !== metrics.answerWidth;
        metrics.answerWidth = m.answerWidth;
        metrics.answerSize = m.answerSize;
        metrics.textWidth = m.width;
        lines.setMetrics(m.pitch, m.limit);
        if (changed) {
            lines.forget();
            fitRound += 1;
        }
        return changed;
    }

    function placeAll() {
        body.style.height = `${lines.settle()}px`;
    }

    function fill(row, k) {
        const d = row.drawn;
        const text = lines.text(k);
        const { answer, cls, label, added } = describe(k);
        const ans = row.lastChild;
        if (d.line !== k) {
            d.line = k;
            row.lineIndex = k;
            // The classes other than the copy's flash stay as `d` says they are.
            if (ans.classList.contains("copied")) ans.classList.remove("copied");
            if (ans.title !== "") ans.title = "";
        }
        const top = lines.top(k);
        if (d.top !== top) {
            d.top = top;
            row.style.top = `${top}px`;
        }
        // The row is as high as its line, from the height already worked out. The line's text is
        // laid out beside the answer only where a supplied ")" is drawn after it, in a box made for
        // that, so each row a jump of the view brings in costs the browser its answer alone.
        const lineHeight = lines.textHeight(k);
        const height = lineHeight > 0 ? `${lineHeight}px` : "";
        if (d.height !== height) {
            d.height = height;
            row.style.minHeight = height;
        }
        if (d.text !== text || d.added !== added) {
            d.text = text;
            d.added = added;
            drawAdded(row, text, added);
        }
        if (d.answer !== answer) {
            d.answer = answer;
            if (d.fit) writeFigure(ans, answer);
            else writeText(ans, answer);
            if (ans.title !== "") ans.title = ""; // the hint is made again when the pointer comes
        }
        if (d.label !== label) {
            d.label = label;
            if (label) ans.setAttribute("aria-label", label);
            else ans.removeAttribute("aria-label");
        }
        if (d.cls !== cls && !ans.classList.contains("copied")) {
            d.cls = cls;
            ans.className = d.fit ? `${cls} ${d.fit}` : cls;
        }
    }

    // Fits the answers of the rows just drawn that may not fit on one line (see the top). Returns
    // whether a line's height changed.
    function fitAnswers(rows) {
        const fresh = [];
        for (const row of rows) {
            const d = row.drawn;
            const key = `${d.line}\u0000${fitRound}\u0000${d.cls}\u0000${d.answer}`;
            if (d.fitted === key) continue;
            d.fitted = key;
            fresh.push(row);
        }
        if (fresh.length === 0) return false;
        for (const row of fresh) setFit(row, "");
        // Each step writes every class first and then reads the layout once for all the rows.
        const ans = (row) => row.lastChild;
        const unsure = fresh.filter(({ drawn: d }) => d.answer !== "" && !d.cls.includes("error") && !surelyFits(d.answer, metrics));
        const wide = unsure.filter((row) => ans(row).scrollWidth > ans(row).clientWidth + 0.5);
        for (const row of wide) setFit(row, "long");
        const taller = wide.filter((row) => ans(row).scrollHeight > ans(row).clientHeight + 0.5);
        for (const row of taller) setFit(row, "long tall");
        const needs = new Map(taller.map((row) => [row.drawn.line, ans(row).getBoundingClientRect().height]));
        let changed = false;
        for (const row of fresh) {
            const k = row.drawn.line;
            if (lines.raise(k, needs.get(k) ?? 0)) changed = true;
        }
        return changed;
    }

    // Builds the rows of the lines in and near the view, reusing the rows of lines that left it.
    // After a jump of the view (`jumped`: no row drawn is near where it lands), only the rows in
    // view are drawn at once, for the frame that shows them; those around it follow in the frame
    // after, or with the next scroll.
    function drawWindow(jumped = false) {
        const count = lines.count();
        let near = [0, -1];
        if (count > 0) near = [lines.lineAt(view.top - bodyTop - SPARE_PX), lines.lineAt(view.top - bodyTop + view.height + SPARE_PX)];
        let inView = near;
        if (jumped && count > 0 && ![...shown.keys()].some((k) => k >= near[0] && k <= near[1])) {
            inView = [lines.lineAt(view.top - bodyTop), lines.lineAt(view.top - bodyTop + view.height)];
        }
        draw(near, inView);
        if (inView !== near) drawNearLater();
        else nearDue = false;
    }

    // Rows are kept for the lines from near[0] to near[1] and drawn for those from at[0] to at[1].
    function draw(near, at) {
        drawnAt = view.top;
        for (const [k, row] of shown) {
            if (k < near[0] || k > near[1]) {
                shown.delete(k);
                spare.push(row);
            }
        }
        const added = [];
        const drawn = [];
        for (let k = at[0]; k <= at[1]; k++) {
            let row = shown.get(k);
            if (!row) {
                row = spare.pop() ?? makeRow();
                shown.set(k, row);
                if (!row.isConnected) added.push(row);
            }
            fill(row, k);
            drawn.push(row);
        }
        if (added.length) body.append(...added);
        for (const row of spare) row.remove();
        spare.length = 0;
        // A line grown for its answer moves the lines below it: they are placed again.
        if (fitAnswers(drawn)) {
            placeAll();
            drawWindow();
        }
    }

    let nearDue = false; // the rows around the view are still to be drawn
    let nearAsked = false;
    function drawNearLater() {
        nearDue = true;
        if (nearAsked) return;
        nearAsked = true;
        const go = () => {
            nearAsked = false;
            if (nearDue) drawWindow();
        };
        requestAnimationFrame(() => requestAnimationFrame(go));
    }

    return {
        // The sheet's lines changed (or their answers): heights, places and the rows in view.
        update(next) {
            this.settle(next);
            drawWindow();
        },
        // The same without drawing the rows, for a caller that moves the view first.
        settle(next) {
            // Not yet laid out (a page not shown has no sizes): try again.
            if (lines.pitch() === 0) readMetrics();
            drawnAt = NaN;
            lines.setLines(next);
            placeAll();
        },
        // Answers changed without the text (places, a copy's flash): the rows in view again.
        redraw: () => drawWindow(),
        // After a change of size: a new width changes which lines wrap and how far.
        resized() {
            if (readMetrics()) placeAll();
            drawWindow();
        },
        scrolled(top) {
            view.top = top;
            drawWindow(true);
        },
        // The page's scroll event: the rows of the lines that came into view. A scroll the page made
        // itself (following the caret) finds them drawn already, where it had them drawn.
        viewMoved(top) {
            if (top === drawnAt) return;
            view.top = top;
            drawWindow(true);
        },
        // Where line k lies in the scrolled content: { top, height }, and the view.
        place(k) {
            const i = Math.max(0, Math.min(k, lines.count() - 1));
            return { top: bodyTop + lines.top(i), height: lines.heightOf(i) || lines.pitch(), view };
        },
        rowOf: (k) => shown.get(k) ?? null,
        count: () => lines.count(),
    };
}

// The sizes that follow from the column's width: the text's width, one line's height, how many
// characters surely fit on one, and the answers' width and type size.
function columnMetrics(measure, body) {
    const probe = document.createElement("div");
    probe.className = "src";
    probe.textContent = "0\n0\n0\n0\n0\n0\n0\n0\n0\n0";
    measure.append(probe);
    const style = getComputedStyle(probe);
    // Fractions of a pixel count: they too decide where a line wraps.
    const box = probe.getBoundingClientRect();
    const width = box.width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const limit = Math.max(0, Math.floor(width / (parseFloat(style.fontSize) * CHAR_BOUND))) || 0;
    const pitch = box.height / 10;
    probe.remove();
    // An answer's box is a share of the rows' width: a row of their own shows it.
    const answer = document.createElement("div");
    answer.className = "row";
    answer.style.visibility = "hidden";
    answer.innerHTML = '<div class="src"></div><div class="ans">0</div>';
    body.append(answer);
    const ans = answer.lastChild;
    const ansStyle = getComputedStyle(ans);
    const answerWidth = ans.clientWidth - parseFloat(ansStyle.paddingLeft) - parseFloat(ansStyle.paddingRight);
    const answerSize = parseFloat(ansStyle.fontSize);
    answer.remove();
    return { width, limit, pitch, answerWidth, answerSize };
}

// The heights of texts laid out in the text area's column, from hidden copies in `measure`: all
// are written first, so the one layout read serves every one.
function measureTexts(measure, texts) {
    const probes = texts.map((text) => {
        const probe = document.createElement("div");
        probe.className = "src";
        // An empty line still takes its height.
        probe.textContent = text === "" ? "\u200B" : text;
        return probe;
    });
    measure.append(...probes);
    const found = probes.map((probe) => probe.getBoundingClientRect().height);
    measure.replaceChildren();
    return found;
}

// Whether an answer surely fits the column on one line at its full size.
function surelyFits(answer, { answerSize, answerWidth }) {
    if (answer.length * answerSize * DIGIT_BOUND <= answerWidth) {
        let em = 0;
        for (const c of answer) em += FIGURE.test(c) ? DIGIT_BOUND : CHAR_BOUND;
        if (em * answerSize <= answerWidth) return true;
    }
    return false;
}

function makeRow() {
    const row = document.createElement("div");
    row.className = "row";
    const ans = document.createElement("div");
    ans.className = "ans";
    ans.setAttribute("role", "button");
    ans.tabIndex = -1;
    row.append(ans);
    row.drawn = { line: -1, top: NaN, height: "", text: null, added: 0, answer: "", label: "", cls: "ans", fit: "", fitted: null };
    return row;
}

// The brackets a line was closed with, drawn after its text where they would be typed; none, no box.
function drawAdded(row, text, added) {
    const ans = row.lastChild;
    let src = row.firstChild === ans ? null : row.firstChild;
    if (added) {
        if (!src) {
            src = document.createElement("div");
            src.className = "src";
            src.setAttribute("aria-hidden", "true");
            row.prepend(src);
        }
        src.textContent = text;
        const mark = document.createElement("span");
        mark.className = "added";
        mark.textContent = ")".repeat(added);
        src.append(mark);
    } else if (src) {
        src.remove();
    }
}

// On one line the answer has no places to break (the browser breaks at them even where the
// text may not wrap); on more it breaks between digit groups.
function setFit(row, fit) {
    const d = row.drawn;
    if (d.fit === fit) return;
    const ans = row.lastChild;
    if (!d.fit !== !fit) {
        if (fit) writeFigure(ans, d.answer);
        else writeText(ans, d.answer);
    }
    d.fit = fit;
    ans.className = fit ? `${d.cls} ${fit}` : d.cls;
}
