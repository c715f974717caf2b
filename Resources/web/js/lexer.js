// Reads one line of the sheet into tokens: numbers with the unit, currency or span written against
// them, dates, operators, keywords, names and words.

import { Decimal } from "./decimal.js";
import { scanNumber, dateTimeAt, isDigit, superscriptValue, THIN } from "./numbers.js";
import { termAt } from "./units.js";
import { dayNumber } from "./dates.js";

const LETTER_RE = /[\p{L}_]/u;
const WORD_CHAR_RE = /[\p{L}\p{M}\p{N}_]/u;

// Character tests with a quick answer for ASCII, which most lines are.
function isLetter(ch) {
    const c = ch.charCodeAt(0);
    if (c < 128) return (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || c === 95;
    return LETTER_RE.test(ch);
}

function isWordChar(ch) {
    const c = ch.charCodeAt(0);
    if (c < 128) return (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || (c >= 48 && c <= 57) || c === 95;
    return WORD_CHAR_RE.test(ch);
}

export const TOTAL_WORDS = ["sum", "total", "المجموع", "مجموع", "الإجمالي", "الاجمالي", "إجمالي", "اجمالي"];
const KEYWORDS = new Map([
    ...TOTAL_WORDS.map((w) => [w, "sum"]),
    ["ans", "prev"],
    ["prev", "prev"],
    ["السابق", "prev"],
    ["sqrt", "sqrt"],
    ["جذر", "sqrt"],
    ["of", "of"],
    ["من", "of"],
    ["off", "off"],
    ["on", "on"],
    ["x", "x"],
    ["today", "today"],
    ["اليوم", "today"],
    ["to", "conv"],
    ["in", "conv"],
    ["as", "conv"],
    ["into", "conv"],
    ["إلى", "conv"],
    ["الى", "conv"],
]);
export const RESERVED = new Set([...KEYWORDS.keys(), "subtotal", "grand total"]);

// Token kinds: num, date, vague (a date in an order a reader may take either way, or a clock time),
// op (+ - × / ^), pct, sup, lp, rp, sqrt, name, sum, prev, today, of, off, on, x, conv, term (a unit,
// currency or span written apart from a number), eq, word. `space` tells whether white space came
// right before the token.
export function lex(s, names, lone = false) {
    const tokens = [];
    let i = 0;
    let space = false;
    const push = (t) => {
        t.space = space;
        tokens.push(t);
        space = false;
        return t;
    };
    // The unit, currency or span written right after a number ("5 km", "250g", "10 USD", "30 days").
    const attach = (num) => {
        let j = i;
        while (s[j] === " " || s[j] === "\t" || s[j] === THIN) j += 1;
        const term = termAt(s, j);
        if (!term) return;
        if (term.shy && !followedByConversion(s, j + term.length)) {
            // "12 in total" is no length: a shy unit is taken only when no word or unit follows it,
            // or a conversion does ("90° in rad").
            const k = skipSpaces(s, j + term.length);
            if (k < s.length && (isLetter(s[k]) || termAt(s, k))) return;
        }
        if (term.unit) num.unit = term.unit;
        else if (term.cur) num.cur = { ...term.cur, after: true };
        else num.span = term.span;
        i = j + term.length;
    };
    while (i < s.length) {
        const ch = s[i];
        if (ch === " " || ch === "\t" || ch === THIN) {
            space = true;
            i += 1;
            continue;
        }
        const prevCh = s[i - 1];
        if (isDigit(ch) || (ch === "." && isDigit(s[i + 1]) && !isDigit(prevCh))) {
            const dt = isDigit(prevCh) ? null : dateTimeAt(s, i);
            if (dt) {
                if (dt.ymd) {
                    const day = dayNumber(...dt.ymd);
                    push(day === null ? { k: "date", error: "noSuchDate" } : { k: "date", day });
                } else {
                    push({ k: "vague", clock: Boolean(dt.clock) });
                }
                i += dt.length;
                continue;
            }
            const n = scanNumber(s, i, lone);
            const num = push(n.error ? { k: "num", error: n.error } : { k: "num", value: n.value, places: n.places });
            i = n.end;
            attach(num);
            continue;
        }
        if (ch === "#" && isDigit(s[i + 1])) {
            // A reference number such as "#1234" is a word.
            let j = i + 1;
            while (j < s.length && isWordChar(s[j])) j += 1;
            push({ k: "word" });
            i = j;
            continue;
        }
        if (isLetter(ch)) {
            const name = matchName(s, i, names);
            if (name) {
                push({ k: "name", name, line: names.get(name) });
                i += name.length;
                continue;
            }
            let j = i + 1;
            while (j < s.length && isWordChar(s[j]) && !isDigit(s[j])) j += 1;
            const word = s.slice(i, j).toLowerCase();
            const key = KEYWORDS.get(word);
            // "in" before a unit converts; a word that is a unit, currency or span is a term.
            if (key && (key !== "conv" || termAt(s, skipSpaces(s, j)))) {
                push({ k: key });
                i = j;
                continue;
            }
            const term = termAt(s, i);
            if (term) {
                push({ k: "term", unit: term.unit, cur: term.cur, span: term.span });
                i += term.length;
                continue;
            }
            push({ k: "word" });
            i = j;
            continue;
        }
        const term = termAt(s, i);
        if (term && (term.cur || term.unit)) {
            push({ k: "term", unit: term.unit, cur: term.cur, span: term.span });
            i += term.length;
            continue;
        }
        const sup = superscriptValue(ch);
        if (sup !== undefined) {
            let j = i;
            let text = "";
            while (j < s.length && superscriptValue(s[j]) !== undefined) text += superscriptValue(s[j++]);
            const value = Decimal.parse(text);
            push(value ? { k: "sup", value } : { k: "word" });
            i = j;
            continue;
        }
        if ("+-×/^".includes(ch)) push({ k: "op", op: ch });
        else if (ch === "%") push({ k: "pct" });
        else if (ch === "(") push({ k: "lp" });
        else if (ch === ")") push({ k: "rp" });
        else if (ch === "√") push({ k: "sqrt" });
        else if (ch === "=") push({ k: "eq" });
        else push({ k: "word" });
        i += 1;
    }
    return attachPrefixCurrencies(tokens);
}

// " in cm", " to °F": a conversion word and what it converts to.
function followedByConversion(s, j) {
    const k = skipSpaces(s, j);
    const m = /^[\p{L}]+/u.exec(s.slice(k, k + 8));
    return Boolean(m && KEYWORDS.get(m[0].toLowerCase()) === "conv" && termAt(s, skipSpaces(s, k + m[0].length)));
}

function skipSpaces(s, j) {
    while (s[j] === " " || s[j] === "\t" || s[j] === THIN) j += 1;
    return j;
}

// A currency sign or code written before an amount ("$3.50", "SAR 100", "€ 12") belongs to it.
function attachPrefixCurrencies(tokens) {
    const out = [];
    for (let i = 0; i < tokens.length; i++) {
        const t = tokens[i];
        const next = tokens[i + 1];
        if (t.k === "term" && t.cur && next && next.k === "num" && !next.cur && !next.unit && !next.span) {
            next.cur = { ...t.cur, after: false };
            next.space = t.space;
            continue;
        }
        out.push(t);
    }
    return out;
}

// The longest defined name at s[i], matched without regard to case and ending at a word boundary.
function matchName(s, i, names) {
    if (!names.size) return null;
    for (const name of names.sorted) {
        const candidate = s.slice(i, i + name.length);
        if (candidate.toLowerCase() === name && !isWordChar(s[i + name.length] ?? " ")) return name;
    }
    return null;
}
