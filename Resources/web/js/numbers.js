// Reading numbers out of free text, as tolerantly as the application's native pages read a typed
// number: "." or "," as the decimal mark, grouping by ",", ".", apostrophe, thin or no-break space
// and plain space, digits of any script, typographic minus signs.

import { Decimal, CalcError } from "./decimal.js";

const ND = /\p{Nd}/u;
const digitCache = new Map();

// The value of a decimal digit of any script. Every such script keeps its ten digits in one run of
// code points starting at zero, so the distance from the start of the run gives the value.
function digitValue(cp) {
    let v = digitCache.get(cp);
    if (v !== undefined) return v;
    let start = cp;
    while (start > 0 && cp - start < 100 && ND.test(String.fromCodePoint(start - 1))) start -= 1;
    v = (cp - start) % 10;
    digitCache.set(cp, v);
    return v;
}

const SUPERSCRIPTS = new Map([
    ["\u2070", "0"], ["\u00B9", "1"], ["\u00B2", "2"], ["\u00B3", "3"], ["\u2074", "4"],
    ["\u2075", "5"], ["\u2076", "6"], ["\u2077", "7"], ["\u2078", "8"], ["\u2079", "9"],
    ["\u207B", "-"], ["\u207A", "+"],
]);

export function superscriptValue(ch) {
    return SUPERSCRIPTS.get(ch);
}

// Marks used inside normalised text.
export const ARABIC_DECIMAL = "\u066B";
export const THIN = "\u2009";

const FOLD = new Map([
    // minus signs and dashes
    ["\u2212", "-"], ["\u2013", "-"], ["\u2014", "-"], ["\u2012", "-"], ["\uFE63", "-"], ["\uFF0D", "-"],
    ["\uFF0B", "+"], ["\uFE62", "+"],
    // multiplication and division
    ["*", "×"], ["\u2715", "×"], ["\u2A09", "×"], ["\u2217", "×"], ["\uFF0A", "×"], ["\u22C5", "×"],
    ["÷", "/"], ["\u2215", "/"], ["\uFF0F", "/"],
    ["\u066A", "%"], ["\uFF05", "%"], ["\uFE6A", "%"],
    ["\uFF08", "("], ["\uFE59", "("], ["\uFF09", ")"], ["\uFE5A", ")"],
    ["\uFF1D", "="], ["\uFF0C", ","], ["\uFF0E", "."], ["\uFF3E", "^"],
    // grouping marks: apostrophes, the Arabic thousands separator, narrow and no-break spaces
    ["\u2019", "'"], ["\u066C", "'"], ["\u00A0", THIN], ["\u202F", THIN], ["\u2007", THIN],
    ["\u2009", THIN],
]);

// Folds digits of every script to ASCII and operator look-alikes to one form each, so the lexer
// sees one spelling of everything. Superscript digits stay: they are exponents.
export function normalise(text) {
    let out = "";
    for (const ch of text) {
        const folded = FOLD.get(ch);
        if (folded !== undefined) {
            out += folded;
            continue;
        }
        const cp = ch.codePointAt(0);
        if (cp > 127 && ND.test(ch)) {
            out += String(digitValue(cp));
            continue;
        }
        out += ch;
    }
    return out;
}

export function isDigit(ch) {
    return ch !== undefined && ch >= "0" && ch <= "9";
}

// Three digits at k and no fourth: the shape of a group after a grouping mark.
function groupAt(s, k) {
    return isDigit(s[k]) && isDigit(s[k + 1]) && isDigit(s[k + 2]) && !isDigit(s[k + 3]);
}

// Scans the number that starts at s[i] (a digit, or "." before a digit). Returns the index after
// it, the value and the number of decimals it was written with, or the error code of a value too
// large to hold.
export function scanNumber(s, i) {
    let j = i;
    let raw = "";
    let marks = false; // a "." or "," or Arabic decimal mark is part of the number
    let run = 0; // digits since the last mark
    let groups = 0; // space groups so far
    if (s[j] === ".") {
        raw = ".";
        marks = true;
        j += 1;
    }
    while (j < s.length) {
        const ch = s[j];
        if (isDigit(ch)) {
            raw += ch;
            run += 1;
            j += 1;
            continue;
        }
        const next = s[j + 1];
        if ((ch === "." || ch === "," || ch === ARABIC_DECIMAL) && isDigit(next)) {
            raw += ch;
            marks = true;
            run = 0;
            j += 1;
            continue;
        }
        if ((ch === "'" || ch === THIN) && run >= 1 && groupAt(s, j + 1)) {
            raw += "'";
            run = 0;
            j += 1;
            continue;
        }
        // A plain space groups only in the strict shape 1 234 or 12 345 678, so that two numbers
        // written side by side ("12 30") stay two numbers.
        if (ch === " " && !marks && (groups === 0 ? run >= 1 && run <= 3 : run === 3) && groupAt(s, j + 1)) {
            raw += "'";
            run = 0;
            groups += 1;
            j += 1;
            continue;
        }
        break;
    }
    return { end: j, ...interpret(raw) };
}

// Chooses the decimal mark of a scanned number the way the native pages do: the later of "." and
// ","; a lone "," with exactly three digits after it groups; several of one mark group.
function interpret(raw) {
    let mark = raw.lastIndexOf(ARABIC_DECIMAL);
    if (mark < 0) {
        const dot = raw.lastIndexOf(".");
        const comma = raw.lastIndexOf(",");
        const dots = raw.split(".").length - 1;
        const commas = raw.split(",").length - 1;
        if (dot < 0 && comma < 0) mark = -1;
        else if (dot < 0) mark = commas > 1 || (comma > 0 && /^,\d{3}$/.test(raw.slice(comma))) ? -1 : comma;
        else if (comma < 0) mark = dots > 1 ? -1 : dot;
        else mark = Math.max(dot, comma);
    }
    const whole = (mark < 0 ? raw : raw.slice(0, mark)).replace(/\D/g, "") || "0";
    const fraction = mark < 0 ? "" : raw.slice(mark + 1).replace(/\D/g, "");
    try {
        return { value: new Decimal(BigInt(whole + fraction), -fraction.length), places: fraction.length };
    } catch (e) {
        if (e instanceof CalcError) return { error: e.code };
        throw e;
    }
}

// Dates and clock times are not amounts: "12/03/2024" is no division and "14:35" no number.
const DATE_TIME = [
    /^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?!\d)/,
    /^(\d{1,2})([-/.])(\d{1,2})\2(\d{4})(?!\d)/,
    /^(\d{2})([/.])(\d{2})\2(\d{2})(?!\d)/,
    /^\d{1,2}:\d{2}(?::\d{2})?(?:\s?[aApP]\.?[mM]\.?(?![\p{L}]))?(?!\d)/u,
];

function plausibleDayMonth(a, b) {
    return a >= 1 && b >= 1 && a <= 31 && b <= 31 && (a <= 12 || b <= 12);
}

// The length of a date or clock time starting at s[i], or 0.
export function dateTimeLength(s, i) {
    const rest = s.slice(i, i + 24);
    let m = DATE_TIME[0].exec(rest);
    if (m && /^(19|20)\d\d$/.test(m[1]) && +m[2] >= 1 && +m[2] <= 12 && +m[3] >= 1 && +m[3] <= 31) {
        return m[0].length;
    }
    m = DATE_TIME[1].exec(rest);
    if (m && /^(19|20)\d\d$/.test(m[4]) && plausibleDayMonth(+m[1], +m[3])) return m[0].length;
    m = DATE_TIME[2].exec(rest);
    if (m && plausibleDayMonth(+m[1], +m[3])) return m[0].length;
    m = DATE_TIME[3].exec(rest);
    if (m) {
        const [h, min] = m[0].split(":").map((x) => parseInt(x, 10));
        if (h <= 24 && min <= 59) return m[0].length;
    }
    return 0;
}
