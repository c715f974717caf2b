// A line's words and labels: from the lexer's tokens to the expression parts of the line. Decides
// which token is an operand or operator and which word is a label, and notes the word that marks
// the line where the page cannot read it without that word.

import { lex, MONTH_ALT as MONTH_WORDS } from "./lexer.js";
import { Decimal } from "./decimal.js";
import { unitById } from "./units.js";

export const STARTS = new Set(["num", "name", "sum", "avg", "prev", "lp", "sqrt", "func", "today", "date", "pi", "clock", "perTerm"]);
export const ENDS = new Set(["num", "name", "sum", "avg", "prev", "rp", "pct", "sup", "fact", "today", "date", "pi", "clock", "perTerm", "ago"]);
// Tokens that are amounts themselves.
export const OPERANDS = new Set(["num", "name", "sum", "avg", "prev", "today", "date", "pi", "clock"]);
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
const QUESTION_OR_AS = /^(?:what|as|ماذا|نسبة|النسبة)$/i;
const UNTIL = /^(?:until|till|since|حتى|منذ)$/i;
// A quick look at a line's text for the words of those phrases, before its words are looked at.
const PHRASES = /what|as|until|till|since|حتى|منذ|ماذا|نسبة/i;

// Rewrites the percentage questions people write ("20 is 25% of what", "25% of what is 20", "20 is what
// % of 80", "50 as a % of 200") as the arithmetic that answers them.
function percentQuestions(tokens) {
    const at = (words) => tokens.findIndex((t) => t.k === "word" && words.test(t.text));
    const what = at(/^(?:what|ماذا)$/i);
    const group = (list) => [{ k: "lp", space: true }, ...list, { k: "rp" }];
    const isPct = (t) => t && (t.k === "pct" || (t.k === "word" && /^per ?cent(age)?$/.test(wordText(t))));
    // "ما نسبة ٣٠ من ١٢٠": what share 30 is of 120.
    const share = at(/^(?:نسبة|النسبة)$/);
    const of = tokens.findIndex((t) => t.k === "of");
    if (share >= 0 && what < 0 && of > share + 1 && of < tokens.length - 1 && tokens.slice(0, share).every((t) => t.k === "word")) {
        return [...group(tokens.slice(share + 1, of)), { k: "op", op: "ratio" }, ...group(tokens.slice(of + 1))];
    }
    if (what >= 0) {
        const is = at(/^(?:is|هو|هي)$/i);
        // "what % is L of R": L as a percentage of R.
        if (what === 0 && isPct(tokens[1]) && is === 2 && of > 3 && of < tokens.length - 1) {
            return [...group(tokens.slice(3, of)), { k: "op", op: "ratio" }, ...group(tokens.slice(of + 1))];
        }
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

// Rewrites the phrases that stand for arithmetic: percentage questions, the days until or since a
// date, "قبل ٣ أيام", and a range of clock times ("9:00-17:00", kept as a label).
function rewritePhrases(input, phrases) {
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
            if (range(t, tokens[k + 1], tokens[k + 2])) {
                t.range = true;
                t.until = tokens[k + 2];
            }
            return !(range(tokens[k - 1], t, tokens[k + 1]) || (t.k === "clock" && range(tokens[k - 2], tokens[k - 1], t)));
        });
    }
    if (tokens.some(startsNumberWords)) tokens = numberWords(tokens);
    return howMany(tokens);
}

// "how many hours in 3 days", "كم ساعة في ٣ أيام": the amount converted to what is asked for.
function howMany(tokens) {
    let k = 0;
    if (wordText(tokens[0] ?? {}) === "how" && /^(?:many|much)$/i.test(tokens[1]?.text ?? "")) k = 2;
    else if (tokens[0]?.k === "term" && tokens[0].text === "كم") k = 1;
    else return tokens;
    const target = tokens[k];
    const into = tokens[k + 1];
    if (target?.k !== "term" || !into || !/^(?:in|في)$/i.test(into.text ?? "") || k + 2 >= tokens.length) return tokens;
    return [...tokens.slice(k + 2), { k: "conv", text: into.text, space: true }, target];
}

// Words that stand for a number of what follows them ("an hour", "one week", "ساعتان"), and words
// that multiply an amount ("twice", "half of"), as the arithmetic they stand for.
const COUNT_WORDS = new Map(
    ["a", "an", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve"].map((w, k) => [w, Math.max(1, k - 1)]),
);
const DUALS = new Map([
    ...["ساعتان", "ساعتين"].map((w) => [w, { unit: "h" }]),
    ...["دقيقتان", "دقيقتين"].map((w) => [w, { unit: "min" }]),
    ...["ثانيتان", "ثانيتين"].map((w) => [w, { unit: "s" }]),
    ...["يومان", "يومين"].map((w) => [w, { span: "day" }]),
    ...["أسبوعان", "أسبوعين", "اسبوعان", "اسبوعين"].map((w) => [w, { span: "week" }]),
    ...["شهران", "شهرين"].map((w) => [w, { span: "month" }]),
    ...["سنتان", "سنتين", "عامان", "عامين"].map((w) => [w, { span: "year" }]),
]);
// Arabic nouns of time that alone mean one of them where an amount stands ("ساعة و ٣٠ دقيقة").
const ONE_OF = /^(?:ساعة|ساعه|دقيقة|دقيقه|ثانية|يوم|أسبوع|اسبوع|شهر|سنة|عام)$/;
const FRACTION_OF = new Map([["half", "0.5"], ["quarter", "0.25"], ["نصف", "0.5"], ["ربع", "0.25"]]);
const TIMES_BEFORE = new Map([["twice", 2], ["double", 2], ["thrice", 3], ["triple", 3], ["ضعف", 2]]);
const TIMES_AFTER = new Map([["twice", 2], ["thrice", 3], ["مرتين", 2], ["مرتان", 2]]);
const DISCOUNT = /^(?:discount|خصم|تخفيض)$/i;
// What may stand between two clock times for the time from one to the other.
const CLOCK_TO = /^(?:to|till|until|حتى|إلى|الى)$/i;
const AMOUNT_ENDS = new Set(["num", "rp", "name", "prev", "sum", "avg", "clock", "date", "today", "pi", "pct"]);
const THOUSAND = Decimal.fromInt(1000);
const PHONE = Decimal.fromInt(10 ** 8);
const CLOCK_WORDS = new Map([["noon", 43200], ["midday", 43200], ["midnight", 0], ["الظهر", 43200], ["منتصف الليل", 0]]);
const BETWEEN = /^(?:between|from|بين|من)$/i;
// The ways of writing "and a half" after an amount, with how many tokens after the first they take.
const AND_A_HALF = new Map([["and a half", 2], ["و نصف ", 1], ["ونصف  ", 0], ["ونص  ", 0], ["و نص ", 1]]);

// The words numberWords acts on (lower case), and whether a token is one it may rewrite: a clock
// time, one of those words, or a noun of time. A line without any is left as it is, at no cost.
const NUMBER_WORDS = new Set([
    ...["between", "from", "بين", "من", "and", "و", "ونصف", "ونص"],
    ...CLOCK_WORDS.keys(),
    ...COUNT_WORDS.keys(),
    ...DUALS.keys(),
    ...FRACTION_OF.keys(),
    ...TIMES_BEFORE.keys(),
    ...TIMES_AFTER.keys(),
    ...["discount", "خصم", "تخفيض"],
]);
const startsNumberWords = (t) => t.k === "clock" || (t.k === "word" && NUMBER_WORDS.has(wordText(t))) || (t.k === "term" && ONE_OF.test(t.text));

// The time from one clock time to another, across midnight where the second is earlier.
function clockSpan(from, to) {
    let secs = to.d.sub(from.d);
    if (secs.isNegative()) secs = secs.add(Decimal.fromInt(86400));
    const minutes = secs.div(Decimal.fromInt(60));
    const whole = minutes.isInteger();
    return { k: "num", value: whole ? minutes : secs, places: 0, unit: whole ? unitById("min") : unitById("s"), compound: true, space: from.space };
}

function numberWords(input) {
    const tokens = [];
    const number = (value, of, space) => {
        const t = { k: "num", value, places: 0, space };
        if (of.unit) t.unit = typeof of.unit === "string" ? unitById(of.unit) : of.unit;
        else if (of.span) t.span = of.span;
        return t;
    };
    const times = (n, space) => [
        { k: "num", value: typeof n === "string" ? Decimal.parse(n) : Decimal.fromInt(n), places: 0, space },
        { k: "op", op: "×", space: true, text: "×" },
    ];
    const discount = input.some((t) => t.k === "word" && DISCOUNT.test(t.text));
    for (let k = 0; k < input.length; k++) {
        const t = input[k];
        const prev = tokens[tokens.length - 1];
        const next = input[k + 1];
        const afterAmount = prev && AMOUNT_ENDS.has(prev.k);
        const word = t.k === "word" ? wordText(t) : "";
        // Only lengths of time: "a kg of apples 5" is a label and its amount.
        const spanTerm = (x) => x && x.k === "term" && (x.span || x.unit?.kind === "time");
        // "7:15 am to 4:40 pm", "Shift 22:00 to 06:30": the time from one to the other, across
        // midnight where the second is earlier.
        if (t.k === "clock" && next?.k === "word" && CLOCK_TO.test(next.text) && input[k + 2]?.k === "clock") {
            tokens.push(clockSpan(t, input[k + 2]));
            k += 2;
            continue;
        }
        // "between 9:00 and 17:00".
        if (BETWEEN.test(word) && next?.k === "clock" && /^(?:and|و)$/i.test(input[k + 2]?.text ?? "") && input[k + 3]?.k === "clock") {
            tokens.push(t, clockSpan(next, input[k + 3]));
            k += 3;
            continue;
        }
        // "an hour and a half", "ساعة ونصف": half of what the amount counts more.
        if (prev?.k === "num" && !prev.error && !prev.cur && AND_A_HALF.has(word + " " + wordText(next ?? {}) + " " + wordText(input[k + 2] ?? {}).trim())) {
            tokens[tokens.length - 1] = { ...prev, value: prev.value.add(Decimal.parse("0.5")), compound: prev.unit?.kind === "time" };
            k += AND_A_HALF.get(word + " " + wordText(next ?? {}) + " " + wordText(input[k + 2] ?? {}).trim());
            continue;
        }
        // "noon + 3 h", "midnight - 2 h": the clock times they name.
        if (CLOCK_WORDS.has(word)) {
            tokens.push({ k: "clock", d: Decimal.fromInt(CLOCK_WORDS.get(word)), h12: false, text: t.text, space: t.space });
            continue;
        }
        // "an hour", "one week", "today + a week"; not "20 a day", which is a rate.
        if (COUNT_WORDS.has(word) && spanTerm(next) && !afterAmount) {
            tokens.push(number(Decimal.fromInt(COUNT_WORDS.get(word)), next, t.space));
            k += 1;
            continue;
        }
        if (t.k === "word" && DUALS.has(t.text)) {
            tokens.push(number(Decimal.fromInt(2), DUALS.get(t.text), t.space));
            continue;
        }
        if (t.k === "term" && ONE_OF.test(t.text) && (!prev || prev.k === "op" || prev.k === "sign" || prev.k === "lp")) {
            const joined =
                next && ((next.k === "word" && next.text === "و" && (input[k + 2]?.k === "num" || /^نصف?$/.test(input[k + 2]?.text ?? ""))) || /^ونصف?$/.test(next.text ?? "") || next.k === "op");
            if (joined || (!next && prev)) {
                tokens.push(number(Decimal.fromInt(1), t, t.space));
                continue;
            }
        }
        // "half of 250", "twice 5": a multiple of the amount that follows.
        if (!afterAmount && FRACTION_OF.has(word) && (next?.k === "of" || wordText(next ?? {}) === "of") && input[k + 2] && STARTS.has(input[k + 2].k)) {
            tokens.push(...times(FRACTION_OF.get(word), t.space));
            k += 1;
            continue;
        }
        if (!afterAmount && TIMES_BEFORE.has(word) && next && STARTS.has(next.k) && next.space) {
            tokens.push(...times(TIMES_BEFORE.get(word), t.space));
            continue;
        }
        // "Bus 2.75 twice": the amount that many times.
        if (afterAmount && TIMES_AFTER.has(word) && !(next && STARTS.has(next.k))) {
            tokens.push({ k: "op", op: "×", space: true, text: t.text }, { k: "num", value: Decimal.fromInt(TIMES_AFTER.get(word)), places: 0, space: true });
            continue;
        }
        // "discount 20% on 500", "خصم ٢٠٪ على ٥٠٠": the percentage comes off.
        if (discount && prev?.k === "pct" && (t.k === "on" || t.text === "على")) {
            tokens.push({ k: "off", text: t.text, space: t.space });
            continue;
        }
        tokens.push(t);
    }
    return tokens;
}

// Time zones written after a clock time.
const ZONES = /^(?:gmt|utc|z|pst|pdt|est|edt|cst|cdt|mst|mdt|cet|cest|bst|ist|jst|ast)(?:[-+]\d{1,2}(?::?\d\d)?)?$/i;
const TRAILING_MULTIPLES = /^(?:half|double|triple|quarter|نصف|ضعف)$/i;

// Whether the digits of a line are those of a reference or phone number rather than amounts: a whole
// number written with a leading zero beside anything else ("Phone 0123 456 789"), three or more whole
// numbers parted by spaces alone ("555 123 4567"), or whole numbers joined by a dash with no space
// after a label ("Call mom 555-1234", "Invoice 2024-117 350").
function referenceDigits(tokens) {
    const bare = (t) => t && t.k === "num" && !t.error && !t.unit && !t.cur && !t.span && !t.scaled && t.places === 0;
    // A leading zero: a reference where it is the line's last number or one of a row of numbers
    // ("Cashier #07 receipt 0042 total 12.99" has its amount after it).
    const nums = tokens.filter((t) => t.k === "num");
    for (let k = 0; k < tokens.length; k++) {
        const t = tokens[k];
        if (!(t.zero && bare(t)) || tokens.length === 1) continue;
        if (t === nums[nums.length - 1] || (bare(tokens[k + 1]) && tokens[k + 1].space) || (bare(tokens[k - 1]) && t.space)) return true;
    }
    // "+966551234567": a long number with a plus against it is a phone number.
    for (let k = 0; k < tokens.length; k++) {
        const t = tokens[k];
        if (!bare(t) || t.value.abs().cmp(PHONE) < 0) continue;
        const plus = (x) => x && x.k === "op" && x.op === "+";
        if ((plus(tokens[k - 1]) && !t.space) || (plus(tokens[k + 1]) && !tokens[k + 1].space)) return true;
    }
    let run = 0;
    for (const t of tokens) {
        run = bare(t) ? (run > 0 && t.space ? run + 1 : 1) : 0;
        if (run >= 3) return true;
    }
    const first = tokens.findIndex((t) => t.k === "num");
    if (first > 0 && tokens.slice(0, first).some((t) => t.k === "word")) {
        const [a, dash, b] = tokens.slice(first, first + 3);
        if (bare(a) && dash?.k === "op" && dash.op === "-" && !dash.space && bare(b) && !b.space) return true;
    }
    return false;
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
    const tokens = rewritePhrases(input, phrases);
    const out = [];
    const flags = { depth: 0, extraClose: false, badOperator: false, vague: false, unknown: null, joins: null };
    flags.reference = referenceDigits(tokens);
    flags.groups = tokens.some((t) => t.groups);
    flags.malformed = tokens.some((t) => t.error === "badNumber");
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
            const stray = out.some((o) => o.k === "num" || o.k === "name") ? pending.find(strayBetween) : undefined;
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
                // "9:00 GMT-7": the page keeps no time zones.
                if (ZONES.test(t.text) && tokens.some((x) => x.k === "clock")) flags.zone = true;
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
                    // "Opening (1,200) + 500": the accountant's negative opening a calculation, after
                    // a label or written as an amount (a currency, cents, thousands); "(2) + 3"
                    // alone may be either, and is marked.
                    const after = nextReal(i);
                    if (out.length === 3 && out[0].k === "lp" && out[1].k === "num" && after && after.k === "op" && (after.op === "+" || after.op === "-")) {
                        const written = out[1].cur || out[1].places > 0 || (!out[1].error && out[1].value.cmp(THOUSAND) >= 0);
                        if (leading || written) out.splice(0, 3, { k: "sign", op: "-", space: true }, out[1]);
                        else flags.badOperator = true;
                    }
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
            // "8 ÷ 2(2+2)": readers differ on whether the product is divided by or multiplies the
            // quotient, so the line is marked rather than given either answer.
            const before = out[out.length - 2];
            if (before && before.k === "op" && before.op === "/") flags.disputed = true;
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
            // "Room 120 double", "Pizza 12 half": a multiple written after the amount is no label.
            if (pending[0].k === "word" && TRAILING_MULTIPLES.test(pending[0].text)) mark(pending[0]);
            // "١٠٠ دولار كم ريال": a currency after the amount asks for a conversion.
            if (pending.some((w) => w.k === "term" && w.cur)) flags.conversion = true;
        } else if (out.length > 0 && afterOperatorOrOp(last())) {
            // "25 per person" labels the amount; "100 + tax" cannot be worked out.
            if (last().per && pending.length === 1 && pending[0].k === "word") out.pop();
            else mark(unread(pending));
        }
    }
    if (guesses.size) flags.badOperator = true;
    // "Gate B12 boarding 14:35": a time of day that is the line's only amount is its answer; so is
    // the time a range of them spans ("9:00-17:00").
    if (out.length === 0 && !flags.vagueUsed) {
        const clocks = tokens.filter((t) => t.k === "clock");
        if (clocks.length === 1 && !tokens.some((t) => t.k === "vague" || t.k === "num" || t.k === "date")) {
            out.push(clocks[0].range ? clockSpan(clocks[0], clocks[0].until) : clocks[0]);
            flags.vague = false;
        }
    }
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

export function read(text, names, lone) {
    const { tokens, flags } = clean(lex(text, names, lone), PHRASES.test(text));
    const { parts, starts } = segments(tokens);
    // The answer is the last amount; one joined to the amount before it by a word is not.
    if (parts.length > 1 && flags.joins?.has(starts[starts.length - 1]) && !flags.unknown) {
        flags.unknown = flags.joins.get(starts[starts.length - 1]);
    }
    return { parts, flags };
}
