// A line's words and labels: from the lexer's tokens to the expression parts of the line. Decides
// which token is an operand or operator and which word is a label, and notes the word that marks
// the line where the page cannot read it without that word.

import { lex, MONTH_ALT as MONTH_WORDS } from "./lexer.js";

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
            if (range(t, tokens[k + 1], tokens[k + 2])) t.range = true;
            return !(range(tokens[k - 1], t, tokens[k + 1]) || (t.k === "clock" && range(tokens[k - 2], tokens[k - 1], t)));
        });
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
    const tokens = rewritePhrases(input, phrases);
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

export function read(text, names, lone) {
    const { tokens, flags } = clean(lex(text, names, lone), PHRASES.test(text));
    const { parts, starts } = segments(tokens);
    // The answer is the last amount; one joined to the amount before it by a word is not.
    if (parts.length > 1 && flags.joins?.has(starts[starts.length - 1]) && !flags.unknown) {
        flags.unknown = flags.joins.get(starts[starts.length - 1]);
    }
    return { parts, flags };
}
