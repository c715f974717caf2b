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
    // Most lines are plain ASCII with nothing to fold.
    if (!/[^\t\x20-\x29\x2B-\x7E]/.test(text)) return text;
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

// Plain spaces after `j` that each lead to a group of exactly three digits, then a decimal comma and
// its digits ("1 234,56"): the one shape in which a plain space inside a sentence still groups.
function spaceGroupsEndInComma(s, j) {
    let k = j;
    let groups = 0;
    while (s[k] === " " && groupAt(s, k + 1)) {
        k += 4;
        groups += 1;
    }
    return groups > 0 && s[k] === "," && isDigit(s[k + 1]);
}

// Scans the number that starts at s[i] (a digit, or "." before a digit). Returns the index after
// it, the value and the number of decimals it was written with, or the error code of a value out of
// range. `lone` says the line holds nothing but this number (with a sign or a currency): only then
// does a plain space between groups of three digits join them, unless the groups end in a decimal
// comma ("1 234,56"). No-break, narrow and thin spaces always join groups. A trailing exponent
// ("1e3", "2.5E-4", "6.02e23") scales the number.
export function scanNumber(s, i, lone = false) {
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
        if (
            ch === " " &&
            !marks &&
            (groups === 0 ? run >= 1 && run <= 3 : run === 3) &&
            groupAt(s, j + 1) &&
            (lone || groups > 0 || spaceGroupsEndInComma(s, j))
        ) {
            raw += "'";
            run = 0;
            groups += 1;
            j += 1;
            continue;
        }
        break;
    }
    // A plain space group is followed by a decimal comma, never a point: "1 234,56" is one number.
    const spaced = groups > 0 ? "," : null;
    let exponent = 0;
    let scientific = false;
    if ((s[j] === "e" || s[j] === "E") && isDigit(s[j - 1])) {
        const e = /^[eE]([+-]?)(\d+)(?![\p{L}\p{N}_])/u.exec(s.slice(j, j + 24));
        if (e) {
            exponent = Number(e[2]) * (e[1] === "-" ? -1 : 1);
            if (!Number.isSafeInteger(exponent) || e[2].length > 9) exponent = e[1] === "-" ? -1e9 : 1e9;
            scientific = exponent !== 0;
            j += e[0].length;
        }
    }
    const n = interpret(raw, spaced, exponent);
    n.end = j;
    n.scientific = scientific;
    return n;
}

function digitsOf(text) {
    let out = "";
    for (let k = 0; k < text.length; k++) if (isDigit(text[k])) out += text[k];
    return out;
}

// Chooses the decimal mark of a scanned number the way the native pages do: the later of "." and
// ","; a lone "," with exactly three digits after it groups; several of one mark group.
function interpret(raw, forcedMark, exponent) {
    let mark = raw.lastIndexOf(ARABIC_DECIMAL);
    if (mark < 0 && forcedMark) mark = raw.lastIndexOf(forcedMark);
    if (mark < 0) {
        let dot = -1;
        let comma = -1;
        let dots = 0;
        let commas = 0;
        for (let k = 0; k < raw.length; k++) {
            if (raw[k] === ".") {
                dot = k;
                dots += 1;
            } else if (raw[k] === ",") {
                comma = k;
                commas += 1;
            }
        }
        if (dot < 0 && comma < 0) mark = -1;
        else if (dot < 0) mark = commas > 1 || (comma > 0 && raw.length - comma === 4) ? -1 : comma;
        else if (comma < 0) mark = dots > 1 ? -1 : dot;
        else mark = Math.max(dot, comma);
    }
    const whole = (mark < 0 ? digitsOf(raw) : digitsOf(raw.slice(0, mark))) || "0";
    const fraction = mark < 0 ? "" : digitsOf(raw.slice(mark + 1));
    if (Math.abs(exponent) > 100000) {
        if (/^0*$/.test(whole + fraction)) return { value: new Decimal(0n, 0), places: 0 };
        return { error: exponent > 0 ? "tooLarge" : "tooSmall" };
    }
    try {
        const places = Math.max(0, fraction.length - exponent);
        return { value: new Decimal(BigInt(whole + fraction), exponent - fraction.length), places };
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

// The date or clock time starting at s[i]: its length, and for a date written year first
// ("2024-03-12", the one order no reader can mistake) its year, month and day. Other dates and clock
// times are labels with no value. Null when none starts there.
export function dateTimeAt(s, i) {
    // Every form starts with one, two or four digits and then a separator.
    let j = i;
    while (j < s.length && j - i < 5 && isDigit(s[j])) j += 1;
    const run = j - i;
    const sep = s[j];
    if (!(run === 1 || run === 2 || run === 4) || !(sep === "-" || sep === "/" || sep === "." || sep === ":")) return null;
    const rest = s.slice(i, i + 24);
    let m = DATE_TIME[0].exec(rest);
    if (m && /^(19|20)\d\d$/.test(m[1]) && +m[2] >= 1 && +m[2] <= 12 && +m[3] >= 1 && +m[3] <= 31) {
        return { length: m[0].length, ymd: [+m[1], +m[2], +m[3]] };
    }
    m = DATE_TIME[1].exec(rest);
    if (m && /^(19|20)\d\d$/.test(m[4]) && plausibleDayMonth(+m[1], +m[3])) return { length: m[0].length, ymd: null };
    m = DATE_TIME[2].exec(rest);
    if (m && plausibleDayMonth(+m[1], +m[3])) return { length: m[0].length, ymd: null };
    m = DATE_TIME[3].exec(rest);
    if (m) {
        const [h, min] = m[0].split(":").map((x) => parseInt(x, 10));
        if (h <= 24 && min <= 59) return { length: m[0].length, ymd: null, clock: true };
    }
    return null;
}
