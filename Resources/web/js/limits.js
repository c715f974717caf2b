// How much of a sheet the page takes in at once. Every line is laid out, kept as an element and worked
// out; past these sizes the page would take seconds, and with a sheet of megabytes gigabytes, before
// it answers. A sheet kept from before that is larger is shown up to them and the rest is held as it
// is (app.js); a paste or a text handed over that would go past them is taken up to them. Either way
// the page says what was left out.

export const SHEET_LINES = 10_000;
export const SHEET_CHARS = 250_000;

const BREAKS = /\r\n|\r|\u2028|\u2029/g;

// Line breaks as the editor writes them.
export function plainBreaks(text) {
    return text.replace(BREAKS, "\n");
}

export function countLines(text) {
    let n = 1;
    for (let at = text.indexOf("\n"); at >= 0; at = text.indexOf("\n", at + 1)) n += 1;
    return n;
}

// The longest start of `text` (with "\n" between lines) that holds whole lines only, at most
// `lines` of them and at most `chars` characters: `cut` is where it ends (text.slice(0, cut) is
// taken, text.slice(cut) left, starting with its "\n" when cut > 0), `taken` how many lines it holds
// and `left` how many lines are left out. A line is never cut in two: a number cut short would read
// as another number.
export function fitLines(text, lines = SHEET_LINES, chars = SHEET_CHARS) {
    if (text.length <= chars && lines >= 1) {
        // Short enough: only the lines need counting, and only as far as the limit.
        let n = 1;
        let at = text.indexOf("\n");
        while (at >= 0 && n < lines) {
            n += 1;
            at = text.indexOf("\n", at + 1);
        }
        if (at < 0) return { cut: text.length, taken: n, left: 0 };
    }
    let cut = 0;
    let taken = 0;
    let at = 0;
    while (taken < lines) {
        const nl = text.indexOf("\n", at);
        const end = nl < 0 ? text.length : nl;
        if (end > chars) break;
        cut = end;
        taken += 1;
        if (nl < 0) return { cut, taken, left: 0 };
        at = nl + 1;
    }
    const rest = text.slice(cut);
    // After a line taken, the rest starts with that line's own "\n".
    return { cut, taken, left: countLines(rest) - (taken > 0 ? 1 : 0) };
}
