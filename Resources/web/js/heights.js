// The heights of the sheet's lines, for the answer column: where each line starts, worked out from
// the lines' heights without asking the page's layout for more than it must.
//
// - a plain line (printable ASCII, too short to wrap) is one line high: nothing to measure;
// - any other line (long enough to wrap, other scripts, signs from another font) is measured once
//   (`measureTexts`, all of them in one pass), and remembered by its text until the width changes;
// - a line whose answer needs more room than its text is as high as its answer (`raise`).

// How many characters a line may hold and still surely fit on one line of the sheet: the text's
// width over the widest a printable ASCII character can be.
export const CHAR_BOUND = 1.3; // em
const PLAIN = /^[\x20-\x7E]*$/;

// `measureTexts(texts)` gives the heights of texts laid out in the sheet's column, in px; `sized(k,
// height)` is told each line's height as it becomes known; `floor(k, px)` the height a line's answer
// needs (0 for one line).
export function createHeights({ measureTexts, sized = () => {}, floor = () => {} }) {
    let texts = []; // the sheet's lines
    let heights = new Float64Array(0); // each line's height in px; NaN until known
    let raised = new Float64Array(0); // the height a line's answer needs, when more than one line: 0 else
    let tops = new Float64Array(1); // tops[k]: where line k starts below the first; tops[n] is the height of all
    let topsFrom = 0; // tops are right up to and including this index
    let pitch = 0; // the height of one line of text
    let shortLimit = 0;
    const measured = new Map(); // text -> height at the current width
    const unsettled = { from: Infinity, to: 0 }; // the lines whose heights may be unknown

    const isPlain = (text) => text.length <= shortLimit && PLAIN.test(text);

    // A line's height with its answer's.
    function heightOf(k) {
        return raised[k] > heights[k] ? raised[k] : heights[k];
    }

    // Brings the lines in step with the sheet's: the unchanged lines at the start and at the end
    // keep their heights.
    function setLines(next) {
        const oldCount = texts.length;
        let head = 0;
        while (head < oldCount && head < next.length && texts[head] === next[head]) head += 1;
        let tail = 0;
        while (tail < oldCount - head && tail < next.length - head && texts[oldCount - 1 - tail] === next[next.length - 1 - tail]) tail += 1;
        if (head === oldCount && head === next.length) return;
        if (next.length === oldCount) {
            // As many lines as before (typing within lines): the changed ones are forgotten in place.
            heights.fill(NaN, head, next.length - tail);
            raised.fill(0, head, next.length - tail);
        } else {
            const fresh = new Float64Array(next.length);
            fresh.set(heights.subarray(0, head));
            fresh.fill(NaN, head, next.length - tail);
            fresh.set(heights.subarray(oldCount - tail), next.length - tail);
            heights = fresh;
            // A changed line's answer is measured again when its row is drawn.
            const freshRaised = new Float64Array(next.length);
            freshRaised.set(raised.subarray(0, head));
            freshRaised.set(raised.subarray(oldCount - tail), next.length - tail);
            raised = freshRaised;
        }
        texts = next;
        topsFrom = Math.min(topsFrom, head);
        unsettled.from = Math.min(unsettled.from, head);
        unsettled.to = Math.max(unsettled.to, next.length - tail);
    }

    // Gives every line its height, measuring those that need it in one pass.
    function settleHeights() {
        const unknown = [];
        const end = Math.min(unsettled.to, texts.length);
        for (let k = unsettled.from; k < end; k++) {
            if (!Number.isNaN(heights[k])) continue;
            const text = texts[k];
            if (isPlain(text)) {
                heights[k] = pitch;
                sized(k, heightOf(k));
            } else if (measured.has(text)) {
                heights[k] = measured.get(text);
                sized(k, heightOf(k));
            } else {
                unknown.push(k);
            }
            topsFrom = Math.min(topsFrom, k);
        }
        unsettled.from = Infinity;
        unsettled.to = 0;
        if (unknown.length === 0) return;
        const fresh = [...new Set(unknown.map((k) => texts[k]))];
        const found = measureTexts(fresh);
        fresh.forEach((text, i) => measured.set(text, Math.max(pitch, found[i])));
        for (const k of unknown) {
            heights[k] = measured.get(texts[k]);
            sized(k, heightOf(k));
        }
    }

    // Places the lines from the first whose place may have changed; returns the height of all.
    function settleTops() {
        if (tops.length !== texts.length + 1) {
            const grown = new Float64Array(texts.length + 1);
            grown.set(tops.subarray(0, Math.min(tops.length, topsFrom + 1)));
            tops = grown;
        }
        for (let k = topsFrom; k < texts.length; k++) tops[k + 1] = tops[k] + heightOf(k);
        topsFrom = texts.length;
        return tops[texts.length];
    }

    return {
        setLines,
        // Heights and places of every line, after a change of the lines or of the metrics; returns
        // the height of all.
        settle() {
            settleHeights();
            return settleTops();
        },
        // The height of one line of text and how many characters surely fit on one.
        setMetrics(newPitch, newShortLimit) {
            pitch = newPitch;
            shortLimit = newShortLimit;
        },
        // Every height is to be found again: the width or the type changed.
        forget() {
            measured.clear();
            heights.fill(NaN);
            for (let k = 0; k < raised.length; k++) if (raised[k]) floor(k, 0);
            raised.fill(0);
            topsFrom = 0;
            unsettled.from = 0;
            unsettled.to = texts.length;
        },
        // The height line k's answer needs (0 for one line); returns whether the line's height
        // changed, after which `settle` places the lines below it again.
        raise(k, need) {
            floor(k, need);
            if (raised[k] === need) return false;
            raised[k] = need;
            sized(k, heightOf(k));
            topsFrom = Math.min(topsFrom, k);
            return true;
        },
        // The first line whose bottom is below `y` (relative to the first line).
        lineAt(y) {
            let lo = 0;
            let hi = texts.length - 1;
            while (lo < hi) {
                const mid = (lo + hi) >> 1;
                if (tops[mid + 1] <= y) lo = mid + 1;
                else hi = mid;
            }
            return Math.max(0, lo);
        },
        top: (k) => tops[k],
        // The line's text alone, and with its answer's.
        textHeight: (k) => heights[k],
        heightOf,
        text: (k) => texts[k],
        count: () => texts.length,
        pitch: () => pitch,
    };
}
