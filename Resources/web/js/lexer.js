// Reads one line of the sheet into tokens: numbers with the scale, unit, currency or span written
// against them, dates and clock times, operators, keywords, names and words. Every word keeps the
// text it was written with, so that a line the engine cannot read can say which word stopped it.

import { Decimal } from "./decimal.js";
import { scanNumber, dateTimeAt, isDigit, superscriptValue, THIN } from "./numbers.js";
import { termAt } from "./units.js";
import { dayNumber } from "./dates.js";

const LETTER_RE = /[\p{L}_]/u;
const WORD_CHAR_RE = /[\p{L}\p{M}\p{N}_]/u;

// Character tests with a quick answer for ASCII, which most lines are.
function isLetter(ch) {
    if (ch === undefined) return false;
    const c = ch.charCodeAt(0);
    if (c < 128) return (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || c === 95;
    return LETTER_RE.test(ch);
}

function isWordChar(ch) {
    if (ch === undefined) return false;
    const c = ch.charCodeAt(0);
    if (c < 128) return (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || (c >= 48 && c <= 57) || c === 95;
    return WORD_CHAR_RE.test(ch);
}

export const TOTAL_WORDS = ["sum", "total", "المجموع", "مجموع", "الإجمالي", "الاجمالي", "إجمالي", "اجمالي"];
const KEYWORDS = new Map([
    ...TOTAL_WORDS.map((w) => [w, "sum"]),
    ["avg", "avg"],
    ["average", "avg"],
    ["mean", "avg"],
    ["المتوسط", "avg"],
    ["متوسط", "avg"],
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
    ["yesterday", "today"],
    ["أمس", "today"],
    ["امس", "today"],
    ["البارحة", "today"],
    ["tomorrow", "today"],
    ["غدا", "today"],
    ["غدًا", "today"],
    ["غداً", "today"],
    ["to", "conv"],
    ["in", "conv"],
    ["as", "conv"],
    ["into", "conv"],
    ["إلى", "conv"],
    ["الى", "conv"],
    ["في", "conv"],
    ["per", "per"],
    ["لكل", "per"],
    ["plus", "plus"],
    ["زائد", "plus"],
    ["minus", "minus"],
    ["ناقص", "minus"],
    ["times", "times"],
    ["ضرب", "times"],
    ["mod", "mod"],
    ["pi", "pi"],
    ["π", "pi"],
    ["ago", "ago"],
    ["مضت", "ago"],
]);
const DAY_OFFSET = new Map([["yesterday", -1], ["أمس", -1], ["امس", -1], ["البارحة", -1], ["tomorrow", 1], ["غدا", 1], ["غدًا", 1], ["غداً", 1]]);
export const RESERVED = new Set([...KEYWORDS.keys(), "subtotal", "grand total"].filter((w) => w !== "x"));

// Functions written against "(": "abs(-3)", "round(2.5)".
export const FUNCTIONS = new Set(["sqrt", "cbrt", "abs", "round", "floor", "ceil", "ln", "log", "sin", "cos", "tan"]);

// Scales written after a number: "5k", "1.2M", "3 bn", "2 million", "5 آلاف".
const SCALE_WORDS = new Map([
    ["dozen", "12"], ["hundred", 2], ["thousand", 3], ["million", 6], ["billion", 9], ["trillion", 12], ["bn", 9],
    ["ألف", 3], ["الف", 3], ["آلاف", 3], ["الاف", 3], ["مليون", 6], ["ملايين", 6], ["مليار", 9], ["مليارات", 9], ["بليون", 9],
]);
const SCALE_START = new Set(["d", "h", "t", "T", "m", "M", "b", "B", "k", "أ", "ا", "آ", "م", "ب"]);
const SCALE_RE = /^(?:dozen|hundred|thousand|million|billion|trillion|bn|ألف|الف|آلاف|الاف|مليون|ملايين|مليار|مليارات|بليون)(?![\p{L}\p{M}\p{N}_])/iu;

// "divided by", "multiplied by", "مقسوم على", "مضروب في".
const SPELLED_OPS = new Map([["divided", "/"], ["multiplied", "×"], ["مقسوم", "/"], ["مقسومة", "/"], ["مضروب", "×"], ["مضروبة", "×"]]);
const PERCENT_WORDS = /^(?:percent|pct|بالمئة|بالمائة)$/i;

// Month names, English and Arabic (the Gregorian months by both their names).
const MONTHS = [
    ["january", "jan", "يناير", "كانون الثاني"],
    ["february", "feb", "فبراير", "شباط"],
    ["march", "mar", "مارس", "آذار", "اذار"],
    ["april", "apr", "أبريل", "ابريل", "إبريل", "نيسان"],
    ["may", "مايو", "أيار", "ايار"],
    ["june", "jun", "يونيو", "يونيه", "حزيران"],
    ["july", "jul", "يوليو", "يوليه", "تموز"],
    ["august", "aug", "أغسطس", "اغسطس", "آب"],
    ["september", "sep", "sept", "سبتمبر", "أيلول", "ايلول"],
    ["october", "oct", "أكتوبر", "اكتوبر", "تشرين الأول", "تشرين الاول"],
    ["november", "nov", "نوفمبر", "تشرين الثاني"],
    ["december", "dec", "ديسمبر", "كانون الأول", "كانون الاول"],
];
const MONTH_OF = new Map(MONTHS.flatMap((names, k) => names.map((n) => [n, k + 1])));
export const MONTH_ALT = [...MONTH_OF.keys()].sort((a, b) => b.length - a.length).join("|");
const END = "(?![\\p{L}\\p{M}\\p{N}_])";
const ORD = "(?:st|nd|rd|th)?";
// "3 March 2025", "3rd of March", "3 Mar"; "March 3, 2025", "Mar 3"; "March 2025" (a month, a label).
// Years are taken from 1900 to 2199, so that "Rent March 1200" keeps its amount.
const YEAR = "((?:19|2[01])\\d\\d)(?![\\p{N}.,]\\d)";
const DAY_MONTH = new RegExp(`^(\\d{1,2})${ORD}[ \\t]+(?:of[ \\t]+)?(${MONTH_ALT})\\.?(?:,?[ \\t]+${YEAR})?${END}`, "iu");
const MONTH_DAY = new RegExp(`^(${MONTH_ALT})\\.?[ \\t]+(\\d{1,2})${ORD}(?:,?[ \\t]+${YEAR})?(?![\\p{L}\\p{M}\\p{N}_]|[:.,]\\d)`, "iu");
const MONTH_YEAR = new RegExp(`^(${MONTH_ALT})\\.?,?[ \\t]+${YEAR}${END}`, "iu");

// Clock times: "10:30", "3:45 pm", "3pm", "9 a.m.", "٣:٣٠ م".
const CLOCK = /^(\d{1,2}):(\d{2})(?::(\d{2}))?(?:[ \t]?(?:([aApP])\.?[mM]\.?(?![\p{L}])|(ص|م|صباحًا|صباحا|صباحاً|مساءً|مساء|مساءا)(?![\p{L}])))?/u;
const HOUR_CLOCK = /^(\d{1,2})[ \t]?(?:([aApP])\.?[mM]\.?(?![\p{L}])|(صباحًا|صباحا|صباحاً|مساءً|مساء|مساءا)(?![\p{L}]))/u;

// Token kinds: num, date, avg, today (offset days, or md: a month and day of this year), clock, vague (a
// date in an order a reader may take either way, or a month), op (+ - × / ^ mod), pct, sup, fact, lp,
// rp, sqrt, func, name, sum, prev, pi, of, off, on, x, conv, per, ago, term (a unit, currency or span
// written apart from a number), eq, word. `space` tells whether white space came right before the
// token; `text` is how words, keywords and terms were written.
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
    // A scale, then the unit, currency or span written right after a number ("5k", "1.2 million",
    // "5 km", "250g", "10 USD", "30 days").
    const attach = (num) => {
        const at = i;
        const letter = s[i];
        if ((letter === "k" || letter === "K" || letter === "M") && !isWordChar(s[i + 1]) && s[i + 1] !== "/" && !num.error) {
            // "5K in °C" is a temperature; "5K" otherwise five thousand, as "5k" and "1.2M" are.
            if (!(letter === "K" && followedByConversion(s, i + 1))) {
                num.value = num.value.mul(new Decimal(1n, letter === "M" ? 6 : 3));
                num.scaled = true;
                i += 1;
            }
        }
        let j = skipSpaces(s, i);
        if (!num.scaled && !num.error && SCALE_START.has(s[j])) {
            const m = SCALE_RE.exec(s.slice(j, j + 12));
            const lower = (s[j] === "k" || s[j] === "M") && !isWordChar(s[j + 1]) && s[j + 1] !== "/" && j > at;
            if (m || lower) {
                const scale = m ? SCALE_WORDS.get(m[0].toLowerCase()) : 3;
                num.value = num.value.mul(typeof scale === "string" ? Decimal.parse(scale) : new Decimal(1n, scale));
                num.scaled = true;
                i = j + (m ? m[0].length : 1);
                j = skipSpaces(s, i);
            }
        }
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
            if (!isDigit(prevCh) && ch !== ".") {
                const read = dateOrClockAt(s, i);
                if (read) {
                    read.token.text = s.slice(i, i + read.length);
                    push(read.token);
                    i += read.length;
                    continue;
                }
            }
            const based = ch === "0" ? /^0(?:[xX][0-9a-fA-F]+|[bB][01]+|[oO][0-7]+)(?![\p{L}\p{N}_])/u.exec(s.slice(i, i + 80)) : null;
            if (based) {
                const value = new Decimal(BigInt(based[0].toLowerCase()), 0);
                const num = push({ k: "num", value, places: 0 });
                i += based[0].length;
                attach(num);
                continue;
            }
            const grouped = lone || spaceGroupsAmount(s, i, tokens);
            const n = scanNumber(s, i, grouped);
            const error = n.error ?? (malformed(s, i, n.end) ? "badNumber" : null);
            const num = push(error ? { k: "num", error } : { k: "num", value: n.value, places: n.places });
            // "Rent 2 100": digits a space may group or part, where neither reading is the evident one.
            // Such groups start with one to three digits and a space, which most numbers lack.
            if (!grouped && !isDigit(prevCh) && spaceWithinGroup(s, i) && SPACE_GROUPS.test(s.slice(i, i + 40))) num.groups = true;
            // "0123 456 789": a whole number written with a leading zero is a reference or a phone number.
            if (ch === "0" && isDigit(s[i + 1]) && /^\d+$/.test(s.slice(i, n.end))) num.zero = true;
            i = n.end;
            attach(num);
            continue;
        }
        if (ch === "#" && isDigit(s[i + 1])) {
            // A reference number such as "#1234" is a word.
            let j = i + 1;
            while (j < s.length && isWordChar(s[j])) j += 1;
            push({ k: "word", text: s.slice(i, j) });
            i = j;
            continue;
        }
        if (isLetter(ch) || ch === "π") {
            if (!isWordChar(prevCh)) {
                const md = monthDate(s, i);
                if (md) {
                    md.token.text = s.slice(i, i + md.length);
                    push(md.token);
                    i += md.length;
                    continue;
                }
            }
            const name = matchName(s, i, names);
            if (name) {
                push({ k: "name", name, line: names.get(name), text: s.slice(i, i + name.length) });
                i += name.length;
                continue;
            }
            let j = i + 1;
            while (j < s.length && isWordChar(s[j]) && !isDigit(s[j])) j += 1;
            // "Price/kg", "and/or": a slash between letters belongs to the word.
            while (s[j] === "/" && isLetter(s[j + 1]) && !termAt(s, i)) {
                j += 1;
                while (j < s.length && isWordChar(s[j]) && !isDigit(s[j])) j += 1;
            }
            const text = s.slice(i, j);
            const word = text.toLowerCase();
            const key = KEYWORDS.get(word);
            // "abs(-3)", and "log 100" or "ln 2" written in small letters before a number.
            if (FUNCTIONS.has(word) && (s[j] === "(" || (text === word && word !== "sqrt" && /^[ \t]+[-+√\d.]/.test(s.slice(j, j + 3))))) {
                push({ k: word === "sqrt" ? "sqrt" : "func", fn: word, text });
                i = j;
                continue;
            }
            if (SPELLED_OPS.has(word)) {
                const by = /^[ \t]+(?:by|على|في)(?![\p{L}\p{N}_])/u.exec(s.slice(j, j + 8));
                if (by) {
                    push({ k: "op", op: SPELLED_OPS.get(word), text: text + by[0] });
                    i = j + by[0].length;
                    continue;
                }
            }
            if (PERCENT_WORDS.test(text) || (word === "per" && /^[ \t]+cent(?![\p{L}\p{N}_])/u.test(s.slice(j, j + 8)))) {
                // "5 percent", "5 per cent", "٥ بالمئة".
                const cent = word === "per" ? /^[ \t]+cent/.exec(s.slice(j, j + 8))[0].length : 0;
                push({ k: "pct", text: s.slice(i, j + cent) });
                i = j + cent;
                continue;
            }
            if (word === "في" && /^[ \t]+(?:المئة|المائة)(?![\p{L}])/u.test(s.slice(j, j + 12))) {
                const m = /^[ \t]+(?:المئة|المائة)/u.exec(s.slice(j, j + 12));
                push({ k: "pct", text: text + m[0] });
                i = j + m[0].length;
                continue;
            }
            if (word === "from") {
                // "3 days from now", "2 weeks from today".
                const from = /^[ \t]+(?:now|today)(?![\p{L}\p{N}_])/iu.exec(s.slice(j, j + 10));
                if (from) {
                    push({ k: "ago", later: true, text: text + from[0] });
                    i = j + from[0].length;
                    continue;
                }
            }
            // "in" before a unit converts; a word that is a unit, currency or span is a term.
            if (key && (key !== "conv" || termAt(s, skipSpaces(s, j)))) {
                const t = { k: key, text };
                if (key === "today") t.offset = DAY_OFFSET.get(word) ?? 0;
                else if (key === "plus" || key === "minus" || key === "times" || key === "mod") {
                    t.k = "op";
                    t.op = key === "plus" ? "+" : key === "minus" ? "-" : key === "times" ? "×" : "mod";
                }
                push(t);
                i = j;
                continue;
            }
            const term = termAt(s, i);
            if (term) {
                push({ k: "term", unit: term.unit, cur: term.cur, span: term.span, text: s.slice(i, i + term.length) });
                i += term.length;
                continue;
            }
            // "B12", "A4", "COVID-19", "INV-2024": digits written against a word are part of it, a
            // label like the word, and never an amount.
            if ((isDigit(s[j]) || (s[j] === "-" && isDigit(s[j + 1]) && j - i > 1)) && gluesDigits(text)) {
                while (j < s.length && (isWordChar(s[j]) || (s[j] === "-" && isWordChar(s[j + 1])))) j += 1;
                push({ k: "word", text: s.slice(i, j), call: s[j] === "(" });
                i = j;
                continue;
            }
            // "بالريال", "بالمتر": "in" written against the currency or unit it converts to.
            const into = text.length > 2 && text[0] === "ب" ? conversionTarget(text.slice(1)) : null;
            if (into) {
                push({ k: "conv", text: "ب" });
                push({ k: "term", unit: into.unit, cur: into.cur, span: into.span, text: text.slice(text.length - into.length) });
                i = j;
                continue;
            }
            push({ k: "word", text, call: s[j] === "(" });
            i = j;
            continue;
        }
        const term = termAt(s, i);
        if (term && (term.cur || term.unit)) {
            push({ k: "term", unit: term.unit, cur: term.cur, span: term.span, text: s.slice(i, i + term.length) });
            i += term.length;
            continue;
        }
        const sup = superscriptValue(ch);
        if (sup !== undefined) {
            let j = i;
            let text = "";
            while (j < s.length && superscriptValue(s[j]) !== undefined) text += superscriptValue(s[j++]);
            const value = Decimal.parse(text);
            push(value ? { k: "sup", value } : { k: "word", text: s.slice(i, j) });
            i = j;
            continue;
        }
        if (ch === "×" && s[i + 1] === "×") {
            // "2 ** 10" is a power, as in most programming languages.
            push({ k: "op", op: "^", text: "**" });
            i += 2;
            continue;
        }
        if ("+-×/^".includes(ch)) push({ k: "op", op: ch, text: ch });
        else if (ch === "%") push({ k: "pct", text: ch });
        else if (ch === "(") push({ k: "lp", text: ch });
        else if (ch === ")") push({ k: "rp", text: ch });
        else if (ch === "√") push({ k: "sqrt", text: ch });
        else if (ch === "=") push({ k: "eq", text: ch });
        else if (ch === "!" && s[i + 1] !== "=") push({ k: "fact", text: ch });
        else push({ k: "word", text: ch });
        i += 1;
    }
    return attachPrefixCurrencies(tokens);
}

// The currency or unit (not a length of time, as "بالساعة" is "per hour") that a word after "بـ" names,
// with or without its article.
function conversionTarget(rest) {
    for (const text of [rest, rest.startsWith("ال") ? rest.slice(2) : null]) {
        const term = text && termAt(text, 0);
        if (term && term.length === text.length && (term.cur || (term.unit && term.unit.kind !== "time"))) return term;
    }
    return null;
}

// Groups of three digits parted by plain spaces after one to three digits, with no decimals after.
const SPACE_GROUPS = /^\d{1,3}(?: \d{3})+(?!\d|[.,]\d)/;

// Whether a space stands within the three characters after s[i], as after the first group of digits
// grouped by spaces.
function spaceWithinGroup(s, i) {
    return s.charCodeAt(i + 1) === 32 || s.charCodeAt(i + 2) === 32 || s.charCodeAt(i + 3) === 32;
}

// A number that runs on into another decimal mark and digits ("2.3e4.0e5"), or several marks of one
// kind that part digits in other than groups of three ("1.2.3"): no reading of it is sound.
function malformed(s, i, end) {
    if (/^[.,]+\d/.test(s.slice(end, end + 4))) return true;
    const m = /^\d+((?:[.,]\d+){2,})$/.exec(s.slice(i, end));
    if (!m) return false;
    const marks = m[1].replace(/\d/g, "");
    return /^(.)\1*$/.test(marks) && m[1].split(marks[0]).slice(1).some((g) => g.length !== 3);
}

// Whether digits written against a word of Latin letters belong to it: not when the word is a
// keyword, a function, a scale or a currency ("x12", "log10", "USD100"). An Arabic letter against
// digits is a prefix ("و٣٠": and thirty).
function gluesDigits(text) {
    if (!/^[A-Za-z]+$/.test(text)) return false;
    const word = text.toLowerCase();
    if (KEYWORDS.has(word) || FUNCTIONS.has(word) || SCALE_WORDS.has(word)) return false;
    const term = termAt(text, 0);
    return !(term && term.cur && term.length === text.length);
}

// A date or clock time starting at the digit s[i]: { token, length } or null.
function dateOrClockAt(s, i) {
    const dt = dateTimeAt(s, i);
    if (dt) {
        if (dt.ymd) {
            const day = dayNumber(...dt.ymd);
            return { token: day === null ? { k: "date", error: "noSuchDate" } : { k: "date", day }, length: dt.length };
        }
        if (dt.clock) {
            const m = CLOCK.exec(s.slice(i, i + 24));
            const clock = m && clockOf(+m[1], +m[2], +(m[3] ?? 0), m[4] ?? m[5]);
            if (clock) return { token: clock, length: m[0].length };
        }
        return { token: { k: "vague", clock: Boolean(dt.clock) }, length: dt.length };
    }
    // Both forms below have a letter after the digits (and a space or an ordinal's ending).
    let k = i;
    while (isDigit(s[k])) k += 1;
    if (k - i > 2) return null;
    while (s[k] === " " || s[k] === "\t") k += 1;
    if (!isLetter(s[k])) return null;
    const rest = s.slice(i, i + 40);
    const hour = HOUR_CLOCK.exec(rest);
    if (hour) {
        const clock = clockOf(+hour[1], 0, 0, hour[2] ?? hour[3]);
        if (clock) return { token: clock, length: hour[0].length };
    }
    const dm = DAY_MONTH.exec(rest);
    if (dm) return dateToken(+dm[1], MONTH_OF.get(dm[2].toLowerCase()), dm[3], dm[0].length);
    const hijri = HIJRI.exec(s.slice(i, i + 48));
    if (hijri) return { token: { k: "vague", hijri: true }, length: hijri[0].length };
    return null;
}

// A Hijri date ("15 رمضان 1445", "1 Muharram"): the sheet's dates are Gregorian, so it is a label.
const HIJRI_MONTHS = [
    "محرم", "صفر", "ربيع الأول", "ربيع الاول", "ربيع الآخر", "ربيع الاخر", "ربيع الثاني", "جمادى الأولى", "جمادى الاولى",
    "جمادى الآخرة", "جمادى الاخرة", "جمادى الثانية", "رجب", "شعبان", "رمضان", "شوال", "ذو القعدة", "ذو الحجة",
    "muharram", "safar", "rajab", "shaban", "sha'ban", "ramadan", "shawwal", "dhu al-qadah", "dhu al-hijjah",
].sort((a, b) => b.length - a.length);
const HIJRI = new RegExp(`^\\d{1,2}[ \\t]+(?:${HIJRI_MONTHS.join("|")})(?:[ \\t]+\\d{3,4})?(?:[ \\t]*(?:هـ|ه)(?![\\p{L}]))?(?![\\p{L}\\p{M}\\p{N}_])`, "iu");

// The month-first date starting at the letter s[i] ("March 3, 2025", "Mar 3", "March 2025").
function monthDate(s, i) {
    const c = s[i].toLowerCase();
    if (!MONTH_START.has(c)) return null;
    const rest = s.slice(i, i + 40);
    const md = MONTH_DAY.exec(rest);
    if (md) return dateToken(+md[2], MONTH_OF.get(md[1].toLowerCase()), md[3], md[0].length);
    const my = MONTH_YEAR.exec(rest);
    if (my) return { token: { k: "vague" }, length: my[0].length };
    return null;
}
const MONTH_START = new Set([...MONTH_OF.keys()].map((n) => n[0]));

function dateToken(d, m, year, length) {
    if (d < 1 || d > 31) return null;
    if (year === undefined) return { token: { k: "today", md: [m, d] }, length };
    const day = dayNumber(+year, m, d);
    return { token: day === null ? { k: "date", error: "noSuchDate" } : { k: "date", day }, length };
}

// A clock time as seconds after midnight; `half` is the am/pm mark it was written with, if any.
function clockOf(h, min, sec, half) {
    if (min > 59 || sec > 59) return null;
    let h12 = false;
    if (half) {
        if (h < 1 || h > 12) return null;
        const pm = /^[pPم]/.test(half) || half.startsWith("مساء");
        h = (h % 12) + (pm ? 12 : 0);
        h12 = true;
    } else if (h > 24 || (h === 24 && (min || sec))) {
        return null;
    }
    return { k: "clock", d: Decimal.fromInt(h * 3600 + min * 60 + sec), h12 };
}

// Groups of three digits parted by plain spaces whose amount has a currency written against it
// ("350 000 $", "$ 350 000"): the French and Arabic way of writing a price.
function spaceGroupsAmount(s, i, tokens) {
    let k = i;
    while (isDigit(s[k]) && k - i < 3) k += 1;
    if (k === i || isDigit(s[k]) || s[k] !== " " || !/^ \d{3}(?!\d)/.test(s.slice(k, k + 5))) return false;
    // Every character but white space makes a token, so the last token stands right before.
    const before = tokens[tokens.length - 1];
    if (before && before.k === "term" && before.cur) return true;
    while (/^ \d{3}(?![\d])/.test(s.slice(k, k + 5))) k += 4;
    if (s[k] === "," || s[k] === ".") return false;
    const after = skipSpaces(s, k);
    const term = termAt(s, after);
    if (term && term.cur) return true;
    // "1 000 + 2 000": groups standing between operators (or the line's ends) are one number.
    // An operator counts only when spaced as one: "2024-117 350" is a reference and an amount.
    const opens = !before || (before.k === "op" && before.op !== "^" && before.space) || before.k === "lp" || before.k === "eq";
    const closes = after >= s.length || "+-×/)=%".includes(s[after]);
    return opens && closes;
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

// A currency sign or code written before an amount ("$3.50", "SAR 100", "€ 12") belongs to it, and
// so does one written before the amount's sign ("$-5", "USD -20"), where an amount may start: the
// currency goes to the amount and the sign stays before it.
function attachPrefixCurrencies(tokens) {
    const out = [];
    const bare = (t) => t && t.k === "num" && !t.cur && !t.unit && !t.span;
    for (let i = 0; i < tokens.length; i++) {
        const t = tokens[i];
        const next = tokens[i + 1];
        if (t.k === "term" && t.cur && bare(next)) {
            next.cur = { ...t.cur, after: false };
            next.space = t.space;
            continue;
        }
        const before = out.at(-1);
        const opens = !before || before.k === "op" || before.k === "lp" || before.k === "word";
        if (t.k === "term" && t.cur && opens && next && next.k === "op" && (next.op === "-" || next.op === "+") && bare(tokens[i + 2])) {
            tokens[i + 2].cur = { ...t.cur, after: false };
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
