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
//   10:30 + 2 hours      clock times (10:30, 15:45, 3pm, 3:45 pm, ٣:٣٠ م) move by spans; one less
//                        another is the time between them
//   rent = 1,200         names a value; later lines use the name (rent × 12)
//   ans × 2, prev + 1    the answer of the nearest line above that has one
//   sum, total           the lines above, up to the last empty line; "total × 1.05" works too;
//   average, avg, mean   their mean (neither closing them nor counted in the sheet's answer)
//   Milk 2L  3.19        words around the amounts are labels; several numbers with no operator
//                        between mean the last (see below for the words that may part them)
//   # note, // note      the rest of the line is a comment ("#1234" is a reference number)
//   12 + 30 = 42         after a calculation, "=" and what follows are the writer's own answer,
//                        checked against the line's
//
// Every line either works out to the answer a careful reader would give, or is marked with a short
// reason and left out of the sheet's answer; nothing is computed from part of a line. Digits of any
// script are read (Arabic-Indic too), and so are the Arabic words above.
//
// Every word of a line is accounted for: it is a unit, currency, scale, span, date or time word, a
// keyword, a name defined above, or a label. A label is text before the first amount, after the last
// one, between an operator and its amount ("Rent 1,200 + electric 85"), in brackets ("(incl. VAT)"),
// or a plural noun between a plain count and "×" ("3 kids × $15"). Between two amounts with no
// operator only a unit, currency, count ("x12"), an ordinal's ending ("1st"), a date or time word
// ("Paid Monday 14:35 7.50") or a keyword may stand, as on a receipt. Any other word marks the line
// with it ("I can't read 'per'"): one between two amounts with no operator ("3 apples 4", "1 + 2 foo
// 3", "No 7 Rent 1200"), one before an operator ("rent × 12", "5 apples + 3"), after an operator with
// no amount to follow ("100 + tax"), before a conversion ("1 furlong in m"), as the target of "in" or
// "to" at the end ("100 f in c"; a capitalised name, "Paid 20 to John", is a label), or a word that
// joins the last amount to the one before it ("2 @ 3.50", "1.5 hours at 40", "3 of 10"), since the
// last amount alone would then not be the line's answer. An operator is never dropped because a word
// stood before it; only a spaced dash after a label is punctuation.
//
// Several numbers with no operator between them ("Milk 2L 3.19", "Eggs x12 4.80", "VAT 5% 1.12")
// mean the last one, where every word is a label or one of the words above: on receipts and lists
// the amount is written last. A plain space joins groups of
// three digits only on a line that holds nothing but the number ("1 234 567"), before a decimal
// comma ("1 234,56"), against a currency ("350 000 $") or between operators ("1 000 + 2 000");
// elsewhere it parts two numbers ("Room 12 450" is 450). Dates in other orders (12/03/2024) are labels, and so are clock times that no sign
// or conversion works on ("Paid 14:35 7.50"), and list markers ("• ", "1. ", and "- " in a list). A
// minus written against its number is a sign ("Discount -1.50"); a spaced dash after a word is
// punctuation ("Bread - 2.49"). A number alone in parentheses is an accountant's negative ("(12)",
// "Refund (12)"); after another amount ("3.50 (1.00)") it may as well be a product, and is marked.
// A line beginning with a total word and a number ("Subtotal 22.43", "TOTAL: 23.55") states a total:
// it closes the lines above it as "sum" does, and is marked when they add up to something else.
// Brackets, roots, signs and powers nest at most 200 deep ("Too deeply nested"), and a line the
// engine fails on for any reason is marked while the rest of the sheet is answered.
//
// The sheet's answer adds up the open answers: a line stops being open once a later line uses it
// by name or as the previous answer, or a total closes it, so nothing is counted twice. Dates, times
// of day and percentages are shown but not added; rates add up with rates of the same kind, and a
// rate per day, week, month or year among other amounts counts as its amount, as on a budget.

import { CalcError, Decimal, ZERO, ONE } from "./decimal.js";
import { normalise } from "./numbers.js";
import { lex, TOTAL_WORDS, RESERVED, MONTH_ALT as MONTH_WORDS } from "./lexer.js";
import { termAt } from "./units.js";
import { localToday, dayNumber, civil } from "./dates.js";
import * as V from "./values.js";

const STATED_TOTAL = new RegExp(
    "^(?:grand\\s+total|sub[\\s-]?total|total|sum|المجموع(?:\\s+الفرعي)?|المجموع الكلي|مجموع|" +
        "الإجمالي|الاجمالي|إجمالي|اجمالي)(?![\\p{L}\\p{M}\\p{N}_])",
    "iu",
);
void TOTAL_WORDS;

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

// ---- from tokens to expressions -----------------------------------------------------------------

const STARTS = new Set(["num", "name", "sum", "avg", "prev", "lp", "sqrt", "func", "today", "date", "pi", "clock", "perTerm"]);
const ENDS = new Set(["num", "name", "sum", "avg", "prev", "rp", "pct", "sup", "fact", "today", "date", "pi", "clock", "perTerm", "ago"]);
// Tokens that are amounts themselves.
const OPERANDS = new Set(["num", "name", "sum", "avg", "prev", "today", "date", "pi", "clock"]);
// Tokens after which an operand is expected.
const OPERATORS = new Set(["op", "sign", "lp", "sqrt", "func", "conv"]);

// Words that join the amounts on either side into one meaning the page does not work out ("2 @ 3.50",
// "1.5 h at 40", "10 mod 3" where it is unread, "3 of 10", "5 and 3"): between the last amount and
// the one before it, they make the line unreadable instead of leaving the last amount as the answer.
const JOINING = new Set([
    "at", "@", "each", "for", "by", "is", "are", "and", "&", "or", "with", "from", "of", "on", "off", "than",
    "over", "under", "vs", "versus", "into", "to", "in", "as", "x", "per", "times", "plus", "minus", "less",
    "more", "then", "equals", "after", "before", "until", "since", "between", "divided", "multiplied",
    "و", "أو", "او", "في", "على", "عند", "من", "إلى", "الى", "مع", "لكل", "مقابل", "هو", "هي", "بين", "زائد", "ناقص",
]);
// Plural nouns that say what a plain number counts ("3 kids × $15").
const COUNTED = /^(?!(?:lakh|crore|grand|thousand|million|billion|trillion|hundred|dozen|ten|score)s$)(?:[a-z]{2,}s|people|persons|children|pcs|ناس|أشخاص|اشخاص|أطفال|اطفال|ليال|ليالي|قطع)$/i;
// Words that carry a number of their own: "half of 10", "twice 5" cannot be answered without them.
const MULTIPLES = /^(?:half|quarter|third|double|twice|triple|thrice|one|two|three|four|five|six|seven|eight|nine|ten|نصف|ربع|ثلث|ضعف)$/i;
// Words that ask for an answer rather than label one.
const QUESTIONS = new Set(["what", "ماذا", "how"]);
// Small words after "in" or "to" that make a phrase rather than a unit ("12 in a row").
const PHRASE_WORDS = new Set(["a", "an", "the", "my", "our", "your", "his", "her", "their", "this", "that", "total"]);

const wordText = (t) => (t.text ?? "").toLowerCase();
const QUESTION_OR_AS = /^(?:what|as)$/i;
const UNTIL = /^(?:until|till|since|حتى|منذ)$/i;
// A quick look at a line's text for the words of those phrases, before its words are looked at.
const PHRASES = /what|as|until|till|since|حتى|منذ/i;

// Rewrites the percentage questions people write ("20 is 25% of what", "25% of what is 20", "20 is what
// % of 80", "50 as a % of 200") as the arithmetic that answers them.
function percentQuestions(tokens) {
    const at = (k, text) => tokens.findIndex((t) => (text ? t.k === "word" && wordText(t) === text : t.k === k));
    const what = at("", "what");
    const group = (list) => [{ k: "lp", space: true }, ...list, { k: "rp" }];
    const isPct = (t) => t && (t.k === "pct" || (t.k === "word" && /^per ?cent(age)?$/.test(wordText(t))));
    if (what >= 0) {
        const is = at("", "is");
        // "L is P of what": L ÷ P.
        if (is > 0 && what === tokens.length - 1 && tokens[what - 1]?.k === "of" && is < what - 2 && isPct(tokens[what - 2])) {
            return [...group(tokens.slice(0, is)), { k: "op", op: "/" }, ...group(tokens.slice(is + 1, what - 1))];
        }
        // "P of what is L": L ÷ P.
        if (is === what + 1 && tokens[what - 1]?.k === "of" && isPct(tokens[what - 2]) && is < tokens.length - 1) {
            return [...group(tokens.slice(is + 1)), { k: "op", op: "/" }, ...group(tokens.slice(0, what - 1))];
        }
        // "what % of R is L": L as a percentage of R.
        if (isPct(tokens[what + 1]) && tokens[what + 2]?.k === "of" && is > what + 3 && is < tokens.length - 1) {
            return [...group(tokens.slice(is + 1)), { k: "op", op: "ratio" }, ...group(tokens.slice(what + 3, is))];
        }
        // "L is what % of R": L as a percentage of R.
        if (is > 0 && what === is + 1 && isPct(tokens[what + 1]) && tokens[what + 2]?.k === "of" && what + 3 < tokens.length) {
            return [...group(tokens.slice(0, is)), { k: "op", op: "ratio" }, ...group(tokens.slice(what + 3))];
        }
        return tokens;
    }
    // "L as a % of R", "L as a percentage of R".
    const as = tokens.findIndex((t) => t.k === "word" && wordText(t) === "as");
    if (as > 0) {
        let k = as + 1;
        if (tokens[k]?.k === "word" && wordText(tokens[k]) === "a") k += 1;
        if (isPct(tokens[k]) && tokens[k + 1]?.k === "of" && k + 2 < tokens.length) {
            return [...group(tokens.slice(0, as)), { k: "op", op: "ratio" }, ...group(tokens.slice(k + 2))];
        }
    }
    return tokens;
}

// Decides what every token of a line is: an operand or operator of the expression, or a word, and
// then whether each word is a label (before the first amount, after the last one, or between an
// operator and its amount) or stands where the line cannot be read without it (between two amounts
// with no operator, unless it is a date or time word or an ordinal's ending; before an operator;
// after an operator with no amount to follow; or joining the last two amounts); the first such word
// is noted and the line is marked with it. Also decides what
// each sign means (an operator between two operands, a sign before a number, or a dash in a label
// as in "Bread - 2.49"), and notes an operator straight after another, a ")" that closes nothing
// after an amount, and how many "(" were left open.
function clean(input, phrases = true) {
    let tokens = phrases && input.some((t) => t.k === "word" && QUESTION_OR_AS.test(t.text)) ? percentQuestions(input) : input;
    // "days until 2024-12-25", "since March 3": the days from today to the date, or from it to today.
    const until = phrases ? tokens.findIndex((t) => t.k === "word" && UNTIL.test(t.text)) : -1;
    const dated = (t) => t && (t.k === "date" || t.k === "today" || t.k === "name");
    if (until >= 0 && dated(tokens[until + 1]) && tokens.slice(0, until).every((t) => t.k === "word" || t.k === "term")) {
        const since = /^(?:since|منذ)$/i.test(tokens[until].text);
        const date = [{ k: "lp", space: true }, ...tokens.slice(until + 1), { k: "rp" }];
        const today = { k: "today", offset: 0, space: true };
        const minus = { k: "op", op: "-", space: true };
        tokens = [...tokens.slice(0, until), ...(since ? [today, minus, ...date] : [...date, minus, today])];
    }
    // "قبل ٣ أيام", "بعد أسبوعين": three days ago, in two weeks.
    if (tokens.length === 2 && tokens[0].k === "word" && /^(?:قبل|بعد)$/.test(tokens[0].text) && tokens[1].k === "num" && (tokens[1].span || tokens[1].unit?.kind === "time")) {
        tokens = [tokens[1], { k: "ago", later: tokens[0].text === "بعد", space: true }];
    }
    // "9:00-17:00", "2pm-3pm": a dash between two clock times written against both is a range.
    if (tokens.some((t) => t.k === "clock")) {
        tokens = tokens.filter((t, k) => {
            const range = (a, dash, b) => a?.k === "clock" && dash?.k === "op" && dash.op === "-" && !dash.space && b?.k === "clock" && !b.space;
            if (range(t, tokens[k + 1], tokens[k + 2])) t.range = true;
            return !(range(tokens[k - 1], t, tokens[k + 1]) || (t.k === "clock" && range(tokens[k - 2], tokens[k - 1], t)));
        });
    }
    const out = [];
    const flags = { depth: 0, extraClose: false, badOperator: false, vague: false, unknown: null, joins: null };
    const guesses = new Set(); // tokens that read the line either as a product or as a new amount
    const pending = []; // words since the last kept token
    let leading = false; // the line opens with a label
    const last = () => out[out.length - 1];
    const endsOperand = () => out.length > 0 && ENDS.has(last().k);
    const afterOperator = () => out.length > 0 && OPERATORS.has(last().k);
    const mark = (t) => {
        if (!flags.unknown) flags.unknown = t;
    };
    // Settles the words before an operator: none may stand between an amount or operator and it.
    const beforeOperator = () => {
        if (pending.length) mark(unread(pending));
    };
    const nextReal = (i) => {
        for (let j = i + 1; j < tokens.length; j++) if (tokens[j].k !== "word" || !/^[,:;]$/.test(tokens[j].text)) return tokens[j];
        return null;
    };
    const keep = (t) => {
        if (out.length === 0 && pending.length) leading = true;
        if (pending.length && STARTS.has(t.k)) {
            // "half of 10", "twice 5": a number written as a word right before the amount.
            const n = pending.length;
            const before = pending[n - 1].k === "of" || wordText(pending[n - 1]) === "of" ? pending[n - 2] : pending[n - 1];
            if (before && before.k === "word" && MULTIPLES.test(before.text) && (before !== pending[n - 1] || /^(?:half|double|twice|triple|thrice)$/i.test(before.text))) {
                mark(before);
            }
        }
        if (endsOperand() && STARTS.has(t.k) && !t.joinsLast) {
            // Two amounts side by side: a word between them that the page cannot place is no label
            // ("3 apples 4", "1 + 2 foo 3"), since taking the last amount would then be a guess.
            // Words after a keyword that opens the line ("Prev balance 100") are still before its
            // first number.
            const stray = out.some((o) => o.k === "num") ? pending.find(strayBetween) : undefined;
            if (stray) mark(stray);
            // "2 pi", "2π": a number written before pi multiplies it, before any other operator.
            if (t.k === "pi" && pending.length === 0 && last().k === "num" && !last().unit && !last().cur && !last().span) {
                out.push({ k: "op", op: "×", implicit: true });
                out.push(t);
                return;
            }
            // "2 (3)", "2 sqrt 16", "2 kg pi": a bracket, root or pi after an amount, a space between,
            // may be a product or a new amount; taking either would be a guess. Words in brackets
            // stay a label ("5 (incl. VAT)"): the bracket is let go when it closes on them.
            if (pending.length === 0 && (t.k === "lp" || t.k === "sqrt" || t.k === "func" || t.k === "pi")) guesses.add(t);
            // Note a word that joins them.
            const join = pending.find((w) => JOINING.has(wordText(w)) || w.k === "of" || w.k === "off" || w.k === "on" || w.k === "x" || w.k === "per");
            const and = pending.length > 0 && pending.every((w) => /^(and|و|&)$/.test(wordText(w)));
            if (t.k === "num" && (pending.length === 0 || and) && sameKind(last(), t)) {
                out.push({ k: "op", op: "+", implicit: true });
            } else if (join) {
                (flags.joins ??= new Map()).set(out.length, join);
            } else if (t.k === "name" && pending.length === 0) {
                (flags.joins ??= new Map()).set(out.length, t);
            }
        }
        out.push(t);
        pending.length = 0;
    };
    for (let i = 0; i < tokens.length; i++) {
        const t = tokens[i];
        const next = tokens[i + 1];
        switch (t.k) {
            case "vague":
                flags.vague = true;
                if (t.hijri) flags.hijri = true;
                pending.push(t);
                continue;
            case "clock": {
                // A time of day is an amount only beside "+", "−" or a conversion; elsewhere it
                // labels the line, as on a receipt ("Paid 14:35 7.50").
                const after = nextReal(i);
                const sign = (x) => x && x.k === "op" && (x.op === "+" || x.op === "-");
                const operated = (after && (sign(after) || after.k === "conv")) || (pending.length === 0 && sign(out[out.length - 1]));
                const beside = !t.range && (tokens.length === 1 || operated);
                if (beside) {
                    if (afterOperator() || out.length === 0) keep(t);
                    else pending.push(t);
                } else {
                    flags.vague = true;
                    pending.push(t);
                }
                continue;
            }
            case "word":
                if (t.call && next && next.k === "lp" && !next.space) mark(t);
                pending.push(t);
                continue;
            case "eq":
                pending.push(t);
                continue;
            case "term":
                // "$30/hour", "1200 per month": a unit or span after "/" is what a rate is per.
                if (out.length > 0 && last().k === "op" && last().op === "/" && pending.length === 0 && (t.unit || t.span)) {
                    keep({ k: "perTerm", unit: t.unit, span: t.span, text: t.text });
                } else {
                    pending.push(t);
                }
                continue;
            case "conv":
                if (next && next.k === "term" && endsOperand()) {
                    beforeOperator();
                    out.push({ k: "conv", target: next, space: t.space });
                    pending.length = 0;
                    i += 1;
                } else {
                    pending.push(t);
                }
                continue;
            case "x":
            case "of":
            case "off":
            case "on":
            case "per": {
                const ok =
                    t.k === "x"
                        ? endsOperand() && pending.length === 0 && next && STARTS.has(next.k)
                        : t.k === "per"
                          ? endsOperand() && pending.length === 0 && next && (next.k === "term" || STARTS.has(next.k))
                          : out.length > 0 && last().k === "pct" && pending.length === 0;
                if (ok) out.push({ k: "op", op: t.k === "x" || t.k === "of" ? "×" : t.k === "per" ? "/" : t.k, space: t.space, text: t.text, per: t.k === "per" });
                else pending.push(t);
                continue;
            }
            case "ago":
                if (endsOperand() && pending.length === 0) out.push(t);
                else pending.push(t);
                continue;
            case "fact":
                if (endsOperand() && pending.length === 0 && !t.space && !leading) out.push(t);
                else pending.push(t);
                continue;
            case "op":
                if (endsOperand()) {
                    // "3 kids × $15", "2 nights × 120": what a plain count counts does not change
                    // the product.
                    const counted = t.op === "×" && pending.length === 1 && COUNTED.test(pending[0].text ?? "") && last().k === "num" && !last().unit && !last().cur && !last().span && !last().scaled;
                    if (!counted) beforeOperator();
                    out.push(t);
                } else if (t.op === "+" || t.op === "-") {
                    const attached = next && !next.space && STARTS.has(next.k);
                    if (out.length === 0) {
                        // A dash after a label is punctuation ("Bread - 2.49"), unless it stands
                        // against its number; after a lone letter it is algebra ("x - 1").
                        if (pending.length && !attached) {
                            // A plus is never punctuation, nor is a dash after a lone letter
                            // (algebra: "x - 1") or after "now".
                            const lone = pending.length === 1 && /^[a-z]$/i.test(pending[0].text ?? "");
                            const now = pending.find((w) => /^(now|الآن|الان)$/i.test(w.text ?? ""));
                            // A date in another order before a sign is a date being worked
                            // with ("12/03/2024 + 30 days"), which is marked as such.
                            if (pending.some((w) => w.k === "vague")) flags.vagueUsed = t.op === "+" || flags.vagueUsed === "always" ? "always" : "span";
                            else if (t.op === "+" || lone || now) mark(now ?? pending[0]);
                            continue;
                        }
                        out.push({ k: "sign", op: t.op, space: t.space });
                    } else if (afterOperator() || last().k === "op") {
                        beforeOperator();
                        out.push({ k: "sign", op: t.op, space: t.space });
                    } else {
                        pending.push(t);
                    }
                } else {
                    // "Eggs ×12 4.80": a count written against its number is part of the label.
                    const count = t.op === "×" && out.length === 0 && pending.length && next && next.k === "num" && !next.space;
                    if (pending.length) {
                        if (!count) beforeOperator();
                    } else {
                        flags.badOperator = true;
                    }
                    pending.push(t);
                }
                continue;
            case "pct":
                if (endsOperand() && pending.length === 0) {
                    // "10 % 3" may be a remainder or two numbers: neither is a safe reading.
                    if (t.space && next && next.k === "num" && next.space) flags.badOperator = true;
                    out.push(t);
                } else {
                    if (pending.length && endsOperand()) beforeOperator();
                    pending.push(t);
                }
                continue;
            case "sup":
                if (endsOperand() && pending.length === 0 && !t.space) out.push(t);
                else pending.push(t);
                continue;
            case "rp":
                if (flags.depth > 0) {
                    if (pending.length && last().k === "lp") {
                        // "(incl. VAT)": words in brackets are a label.
                        for (const w of pending) w.bracketed = true;
                        guesses.delete(out.pop());
                        flags.depth -= 1;
                        continue;
                    }
                    if (pending.length) beforeOperator();
                    flags.depth -= 1;
                    out.push(t);
                    pending.length = 0;
                } else {
                    // "12 + 3)": a bracket closing nothing after an amount leaves the line unclear;
                    // after a word (":)", "a) ") it is punctuation.
                    if (endsOperand() && pending.length === 0) flags.extraClose = true;
                    pending.push(t);
                }
                continue;
            case "lp":
                flags.depth += 1;
                break;
            case "sum":
            case "avg":
                // "total" after an amount and a word is part of a label ("12 in total").
                if (out.length > 0 && !OPERATORS.has(last().k)) {
                    pending.push(t);
                    continue;
                }
                break;
            case "name":
                // "2 x 3" reads as a product even where x is a name.
                if (t.name === "x" && endsOperand() && pending.length === 0 && next && STARTS.has(next.k) && next.k !== "lp") {
                    out.push({ k: "op", op: "×", space: t.space });
                    continue;
                }
                break;
            default:
                break;
        }
        // An operand, "(" or "√": a number written straight against "(" or "√" multiplies it.
        if ((t.k === "lp" || t.k === "sqrt" || t.k === "func") && !t.space && endsOperand() && pending.length === 0) {
            out.push({ k: "op", op: "×", implicit: true });
        }
        keep(t);
    }
    // Words at the end: after an amount they label it, unless they ask for a conversion the page
    // cannot make ("1 furlong in m" is caught above; "100 f in c" here) or ask a question.
    if (pending.length) {
        if (endsOperand()) {
            const conv = pending.findIndex((w) => /^(in|to|into|إلى|الى)$/.test(wordText(w)));
            const target = pending[conv + 1];
            if (conv >= 0 && pending.length === conv + 2 && target.k === "word" && !PHRASE_WORDS.has(wordText(target)) && !/^\p{Lu}\p{Ll}/u.test(target.text)) {
                mark(target);
            }
            const question = pending.find((w) => QUESTIONS.has(wordText(w)));
            if (question) mark(question);
        } else if (out.length > 0 && afterOperatorOrOp(last())) {
            // "25 per person" labels the amount; "100 + tax" cannot be worked out.
            if (last().per && pending.length === 1 && pending[0].k === "word") out.pop();
            else mark(unread(pending));
        }
    }
    if (guesses.size) flags.badOperator = true;
    return { tokens: out, flags };
}

// Words that may stand between two amounts with no operator, as on a receipt: dates' and times' own
// words ("Paid Monday 14:35 7.50"), an ordinal's ending against its number ("1st"), punctuation and
// reference numbers ("#12"). Units, currencies, counts ("x12") and keywords are tokens of their own,
// and words that join two amounts are judged by what they join.
const DATE_WORDS = new RegExp(
    "^(?:mon|tue|tues|wed|thu|thur|thurs|fri|sat|sun)(?:day)?$|^(?:monday|tuesday|wednesday|thursday|friday|saturday|sunday|am|pm|" +
        "الاثنين|الإثنين|الثلاثاء|الأربعاء|الاربعاء|الخميس|الجمعة|السبت|الأحد|الاحد|" +
        MONTH_WORDS +
        ")$",
    "iu",
);
function strayBetween(w) {
    if (w.k !== "word" || w.bracketed || !/\p{L}/u.test(w.text ?? "") || JOINING.has(wordText(w))) return false;
    if (!w.space && /^(?:st|nd|rd|th)$/i.test(w.text)) return false;
    return !DATE_WORDS.test(w.text);
}

// The word to name when a line is marked: the first one the page does not know, else the first.
function unread(words) {
    return words.find((w) => w.k === "word") ?? words[0];
}

function afterOperatorOrOp(t) {
    return OPERATORS.has(t.k) || t.k === "op";
}

function sameKind(a, b) {
    if (a.k !== "num" || a.error || b.error) return false;
    const time = (t) => t.span === "day" || t.span === "week" || t.unit?.kind === "time";
    if (a.span && b.span) return true;
    if (time(a) && time(b)) return true;
    return Boolean(a.unit && b.unit && a.unit.kind === b.unit.kind && a.unit !== b.unit);
}

// Splits where one operand follows another with no operator between ("Milk 2 3.19"); each part
// keeps the index of its first token among the cleaned ones.
function segments(tokens) {
    const parts = [];
    const starts = [];
    let part = null;
    let depth = 0;
    let prev = null;
    for (let index = 0; index < tokens.length; index++) {
        const t = tokens[index];
        const begins = STARTS.has(t.k) || t.k === "sign";
        if (!part || (depth === 0 && begins && prev && (ENDS.has(prev.k) || prev.k === "conv"))) {
            part = [];
            parts.push(part);
            starts.push(index);
        }
        if (t.k === "lp") depth += 1;
        if (t.k === "rp") depth -= 1;
        part.push(t);
        prev = t;
    }
    return { parts, starts };
}

function read(text, names, lone) {
    const { tokens, flags } = clean(lex(text, names, lone), PHRASES.test(text));
    const { parts, starts } = segments(tokens);
    // The answer is the last amount; one joined to the amount before it by a word is not.
    if (parts.length > 1 && flags.joins?.has(starts[starts.length - 1]) && !flags.unknown) {
        flags.unknown = flags.joins.get(starts[starts.length - 1]);
    }
    return { parts, flags };
}

// ---- evaluation ---------------------------------------------------------------------------------

class SyntaxFault extends Error {}

const MULTIPLYING = new Set(["×", "/", "off", "on", "mod", "ratio"]);
// Brackets, roots, signs and powers nest at most this deep: far beyond what anyone writes, and far
// within what the browser's stack holds.
const NESTING_LIMIT = 200;
const PI = Decimal.parse("3.14159265358979323846264338327950288");

// Recursive descent over one segment. `ctx` resolves names, the previous answer, the sum and today.
function parseSegment(tokens, ctx) {
    // "(12)" on its own is an accountant's negative twelve.
    if (tokens.length === 3 && tokens[0].k === "lp" && tokens[1].k === "num" && tokens[2].k === "rp") {
        return V.negate(operand(tokens[1]));
    }
    let i = 0;
    let depth = 0;
    // Operators left dangling at the end ("5 +" while typing) are dropped.
    let end = tokens.length;
    while (end > 0 && (tokens[end - 1].k === "op" || tokens[end - 1].k === "sign")) end -= 1;
    const peek = () => (i < end ? tokens[i] : null);
    const deeper = () => {
        depth += 1;
        if (depth > NESTING_LIMIT) throw new CalcError("tooDeep");
    };

    function additive() {
        let left = multiplicative();
        for (let t = peek(); t && t.k === "op" && (t.op === "+" || t.op === "-"); t = peek()) {
            i += 1;
            left = V.add(left, multiplicative(), t.op === "-");
        }
        return left;
    }

    function multiplicative() {
        let left = unary();
        for (let t = peek(); t && t.k === "op" && MULTIPLYING.has(t.op); t = peek()) {
            i += 1;
            const right = unary();
            if (t.op === "×") left = V.multiply(left, right);
            else if (t.op === "/") left = V.divide(left, right);
            else if (t.op === "mod") left = modulo(left, right);
            else if (t.op === "ratio") left = V.ratio(left, right);
            else left = V.offOn(left, right, t.op === "off");
        }
        return left;
    }

    function unary() {
        deeper();
        const t = peek();
        let v;
        if (t && t.k === "sign") {
            i += 1;
            v = unary();
            if (t.op === "-") v = V.negate(v);
        } else {
            v = power();
        }
        depth -= 1;
        return v;
    }

    function power() {
        const base = postfix();
        const t = peek();
        if (t && t.k === "op" && t.op === "^") {
            i += 1;
            const exponent = unary();
            return V.num(raise(V.plain(base), V.plain(exponent)));
        }
        return base;
    }

    // "5 ft 3 in", "1 h 30 min": amounts written side by side are one amount, before any operator;
    // so is "2π", a multiple of pi ("1 / 2π" divides by it).
    function postfix() {
        let v = single();
        for (let t = peek(); t && t.k === "op" && t.implicit && (t.op === "+" || tokens[i + 1]?.k === "pi"); t = peek()) {
            i += 1;
            if (t.op === "×") {
                v = V.multiply(v, single());
                continue;
            }
            v = V.add(v, single(), false);
            // "5 h 21 min" was written as one length of time, and is shown so.
            if (v.t === "unit" && v.unit.kind === "time") v = { ...v, compound: true };
        }
        return v;
    }

    function single() {
        let v = primary();
        for (let t = peek(); t && (t.k === "pct" || t.k === "sup" || t.k === "fact" || t.k === "ago"); t = peek()) {
            i += 1;
            if (t.k === "pct") v = V.percentOf(v);
            else if (t.k === "fact") v = V.factorial(v);
            else if (t.k === "ago") v = V.fromToday(v, ctx.today, Boolean(t.later));
            else v = V.num(raise(V.plain(v), t.value));
        }
        return v;
    }

    function primary() {
        const t = peek();
        if (!t) throw new SyntaxFault();
        i += 1;
        switch (t.k) {
            case "num":
            case "date":
                return operand(t);
            case "today":
                return todayOf(t, ctx.today);
            case "clock":
                return { t: "clock", d: t.d, h12: t.h12 };
            case "pi":
                return V.num(PI);
            case "perTerm":
                return { t: "per", unit: t.unit, span: t.span };
            case "name":
                return ctx.name(t.name);
            case "prev":
                return ctx.prev();
            case "sum":
                return ctx.sum();
            case "avg":
                return ctx.average();
            case "sqrt":
            case "func": {
                deeper();
                const next = peek();
                const v = next && next.k === "sign" ? unary() : postfix();
                depth -= 1;
                return t.k === "sqrt" || t.fn === "sqrt" ? V.num(V.plain(v).sqrt()) : V.apply(t.fn, v);
            }
            case "lp": {
                deeper();
                const v = additive();
                depth -= 1;
                const close = peek();
                if (close && close.k === "rp") i += 1;
                else if (close) throw new SyntaxFault();
                return v;
            }
            default:
                throw new SyntaxFault();
        }
    }

    let v = additive();
    const conv = peek();
    if (conv && conv.k === "conv") {
        i += 1;
        v = V.convert(v, conv.target);
    }
    if (i < end) throw new SyntaxFault();
    if (v.t === "per") throw new SyntaxFault();
    return v;
}

// "10 mod 3": the remainder of whole or decimal numbers that are not negative.
function modulo(a, b) {
    const x = V.plain(a);
    const y = V.plain(b);
    if (y.isZero()) throw new CalcError("divZero");
    if (x.isNegative() || y.isNegative()) throw new CalcError("notUnderstood");
    const q = x.div(y);
    const whole = q.e >= 0 ? q : new Decimal(q.c / 10n ** BigInt(-q.e), 0);
    return V.num(x.sub(whole.mul(y)));
}

// Today, yesterday, tomorrow, or a day of this year written without its year ("Mar 3").
function todayOf(t, today) {
    if (!t.md) return { t: "date", day: today + (t.offset ?? 0) };
    const day = dayNumber(civil(today)[0], t.md[0], t.md[1]);
    if (day === null) throw new CalcError("noSuchDate");
    return { t: "date", day };
}

// The value a number or date token stands for, with what was written against it.
function operand(t) {
    if (t.error) throw new CalcError(t.error);
    if (t.k === "date") return { t: "date", day: t.day };
    if (t.unit) return { t: "unit", d: t.value, unit: t.unit };
    if (t.cur) return { t: "money", d: t.value, cur: t.cur };
    if (t.span) return V.spanOf(t.value, t.span);
    return V.num(t.value);
}

const POWER_LIMIT = Decimal.fromInt(100000);

// Whole exponents stay exact; others go through floating point and keep 15 significant digits.
function raise(base, exponent) {
    if (exponent.isInteger()) {
        if (exponent.abs().cmp(POWER_LIMIT) > 0 && base.abs().cmp(ONE) !== 0) {
            if (base.isZero()) return exponent.isNegative() ? base.powInt(-1) : base;
            const grows = base.abs().cmp(ONE) > 0 !== exponent.isNegative();
            throw new CalcError(grows ? "tooLarge" : "tooSmall");
        }
        return base.powInt(BigInt(exponent.toPlain()));
    }
    const b = base.toNumber();
    if (b < 0) throw new CalcError("noRealResult");
    if (b === 0) {
        if (exponent.isNegative()) throw new CalcError("divZero");
        return ZERO;
    }
    const r = Math.pow(b, exponent.toNumber());
    if (!Number.isFinite(r)) throw new CalcError("tooLarge");
    const d = Decimal.parse(r.toPrecision(15));
    if (!d || (d.isZero() && r !== 0)) throw new CalcError("tooSmall");
    return d;
}

// ---- lines and the sheet ------------------------------------------------------------------------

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

// The line holds nothing but one number, with a sign or a currency: "1 234 567", "-€ 1 234".
function isLoneNumber(body) {
    if (!/\d \d/.test(body)) return false;
    let s = body.trim().replace(/^[-+]\s*/, "");
    const lead = termAt(s, 0);
    if (lead && lead.cur) s = s.slice(lead.length).trim().replace(/^[-+]\s*/, "");
    const m = /^\d{1,3}(?: \d{3})+(?:[.,]\d+)?/.exec(s);
    if (!m) return false;
    const rest = s.slice(m[0].length).trim();
    if (rest === "") return true;
    const tail = termAt(rest, 0);
    return Boolean(tail && tail.cur && tail.length === rest.length);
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
        if (flags.unknown && a.hasOperand) {
            const e = new CalcError(flags.unknown.k === "name" ? "notUnderstood" : "unknownWord");
            e.args = [String(flags.unknown.text ?? "").slice(0, 24)];
            throw e;
        }
        if (flags.extraClose) throw new CalcError("extraClose");
        if (flags.badOperator) throw new CalcError("notUnderstood");
        if (flags.vague && a.hasSpan) throw new CalcError(flags.hijri ? "hijriDate" : "vagueDate");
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
    const dashes = dashBullets(rows);
    const before = options.cache ?? null;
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
    const lines = from > 0 ? before.lines.slice(0, from) : [];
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
    if (before) before.spent = true;
    const names = new Map(); // lower-case name -> index of its line
    names.sorted = [];
    let namesKey = "";
    // What a line's analysis depends on besides its text: the names above it, and whether it is a
    // dash bullet. Made again only when a name is defined, so that each look-up reuses the string.
    let contexts = ["", "-"];
    let section = 0; // index of the first line of the current section
    if (from > 0) {
        // The kept lines as they stood before the lines below them were worked out.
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
            continue;
        }
        const context = contexts[dashes[index] ? 1 : 0];
        let a = analyses.get(context, raw);
        if (!a) {
            a = oldAnalyses?.get(context, raw) ?? analyseSafely(raw, dashes[index], names);
            analyses.set(context, raw, a);
        }
        if (a.comment) {
            entry.kind = "comment";
            continue;
        }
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
        }
        // A line that refers to nothing above it keeps its answer between evaluations.
        const result = a.result ?? lineResult(a, ctx);
        if (a.independent) a.result = result;
        entry.numbers = result.numbers;
        if (result.kind === "text") continue;
        entry.kind = result.kind;
        if (result.kind === "error") {
            entry.error = result.error;
            entry.args = result.args;
            continue;
        }
        entry.value = result.value;
        if (result.added) entry.added = result.added;
        if (result.stated) entry.stated = result.stated;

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

    const cache = { analyses, rows, dashes, today, lines, summary: null };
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

// Whether a line's answer is an amount that the sheet adds up: a rate on its own, a date or a time
// of day is shown but not added.
function counts(v) {
    return v.t !== "pct" && v.t !== "date" && v.t !== "clock";
}

// How the lines of a sum count: a rate per day, week, month or year among other amounts counts as
// its amount ("Rent 1200" and "Internet 49.99/month" add up, as on any budget), while rates alone
// add up as rates ("1,600.00/month").
function amountOf(values) {
    return amountRule(values.some(isCalendarRate), values.every((v) => v.t === "rate"));
}

function isCalendarRate(v) {
    return v.t === "rate" && v.per.span !== undefined;
}

const itself = (v) => v;
const rateAmount = (v) => (isCalendarRate(v) ? v.v : v);

// The same, told whether any of the values is a rate per a span of the calendar and whether all are
// rates.
function amountRule(anyCalendar, allRates) {
    return !anyCalendar || allRates ? itself : rateAmount;
}

// The kind of sum a value joins: plain numbers, one unit kind, one currency, spans, or rates of one
// kind per one unit.
function groupOf(v) {
    if (v.t === "unit") return "unit:" + v.unit.kind;
    if (v.t === "money") return "money:" + v.cur.code;
    if (v.t === "rate") return "rate:" + (v.per.unit ? v.per.unit.id : v.per.span) + ":" + groupOf(v.v);
    return v.t;
}

// The sheet's answer: the open lines added up. Money adds per currency (plain numbers join a lone
// currency); otherwise the first open line's kind decides, and the open lines of other kinds are
// marked as not added. Count, average, minimum and maximum are over the items of that one sum:
// amounts that are neither totals nor taken up by a later line.
//
// Every line of the sheet passes through here on every keystroke, so the running sums are kept as
// they stood every SUMMARY_STEP lines (in `cache.summary`, for the next time: `before`). The
// next call is told how many lines at the start (`same`) are the entries that summary saw, in
// the same part: open or not, used or not. Where the kinds of sum the sheet holds are also as they
// were (which currencies, whether rates count as their amounts, and for the figures the one group
// they are over), the adding up goes on from the last mark at or before the first other line, with
// the part of each line above it as that summary left it; otherwise it starts at the top.
const SUMMARY_STEP = 64;

function summarise(lines, before, same, cache) {
    // Which kinds of sum the sheet holds: these depend on every open line.
    const open = [];
    let anyCalendar = false;
    let allRates = true;
    for (const l of lines) {
        if (!l.open) continue;
        open.push(l);
        if (l.value.t !== "rate") allRates = false;
        else if (l.value.per.span !== undefined) anyCalendar = true;
    }
    const amount = amountRule(anyCalendar, allRates);
    const codes = new Set();
    for (const l of open) {
        const a = amount(l.value);
        if (a.t === "money") codes.add(a.cur.code);
    }
    const currencies = [...codes];
    const kinds = currencies.join(" ");
    const kept = before !== null && before.amount === amount && before.kinds === kinds && before.marks.length > 0;
    const mark = kept ? Math.min(Math.floor(same / SUMMARY_STEP), before.marks.length - 1) : 0;

    // The open lines added up, each kind of sum on its own, with the lines marked as it goes.
    const joins = (a, sums) => {
        const g = groupOf(a);
        if (currencies.length === 0) return sums.size === 0 || sums.has(g) ? g : null;
        if (g.startsWith("money:")) return g;
        if (g === "num" && currencies.length === 1) return "money:" + currencies[0];
        return null;
    };
    const copySums = (sums) => {
        const copy = new Map();
        for (const [g, sum] of sums) copy.set(g, sum.copy());
        return copy;
    };
    const marks = kept ? before.marks.slice(0, mark) : [];
    const at = kept ? before.marks[mark] : { sums: new Map(), firstProblem: null, problems: 0, numbers: false };
    const sums = copySums(at.sums);
    let { firstProblem, problems, numbers } = at;
    for (let k = mark * SUMMARY_STEP; k < lines.length; k++) {
        if (k % SUMMARY_STEP === 0) marks.push({ sums: copySums(sums), firstProblem, problems, numbers });
        const l = lines[k];
        // (Read before written: most entries never had either.)
        if (l.group !== undefined) l.group = undefined;
        if (l.notAdded !== undefined) l.notAdded = undefined;
        if (l.open) {
            const a = amount(l.value);
            const g = joins(a, sums);
            if (!g) {
                l.notAdded = currencies.length > 1 && a.t === "num" ? "noCurrency" : "otherKind";
            } else {
                try {
                    const sum = sums.get(g);
                    if (sum) sum.add(a);
                    else sums.set(g, new V.Sum(a));
                    l.group = g;
                } catch (e) {
                    if (!(e instanceof CalcError)) throw e;
                    l.notAdded = e.code === "tooLarge" ? "sumTooLarge" : "otherKind";
                }
            }
        }
        if (l.kind === "value" || l.kind === "error") numbers = true;
        if (!(l.kind === "error" || l.stated || l.notAdded)) continue;
        problems += 1;
        if (firstProblem) continue;
        if (l.kind === "error") firstProblem = { line: k, code: l.error, args: l.args };
        else if (l.stated) firstProblem = { line: k, code: "stated" };
        else firstProblem = { line: k, code: l.notAdded };
    }
    cache.summary = { amount, kinds, marks, figures: null };
    let answer = [...sums.values()].map((sum) => sum.value);
    if (answer.length === 0) {
        for (let k = lines.length - 1; k >= 0; k--) {
            if (lines[k].kind === "value") {
                answer = [lines[k].value];
                break;
            }
        }
    }

    // The figures, over the items of the one sum, kept in marks of their own for that sum.
    let count = 0;
    let total = null;
    let min = null;
    let max = null;
    const [group] = sums.keys();
    if (sums.size === 1 && group !== "span" && !group.startsWith("rate:")) {
        const goOn = kept && before.figures?.group === group;
        const figures = { group, marks: goOn ? before.figures.marks.slice(0, mark) : [] };
        cache.summary.figures = figures;
        if (goOn) ({ count, total, min, max } = before.figures.marks[mark]);
        if (total) total = total.copy();
        for (let k = goOn ? mark * SUMMARY_STEP : 0; k < lines.length; k++) {
            if (k % SUMMARY_STEP === 0) figures.marks.push({ count, total: total?.copy() ?? null, min, max });
            const l = lines[k];
            if (l.kind !== "value" || l.total || l.used) continue;
            const a = amount(l.value);
            if (!counts(a)) continue;
            if (l.group !== undefined ? l.group !== group : !joinsClosed(a, group, currencies)) continue;
            let v;
            try {
                // In the unit of the first item: nothing of it plus this one.
                v = total ? total.like(a) : a;
                // An item the figures cannot take (their total would be out of range) is left out
                // of them, as it is of the sheet's answer, rather than failing the sheet.
                if (total) total.add(v);
                else total = new V.Sum(v);
            } catch (e) {
                if (!(e instanceof CalcError)) throw e;
                continue;
            }
            if (!min || v.d.cmp(min.d) < 0) min = v;
            if (!max || v.d.cmp(max.d) > 0) max = v;
            count += 1;
        }
    }
    return {
        lines,
        answer,
        count,
        average: count ? { ...total.value, d: total.value.d.div(Decimal.fromInt(count)) } : null,
        min,
        max,
        firstProblem,
        problems,
        numbers,
    };
}

// Whether a line closed by a total belongs to the group of the sheet's answer, for the figures.
function joinsClosed(a, group, currencies) {
    const g = groupOf(a);
    return g === group || (g === "num" && currencies.length === 1 && group === "money:" + currencies[0]);
}
