// The sheet's line language: every line of the notepad is read on its own, top to bottom.
//
//   12 + 30              + − × ÷ * / ^ ** and parentheses; × and ÷ before + and −; ^ before both;
//                        "plus", "minus", "times", "divided by", "multiplied by", "mod" (remainder),
//                        زائد، ناقص، ضرب، مقسوم على
//   1e3, 0x1F, 0b101     scientific notation; hexadecimal, binary and octal (0o17) whole numbers
//   5k, 1.2M, 3 bn       thousands, millions, billions (k, K, M, bn, thousand, million, billion,
//                        trillion; ألف, آلاف, مليون, مليار); "5K in °C" is a temperature
//   20% of 150           a percentage of an amount; 150 + 20% and 150 − 20% add or take it off;
//   15% off 80, 5% on 80 80 less 15 % of it, 80 and 5 % more
//   20 is 25% of what    the whole (80); "25% of what is 20" too; "20 is what % of 80" and
//                        "50 as a % of 200" give the share as a percentage
//   √16, sqrt(2), 5!     roots, factorials; 5² and 10⁻³ are powers; abs, round (halves away from
//                        zero), floor, ceil, cbrt, ln, log (base 10); sin, cos, tan of an angle
//                        with its unit (sin(30°)); pi, π, and a number written before it
//                        multiplies it ("2π", "2 pi"), before any other operator ("1 / 2π");
//                        a number against "(" or a root multiplies it ("2(3+4)", "2√9"), but
//                        with a space between ("2 (3)", "2 sqrt 16") the line is marked
//   5 km + 300 m         the converter's units: they add up in the first one's unit; km2, km²,
//                        sq km and m3 are squared and cubed units
//   3 ft in cm           "in", "to", "as" or "into" converts
//   2 h 30 min           spans of the clock (s, sec, min, h, hr, hour, minute… and their Arabic
//                        words) add, subtract and convert: "90 min in h" is 1.5 h; amounts of one
//                        kind written side by side add up ("5 ft 3 in", "1 hour and 30 minutes")
//   $30/hour × 8 hours   a rate: an amount per unit or span, written with "/" or "per" ($240);
//                        60 km/h × 2 h is 120 km, 120 km / 2 h is 60 km/h
//   $3.50, 100 SAR       money keeps its currency, written before or after the amount, as a sign
//   350 000 $, 200 eur   or a code in any case, with digits grouped by spaces; currencies are never
//                        mixed, and converting between them is the Converter page's work
//   2024-03-12 + 30 days dates move by days, weeks, months and years; dates are written year first,
//   3 March 2025, Mar 3  or with the month's English or Arabic name (no year: this year's);
//   today, tomorrow      today, yesterday, tomorrow (اليوم، أمس، غدًا); "3 days ago", "2 weeks from
//   2024-12-25 − today   now" (قبل ٣ أيام، بعد ٢ أسبوع); one date less another is a number of days;
//   days until 2024-12-25  "until" and "since" a date count the days from or to today. Hijri dates
//                        ("15 رمضان 1445") are labels, and marked when worked with
//   10:30 + 2 hours      clock times (10:30, 15:45, 3pm, 3:45 pm, ٣:٣٠ م, noon) move by spans; one
//   9:00 to 17:30        less an earlier one, "A to B", "between A and B" and a range alone on its
//                        line are the time between them (across midnight: "22:00 to 06:30"); a time
//                        zone marks the line; a clock time alone among labels is the line's answer
//   an hour, ساعتان      a count in words before a span or unit, Arabic duals, "and a half";
//   twice 5, half of 10  multiples before an amount, and "twice" or "thrice" after it
//   rent = 1,200         names a value; later lines use the name (rent × 12)
//   ans × 2, prev + 1    the answer of the nearest line above that has one
//   sum, total           the lines above, up to the last empty line; "total × 1.05" works too;
//   average, avg, mean   their mean (neither closing them nor counted in the sheet's answer)
//   # note, // note      the rest of the line is a comment ("#1234" is a reference number)
//   12 + 30 = 42         after a calculation, "=" and what follows are the writer's own answer,
//                        checked against the line's
//
// Labels and the last amount. Every word of a line is a unit, currency, scale, span, date or time
// word, a keyword, a name defined above, or a label; any other word marks the line with it.
//
//   Milk 2L  3.19        several numbers with no operator between: the last ("Eggs x12 4.80",
//   VAT 5% 1.12          "Paid Monday 14:35 7.50"), as receipts write the amount last; between them
//                        only a unit, currency, count ("x12"), ordinal's ending ("1st"), date or
//                        time word, reference ("#1234") or keyword may stand
//   Rent 1,200 + electric 85  a label stands before the first amount, after the last, between an
//   5 (incl. VAT)        operator and its amount, in brackets, or as a plural noun between a count
//   3 kids × $15         and "×"; a capitalised name after "to" is a label ("Paid 20 to John")
//   3 apples 4           marked: a word between two amounts with no operator ("1 + 2 foo 3",
//   rent × 12            "No 7 Rent 1200"), before an operator ("5 apples + 3"), after an operator
//   100 + tax            with no amount to follow, before a conversion ("1 furlong in m"), as the
//   100 f in c           target of "in" or "to" at the end, or joining the last amount to the one
//   2 @ 3.50             before it ("1.5 hours at 40", "3 of 10"): the last amount alone would not
//                        be the answer ("I can't read 'per'")
//   Bread - 2.49         a spaced dash after a word is punctuation; a minus against its number is a
//   Discount -1.50       sign; an operator is never dropped because a word stood before it
//   1 234 567            a space joins groups of three digits on a line of nothing but the number
//   1 234,56, 350 000 $  (with its unit: "573 390 s"), before a decimal comma, against a currency or
//   Room 12 450          between spaced operators ("1 000 + 2 000"); elsewhere the line is marked,
//                        since 12,450 and 450 are both readings; other numbers it parts ("12 30")
//   Gate B12, INV-2024   digits against a word are part of it; references and phone numbers are
//   Call 555-1234        marked: a leading zero ("0123 456 789"), three bare numbers in a row, or a
//                        label and a dash between digits; so is a malformed number ("1.2.3")
//   12/03/2024           dates in other orders are labels, marked when worked with; so are clock
//   • 5, 1. Rent 1200    times nothing works on ("Paid 14:35 7.50") and list markers ("• ", "1. ",
//                        and "- " in a list)
//   Refund (12)          a number alone in brackets is an accountant's negative, and so it opens a
//   Opening (1,200) + 500  calculation after a label or written as an amount; after another amount
//   3.50 (1.00)          it may as well be a product, and is marked
//   8 ÷ 2(2+2)           readers differ on a product against a bracket or root after "÷": marked
//   Subtotal 22.43       a total word and a number state a total ("TOTAL: 23.55"): it closes the
//                        lines above as "sum" does, and is marked when they add up to another
//   ((((1))))            brackets, roots, signs and powers nest at most 200 deep ("Too deeply
//                        nested"); a line the engine fails on is marked, the rest still answered
//
// Every line either works out to the answer a careful reader would give, or is marked with a short
// reason and left out of the sheet's answer; nothing is computed from part of a line. Digits of any
// script are read (Arabic-Indic too), and so are the Arabic words above.
//
// The sheet's answer adds up the open answers: a line stops being open once a later line uses it
// by name or as the previous answer, or a total closes it, so nothing is counted twice. Dates, times
// of day and percentages are shown but not added; rates add up with rates of the same kind, and a
// rate per day, week, month or year among other amounts counts as its amount, as on a budget.
//
// The work is shared: words.js tells labels from amounts, expression.js works a part out, sums.js
// adds the lines up; this module prepares each line and walks the sheet.

import { CalcError, Decimal, ZERO } from "./decimal.js";
import { normalise } from "./numbers.js";
import { RESERVED } from "./lexer.js";
import { termAt } from "./units.js";
import { localToday } from "./dates.js";
import * as V from "./values.js";
import { read, OPERANDS } from "./words.js";
import { parseSegment, SyntaxFault } from "./expression.js";
import { counts, amountOf, summarise, summariseEdit } from "./sums.js";

const STATED_TOTAL = new RegExp(
    "^(?:grand\\s+total|sub[\\s-]?total|total|sum|المجموع(?:\\s+الفرعي)?|المجموع الكلي|مجموع|" +
        "الإجمالي|الاجمالي|إجمالي|اجمالي)(?![\\p{L}\\p{M}\\p{N}_])",
    "iu",
);

const NAME_PATTERN = /^([\p{L}_][\p{L}\p{M}\p{N}_]*(?:[ \t]+[\p{L}_][\p{L}\p{M}\p{N}_]*){0,3})[ \t]*=(?!=)(.*)$/u;
// Markers that always open a list item; a dash ("- ") only does so within a list (see dashBullets).
const BULLET = /^[ \t]*(?:[*•·‣◦▪]|\d{1,3}[.)](?=[ \t]+\D)|[a-zA-Z]\)(?=[ \t]))[ \t]+/u;
const DASH = /^[ \t]*([-–—−])[ \t]+/u;
// Quick tests that rule out most lines before the full patterns run.
const MAYBE_BULLET = /^[ \t]*(?:[*•·‣◦▪]|\d{1,3}[.)]|[a-zA-Z]\))/u;
const MAYBE_TOTAL = /^\s*(?:[gstGST]|[ام])/u;
const LINE_BREAK = /\r\n|\r|\n|\u2028|\u2029/;

export function splitLines(text) {
    return String(text ?? "").split(LINE_BREAK);
}

// Cuts the comment: "#" or "//" and the rest of the line. A "#" before a digit is a reference
// ("Order #1234", "Table #4"), not a comment.
function stripComment(s) {
    if (!s.includes("#") && !s.includes("//")) return s;
    const hash = s.search(/#(?![0-9\p{Nd}])/u);
    const slashes = s.indexOf("//");
    const cut = [hash, slashes].filter((x) => x >= 0);
    return cut.length ? s.slice(0, Math.min(...cut)) : s;
}

function isBlank(s) {
    const c = s.charCodeAt(0);
    // A line starting with a letter or digit is not blank, whatever follows.
    if ((c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122)) return false;
    return /^[\s\u200B\u200E\u200F\uFEFF]*$/u.test(s);
}

// Which lines start with a dash that is a list marker: one whose neighbour above or below starts
// with the same dash, or one followed by a word ("- Rent 1200"). "- 5 + 2" alone is minus five plus two.
function dashBullets(rows) {
    const marks = rows.map(dashOf);
    return marks.map((m, k) => {
        if (!m) return false;
        if (marks[k - 1] === m || marks[k + 1] === m) return true;
        const rest = rows[k].replace(DASH, "");
        return /^[\p{L}_]/u.test(rest);
    });
}

// The dash a line starts with as a list marker would, or null. Every line of the sheet is asked on
// every edit, so most are told apart by their first character, without a pattern.
function dashOf(row) {
    let k = 0;
    let c = row.charCodeAt(0);
    while (c === 32 || c === 9) c = row.charCodeAt(++k);
    if (c !== 45 && c !== 0x2013 && c !== 0x2014 && c !== 0x2212) return null;
    return DASH.exec(row)?.[1] ?? null;
}

// The line holds nothing but one number, with a sign, a currency or a unit: "1 234 567", "-€ 1 234".
function isLoneNumber(body) {
    if (!/\d \d/.test(body)) return false;
    let s = body.trim().replace(/^[-+]\s*/, "");
    const lead = termAt(s, 0);
    if (lead && lead.cur) s = s.slice(lead.length).trim().replace(/^[-+]\s*/, "");
    const m = /^\d{1,3}(?: \d{3})+(?:[.,]\d+)?/.exec(s);
    if (!m) return false;
    const rest = s.slice(m[0].length).trim();
    if (rest === "") return true;
    // "350 000 $", and "573 390 s": a currency, unit or span is part of a lone amount.
    const tail = termAt(rest, 0);
    return Boolean(tail && tail.length === rest.length);
}

// Everything about a line that does not depend on the lines above it: its comment and markers cut,
// the name it defines, whether it opens with a total word, the expression parts and the "= answer".
// Kept between evaluations, keyed by the line's text and the names then defined.
function analyse(raw, dashBullet, names) {
    let text = MAYBE_BULLET.test(raw) ? raw.replace(BULLET, "") : raw;
    if (dashBullet) text = text.replace(DASH, "");
    const uncommented = stripComment(text);
    if (isBlank(uncommented)) return { comment: true };
    let body = normalise(uncommented);
    const a = { comment: false, defines: null, mode: "plain", parts: [], flags: null, stated: null };

    // "name = …" defines a name from here on, even when its value fails, so that lines using it
    // show the failure rather than quietly reading the name as a word.
    const assignment = body.includes("=") ? NAME_PATTERN.exec(body.trim()) : null;
    if (assignment) {
        const name = assignment[1].toLowerCase().replace(/[ \t]+/g, " ");
        if (!RESERVED.has(name) && !STATED_TOTAL.test(name)) {
            a.defines = name;
            body = assignment[2];
        }
    }

    // A line opening with a total word: alone it is "sum"; followed by an operator it is an
    // expression on the sum; followed by an amount it states a total.
    const totalWord = a.defines || !MAYBE_TOTAL.test(body) ? null : STATED_TOTAL.exec(body.trim());
    if (totalWord) {
        const rest = normalise(body.trim().slice(totalWord[0].length));
        const operands = read(rest, names, false).parts.length > 0;
        if (!operands) body = "sum";
        else if (/^[\s:=]*(?:[×/^%]|[-+](?=\s))/u.test(rest)) body = "sum " + rest;
        else {
            body = rest;
            a.mode = "stated";
        }
    } else {
        // "12 + 30 = 42": after a calculation, what follows "=" is the writer's own answer.
        // "2 @ 3.50 = 7.00" holds no calculation before "=", so its last number counts.
        const eq = body.indexOf("=");
        if (eq > 0) {
            const before = read(body.slice(0, eq), names, false);
            if (before.parts.length === 1 && before.parts[0].some((t) => t.k === "op" || t.k === "conv")) {
                const after = read(body.slice(eq + 1), names, false);
                if (after.parts.length > 0) a.stated = after.parts[after.parts.length - 1];
                body = body.slice(0, eq);
            }
        }
    }
    const lone = isLoneNumber(body);
    const r = read(body, names, lone);
    a.parts = r.parts;
    a.flags = r.flags;
    a.hasNumber = r.parts.some((p) => p.some((t) => t.k === "num" || t.k === "date"));
    // A line of words and brackets alone ("(see above)") is text, whatever its words.
    a.hasOperand = r.parts.some((p) => p.some((t) => OPERANDS.has(t.k)));
    a.hasSpan = r.parts.some((p) => p.some((t) => t.span || t.k === "today" || t.k === "clock" || t.unit?.kind === "time"));
    const refers = (tokens) => tokens.some((t) => REFERRING.has(t.k));
    a.independent = a.mode === "plain" && !r.parts.some(refers) && !(a.stated && refers(a.stated));
    return a;
}

// A line the reading itself fails on is marked, and the sheet goes on.
function analyseSafely(raw, dashBullet, names) {
    try {
        return analyse(raw, dashBullet, names);
    } catch (e) {
        const flags = { depth: 0, unknown: null, failed: e instanceof RangeError ? "tooDeep" : "notUnderstood" };
        return { comment: false, defines: null, mode: "plain", parts: [], flags, stated: null, hasNumber: true, hasOperand: true, independent: true };
    }
}

// Whether `stated` is what a careful writer would put for `value`: equal once `value` is rounded to
// the decimals `stated` was written with.
function agrees(value, stated, places) {
    if (value.t !== stated.t) {
        // "$12 + $30 = 42": the written answer may leave out the sign.
        if (!(stated.t === "num" && (value.t === "money" || value.t === "unit"))) return false;
    } else if (value.t === "unit" && value.unit !== stated.unit) {
        return false;
    }
    if (value.t === "date") return value.day === stated.day;
    if (value.t === "span") return value.days === stated.days && value.months === stated.months;
    // A whole number written as the answer is taken as exact, up to what the arithmetic's last digits
    // leave over (a third times three), so that "10 / 4 = 3" is marked.
    return value.d.roundTo(places === 0 ? 10 : places).cmp(stated.d) === 0;
}

function writtenPlaces(tokens) {
    let places = 0;
    for (const t of tokens) if (t.k === "num" && !t.error) places = Math.max(places, t.places);
    return places;
}

// Marks the line with what went wrong; false for a line that is simply not an expression. Any other
// failure (a line beyond what the browser can work out) marks the line too, so that one line never
// stops the sheet.
function fail(entry, e) {
    if (e instanceof SyntaxFault) return false;
    entry.kind = "error";
    if (e instanceof CalcError) {
        entry.error = e.code;
        entry.args = e.args ?? [];
    } else {
        entry.error = e instanceof RangeError ? "tooDeep" : "notUnderstood";
        entry.args = [];
    }
    return true;
}

// The answer of one line on its own: { kind, value | error and args, numbers, added, stated }.
function lineResult(a, ctx) {
    const { parts, flags } = a;
    const result = { kind: "text", numbers: parts.length };
    if (flags.failed) return { kind: "error", numbers: 0, error: flags.failed, args: [] };
    if (parts.length === 0 && !flags.extraClose) return result;
    try {
        if (flags.vagueUsed === "always" || (flags.vagueUsed && a.hasSpan)) throw new CalcError(flags.hijri ? "hijriDate" : "vagueDate");
        if (flags.malformed) throw new CalcError("badNumber");
        if (a.hasOperand) {
            if (flags.reference) throw new CalcError("reference");
            if (flags.groups) throw new CalcError("spaceGroups");
            if (flags.zone) throw new CalcError("timeZone");
            if (flags.disputed) throw new CalcError("disputed");
        }
        if (flags.unknown && a.hasOperand) {
            const e = new CalcError(flags.unknown.k === "name" ? "notUnderstood" : "unknownWord");
            e.args = [String(flags.unknown.text ?? "").slice(0, 24)];
            throw e;
        }
        if (flags.extraClose) throw new CalcError("extraClose");
        if (flags.badOperator) throw new CalcError("notUnderstood");
        if (flags.vague && a.hasSpan) throw new CalcError(flags.hijri ? "hijriDate" : "vagueDate");
        if (flags.conversion) throw new CalcError("currencyConversion");
        result.value = parseSegment(parts[parts.length - 1], ctx);
        result.kind = "value";
        if (flags.depth > 0) result.added = flags.depth;
    } catch (e) {
        if (!fail(result, e) && a.hasNumber) {
            result.kind = "error";
            result.error = "notUnderstood";
            result.args = [];
        }
        return result;
    }
    if (a.stated) {
        try {
            const stated = parseSegment(a.stated, ctx);
            if (!agrees(result.value, stated, writtenPlaces(a.stated))) result.stated = stated;
        } catch {
            // A written answer that cannot be read is not checked.
        }
    }
    return result;
}

// Lines' analyses, by what they depend on besides the text (the context: the names above the
// line, a dash bullet) and then by the text. The page hands over the same string for a line that did
// not change, and a string keeps its hash: looking it up costs far less than a key joined anew.
class Analyses {
    constructor() {
        this.byContext = new Map(); // context -> (text -> analysis)
        this.size = 0;
    }

    get(context, raw) {
        return this.byContext.get(context)?.get(raw);
    }

    set(context, raw, analysis) {
        let texts = this.byContext.get(context);
        if (!texts) this.byContext.set(context, (texts = new Map()));
        if (!texts.has(raw)) this.size += 1;
        texts.set(raw, analysis);
    }
}

// Tokens whose value comes from above the line or from the day it is worked out on.
const REFERRING = new Set(["name", "prev", "sum", "avg", "today", "ago"]);

// Where an evaluation may start: the analyses to keep (and the old ones to look up, when they were
// pruned), the first line to work out afresh, and the summary whose sums go on from there.
function startingPoint(rows, dashes, before, today) {
    // The analyses are keyed by everything they depend on, so old ones never mislead; they are
    // pruned when edits have left too many behind.
    let analyses = before?.analyses ?? new Analyses();
    let oldAnalyses = analyses;
    let from = 0; // the first line worked out afresh
    if (analyses.size > 2 * rows.length + 256) {
        analyses = new Analyses();
    } else if (before && before.today === today) {
        const most = Math.min(rows.length, before.rows.length);
        while (from < most && rows[from] === before.rows[from] && dashes[from] === before.dashes[from]) from += 1;
    }
    if (analyses !== oldAnalyses) from = 0;
    else oldAnalyses = null;
    // The sheet's answer is added up again only from where the lines' part in it may have changed
    // (summarise): from the first line worked out afresh, or from the highest line above it that a
    // line below it closed or took, in the sheet before or after the edit. A cache serves this once:
    // the kept entries are the last evaluation's, as its summary left them.
    let summary = null;
    let same = 0; // the lines before it count as they did in `summary`
    if (from > 0 && before.summary && !before.spent) {
        summary = before.summary;
        same = from;
        for (let k = from; k < before.lines.length; k++) same = reachedAbove(before.lines[k], same);
    }
    return { analyses, oldAnalyses, from, summary, same };
}

// The kept lines as they stood before the lines below them were worked out: which are open and used,
// and the names they define. Returns the first line of the section the kept lines end in.
function restoreKept(lines, from, names) {
    let section = 0;
    for (let k = 0; k < from; k++) {
        const entry = lines[k];
        entry.open = entry.kind === "value" && counts(entry.value) && !entry.average;
        entry.used = undefined;
        if (entry.took) {
            for (const i of entry.took) {
                lines[i].open = false;
                lines[i].used = true;
            }
        }
        if (entry.closed) for (const i of entry.closed) lines[i].open = false;
        if (entry.kind === "blank") section = k + 1;
        if (entry.name) names.set(entry.name, k);
    }
    names.sorted = [...names.keys()].sort((x, y) => y.length - x.length);
    return section;
}

// Most keystrokes change one line in place. Where the edited lines (old and new) neither define a
// name nor take anything from another line, and no line below them takes anything from a line
// above it, every other line works out, and counts, exactly as it did: the last evaluation's
// entries stand, the edited lines alone are worked out, and summariseEdit brings the sums up to
// date from the last ones. So a keystroke costs the lines it changed, wherever it is in a long
// sheet. Returns null where that does not hold, or the sums cannot be brought up to date so;
// evaluateSheet then works the sheet out from the first changed line.
const EDIT_LINES = 64;

function evaluateEdit(rows, before, today) {
    const old = before.rows;
    const n = rows.length;
    if (before.spent || before.today !== today || old.length !== n || !before.summary || !before.contextOf) return null;
    const { analyses } = before;
    // (evaluateSheet prunes them here.)
    if (analyses.size > 2 * n + 256) return null;
    let from = 0;
    while (from < n && rows[from] === old[from]) from += 1;
    if (from === n) return null;
    let to = n;
    while (to - 1 > from && rows[to - 1] === old[to - 1]) to -= 1;
    if (to - from > EDIT_LINES) return null;
    const { dependents } = before;
    if (dependents.length > 0 && dependents[dependents.length - 1] >= from) return null;
    // Whether a dash opens a list item depends on the lines beside it: theirs must stay as they were.
    const dashes = before.dashes.slice();
    const lo = Math.max(0, from - 1);
    const hi = Math.min(n, to + 1);
    const base = Math.max(0, lo - 1);
    const near = dashBullets(rows.slice(base, Math.min(n, hi + 1)));
    for (let k = lo; k < hi; k++) dashes[k] = near[k - base];
    if ((from > 0 && dashes[from - 1] !== before.dashes[from - 1]) || (to < n && dashes[to] !== before.dashes[to])) return null;
    const keeps = (a) => a.comment || (a.independent && !a.defines);
    for (let k = from; k < to; k++) {
        const context = before.contextOf[k];
        if (context === null) continue;
        const a = analyses.get(context, old[k]);
        if (!a || !keeps(a)) return null;
    }

    // The names defined above the edit, as evaluateSheet has them there.
    const names = new Map();
    for (const [k, name] of before.nameLines) {
        if (k >= from) break;
        names.set(name, k);
    }
    names.sorted = [...names.keys()].sort((x, y) => y.length - x.length);
    const namesKey = names.sorted.join("\u0001");
    // A line that takes nothing from the sheet asks nothing of it; should one ask, the sheet is
    // worked out as usual.
    const ctx = { today, index: 0, asked: false };
    ctx.name = ctx.prev = ctx.sum = ctx.average = () => {
        ctx.asked = true;
        throw new SyntaxFault();
    };
    const lines = before.lines.slice();
    const contextOf = before.contextOf.slice();
    for (let k = from; k < to; k++) {
        const raw = rows[k];
        const entry = { kind: "text", numbers: 0, total: false, open: false };
        lines[k] = entry;
        if (isBlank(raw)) {
            entry.kind = "blank";
            contextOf[k] = null;
            continue;
        }
        const context = dashes[k] ? "-" + namesKey : namesKey;
        contextOf[k] = context;
        let a = analyses.get(context, raw);
        if (!a) {
            a = analyseSafely(raw, dashes[k], names);
            if (!keeps(a)) return null;
            analyses.set(context, raw, a);
        }
        if (a.comment) {
            entry.kind = "comment";
            continue;
        }
        if (!keeps(a)) return null;
        ctx.index = k;
        const result = a.result ?? lineResult(a, ctx);
        if (ctx.asked) return null;
        a.result = result;
        if (!takeResult(entry, result)) continue;
        entry.open = counts(entry.value);
    }
    const cache = { analyses, rows, dashes, today, lines, summary: null, contextOf, nameLines: before.nameLines, dependents };
    const sheet = summariseEdit(lines, before.summary, from, to, before.lines.slice(from, to), cache);
    if (!sheet) return null;
    before.spent = true;
    sheet.cache = cache;
    return sheet;
}

// Puts what a line worked out into its entry (evaluateSheet's, below): true when the line has a
// value, false for text or an error.
function takeResult(entry, result) {
    entry.numbers = result.numbers;
    if (result.kind === "text") return false;
    entry.kind = result.kind;
    if (result.kind === "error") {
        entry.error = result.error;
        entry.args = result.args;
        return false;
    }
    entry.value = result.value;
    if (result.added) entry.added = result.added;
    if (result.stated) entry.stated = result.stated;
    return true;
}

// Evaluates the whole sheet. Returns one entry per line and the sheet's figures. `options.today` is
// the day number of today (dates.js); `options.cache` is the cache of an earlier call, which makes
// re-evaluating an edited sheet cheap; the result's `cache` is the one to pass next time (it takes
// over the earlier call's entries: evaluate each text once, and keep only the newest result).
// `options.rows`, when given, are the text's lines as `splitLines` makes them, from a caller that
// keeps them (the editor): an unchanged line is then the same string as before and compares at once.
//
// An edit leaves the lines above it as they were: nothing a line works out depends on the lines
// below it, except whether a later line took its answer (`open`, `used`) and the sheet's figures.
// So the lines before the first changed one keep their entries; their `open` and `used` are set
// again from what each of those lines did to the ones above it, and the rest is worked out afresh
// (from the kept analyses of lines whose text and names are unchanged).
//
// Each line entry: kind ("blank", "comment", "text", "value", "error"), value (values.js) for a
// value, error (a code) and args for an error, numbers (how many separate numbers the line held when
// the last one was taken), total (the line is a sum or a stated total), name (a name it defines),
// stated (a written answer or total the line's own figures disagree with), added (how many ")" were
// supplied to close the line), open (the answer still counts towards the sheet's answer), used (a
// later line took the answer by name or as the previous answer), notAdded (why an open line of
// another kind is not part of the sheet's answer).
export function evaluateSheet(text, options = {}) {
    const today = options.today ?? localToday();
    const rows = options.rows ?? splitLines(text);
    const before = options.cache ?? null;
    const edited = before ? evaluateEdit(rows, before, today) : null;
    if (edited) return edited;
    const dashes = dashBullets(rows);
    const { analyses, oldAnalyses, from, summary, same: kept } = startingPoint(rows, dashes, before, today);
    let same = kept;
    const lines = from > 0 ? before.lines.slice(0, from) : [];
    // For evaluateEdit: each line's context (null for a blank line), the lines that define a name,
    // and the lines whose answers depend on other lines.
    const contextOf = from > 0 ? before.contextOf.slice(0, from) : [];
    const nameLines = from > 0 ? before.nameLines.filter(([k]) => k < from) : [];
    const dependents = from > 0 ? before.dependents.filter((k) => k < from) : [];
    if (before) before.spent = true;
    const names = new Map(); // lower-case name -> index of its line
    names.sorted = [];
    let namesKey = "";
    // What a line's analysis depends on besides its text: the names above it, and whether it is a
    // dash bullet. Made again only when a name is defined, so that each look-up reuses the string.
    let contexts = ["", "-"];
    let section = 0; // index of the first line of the current section
    if (from > 0) {
        section = restoreKept(lines, from, names);
        namesKey = names.sorted.join("\u0001");
        contexts = [namesKey, "-" + namesKey];
    }

    const openAbove = (upto) => {
        const found = [];
        for (let k = section; k < upto; k++) if (lines[k].open) found.push(k);
        return found;
    };
    const addUp = (indices) => {
        if (indices.length === 0) return null;
        const amount = amountOf(indices.map((k) => lines[k].value));
        const sum = new V.Sum(amount(lines[indices[0]].value));
        for (let i = 1; i < indices.length; i++) sum.add(amount(lines[indices[i]].value));
        return sum.value;
    };

    // What a line's expression may ask of the sheet; one object for every line.
    const ctx = {
        today,
        index: 0,
        defines: null,
        redefined: undefined,
        used: [], // lines whose answers the current line takes
        usesSum: false,
        name(name) {
            // "a = a + 1" reads the a defined above.
            const k = name === this.defines ? this.redefined : names.get(name);
            if (k === undefined) throw new SyntaxFault();
            const line = lines[k];
            this.used.push(k);
            if (line.kind === "error") throw new CalcError(line.error);
            if (line.kind !== "value") throw new SyntaxFault();
            return line.value;
        },
        prev() {
            for (let k = this.index - 1; k >= 0; k--) {
                const line = lines[k];
                if (line.kind === "value") {
                    this.used.push(k);
                    return line.value;
                }
            }
            throw new SyntaxFault();
        },
        sum() {
            this.usesSum = true;
            return addUp(openAbove(this.index)) ?? V.num(ZERO);
        },
        // The mean of the same lines: it neither closes them nor counts in the sheet's answer.
        average() {
            this.usesAverage = true;
            const above = openAbove(this.index);
            if (above.length === 0) throw new SyntaxFault();
            return V.divide(addUp(above), V.num(Decimal.fromInt(above.length)));
        },
    };

    for (let index = from; index < rows.length; index++) {
        const raw = rows[index];
        const entry = { kind: "text", numbers: 0, total: false, open: false };
        lines.push(entry);
        if (isBlank(raw)) {
            entry.kind = "blank";
            section = index + 1;
            contextOf.push(null);
            continue;
        }
        const context = contexts[dashes[index] ? 1 : 0];
        contextOf.push(context);
        let a = analyses.get(context, raw);
        if (!a) {
            a = oldAnalyses?.get(context, raw) ?? analyseSafely(raw, dashes[index], names);
            analyses.set(context, raw, a);
        }
        if (a.comment) {
            entry.kind = "comment";
            continue;
        }
        if (!a.independent) dependents.push(index);
        ctx.index = index;
        ctx.defines = a.defines;
        ctx.redefined = a.defines ? names.get(a.defines) : undefined;
        ctx.used.length = 0;
        ctx.usesSum = false;
        ctx.usesAverage = false;
        if (a.defines) {
            names.set(a.defines, index);
            names.sorted = [...names.keys()].sort((x, y) => y.length - x.length);
            namesKey = names.sorted.join("\u0001");
            contexts = [namesKey, "-" + namesKey];
            entry.name = a.defines;
            nameLines.push([index, a.defines]);
        }
        // A line that refers to nothing above it keeps its answer between evaluations.
        const result = a.result ?? lineResult(a, ctx);
        if (a.independent) a.result = result;
        if (!takeResult(entry, result)) continue;

        for (const k of ctx.used) {
            lines[k].open = false;
            lines[k].used = true;
        }
        // What this line did to the lines above it, to be done again when it is kept.
        if (ctx.used.length > 0) entry.took = [...ctx.used];
        if (ctx.usesSum || a.mode === "stated") {
            entry.total = true;
            const closed = openAbove(index);
            if (closed.length > 0) entry.closed = closed;
            if (a.mode === "stated" && closed.length > 0) {
                // A written total that the lines above do not add up to is marked, and what they
                // do add up to is the line's answer.
                try {
                    const sum = addUp(closed);
                    if (!agrees(sum, entry.value, writtenPlaces(a.parts[a.parts.length - 1]))) {
                        entry.stated = entry.value;
                        entry.value = sum;
                    }
                } catch (e) {
                    if (!(e instanceof CalcError)) throw e;
                }
            }
            for (const k of closed) lines[k].open = false;
        }
        same = reachedAbove(entry, same);
        entry.open = counts(entry.value);
        if (ctx.usesAverage) {
            entry.total = true;
            entry.average = true;
            entry.open = false;
        }
    }

    const cache = { analyses, rows, dashes, today, lines, summary: null, contextOf, nameLines, dependents };
    const sheet = summarise(lines, summary, same, cache);
    sheet.cache = cache;
    return sheet;
}

// The lowest of `below` and the lines above it that `entry` took or closed.
function reachedAbove(entry, below) {
    if (entry.took) for (const i of entry.took) if (i < below) below = i;
    if (entry.closed) for (const i of entry.closed) if (i < below) below = i;
    return below;
}

// The sheet as evaluateSheet works it out; should the work fail as a whole, every line that holds
// anything is marked and the sheet has no answer, so that no answer of an earlier text stays on show
// as if it were this one's. The cache is then dropped.
export function evaluateSheetSafely(text, options = {}) {
    try {
        return evaluateSheet(text, options);
    } catch {
        const rows = options.rows ?? splitLines(text);
        const lines = rows.map((row) =>
            typeof row === "string" && isBlank(row) ? { kind: "blank", numbers: 0, total: false, open: false } : { kind: "error", error: "notUnderstood", args: [], numbers: 0, total: false, open: false },
        );
        const first = lines.findIndex((l) => l.kind === "error");
        const problems = lines.length - lines.filter((l) => l.kind === "blank").length;
        return {
            lines,
            answer: [],
            count: 0,
            average: null,
            min: null,
            max: null,
            firstProblem: first >= 0 ? { line: first, code: "notUnderstood", args: [] } : null,
            problems,
            numbers: problems > 0,
            cache: null,
        };
    }
}
