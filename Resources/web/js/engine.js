// The sheet's line language: every line of the notepad is read on its own, top to bottom.
//
//   12 + 30              + − × ÷ * / ^ and parentheses; × and ÷ before + and −; ^ before both
//   20% of 150           a percentage of an amount; 150 + 20% and 150 − 20% add or take it off
//   √16, sqrt(2)         square roots; 5² and 10⁻³ are powers
//   rent = 1,200         names a value; later lines use the name (rent × 12)
//   ans × 2, prev + 1    the answer of the nearest line above that has one
//   sum, total           the lines above, up to the last empty line; "total × 1.05" works too
//   Milk 2L  3.19        words, units and currency signs are ignored
//   # note, // note      the rest of the line is a comment ("#1234" is a reference number)
//   12 + 30 = 42         after a calculation, "=" and what follows are the writer's own answer
//
// Several numbers with no operator between them ("Milk 2L 3.19", "Eggs x12 4.80", "VAT 5% 1.12")
// mean the last one: on receipts and lists the amount is written last. Dates (12/03/2024,
// 2024-03-12) and clock times (14:35) are words, and so are list markers ("- ", "• ", "1. ").
// A minus written against its number is a sign ("Discount -1.50"); a spaced dash after a word is
// punctuation ("Bread - 2.49"). A number alone in parentheses is an accountant's negative ("(12)").
// A plain space groups digits only in the shape "1 234" or "12 345 678", so "12 30" stays two
// numbers. A line beginning with a total word and a number ("Subtotal 22.43", "TOTAL: 23.55")
// states a total: it closes the lines above it as "sum" does.
//
// The sheet's answer adds up the open answers: a line stops being open once a later line uses it
// by name or as the previous answer, or a total closes it, so nothing is counted twice.

import { Decimal, CalcError, ZERO, HUNDRED, ONE } from "./decimal.js";
import { normalise, scanNumber, dateTimeLength, isDigit, superscriptValue, THIN } from "./numbers.js";

const LETTER = /[\p{L}_]/u;
const WORD_CHAR = /[\p{L}\p{M}\p{N}_]/u;

// Total words: "sum" and "total" anywhere; the others only open a line that states a total.
const TOTAL_WORDS = ["sum", "total", "المجموع", "مجموع", "الإجمالي", "الاجمالي", "إجمالي", "اجمالي"];
const STATED_TOTAL = new RegExp(
    "^(?:grand\\s+total|sub[\\s-]?total|total|sum|المجموع(?:\\s+الفرعي)?|المجموع الكلي|مجموع|" +
        "الإجمالي|الاجمالي|إجمالي|اجمالي)(?![\\p{L}\\p{M}\\p{N}_])",
    "iu",
);
const KEYWORDS = new Map([
    ...TOTAL_WORDS.map((w) => [w, "sum"]),
    ["ans", "prev"],
    ["prev", "prev"],
    ["السابق", "prev"],
    ["sqrt", "sqrt"],
    ["جذر", "sqrt"],
    ["of", "of"],
    ["من", "of"],
    ["x", "x"],
]);
const RESERVED = new Set([...KEYWORDS.keys(), "subtotal", "grand total"]);

const NAME_PATTERN = /^([\p{L}_][\p{L}\p{M}\p{N}_]*(?:[ \t]+[\p{L}_][\p{L}\p{M}\p{N}_]*){0,3})[ \t]*=(?!=)(.*)$/u;
const BULLET = /^[ \t]*(?:[-*•·‣◦▪–—]|\d{1,3}[.)](?=[ \t]+\D))[ \t]+/u;

// ---- lexing -------------------------------------------------------------------------------------

// Token kinds: num, op (+ - × / ^), pct, sup, lp, rp, sqrt, name, sum, prev, of, x, eq, word.
// `space` tells whether white space came right before the token.
function lex(s, names) {
    const tokens = [];
    let i = 0;
    let space = false;
    const push = (t) => {
        t.space = space;
        tokens.push(t);
        space = false;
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
            const dt = isDigit(prevCh) ? 0 : dateTimeLength(s, i);
            if (dt > 0) {
                push({ k: "word" });
                i += dt;
                continue;
            }
            const n = scanNumber(s, i);
            push(n.error ? { k: "num", error: n.error } : { k: "num", value: n.value, places: n.places });
            i = n.end;
            continue;
        }
        if (ch === "#" && isDigit(s[i + 1])) {
            // A reference number such as "#1234" is a word.
            let j = i + 1;
            while (j < s.length && WORD_CHAR.test(s[j])) j += 1;
            push({ k: "word" });
            i = j;
            continue;
        }
        if (LETTER.test(ch)) {
            const name = matchName(s, i, names);
            if (name) {
                push({ k: "name", name, line: names.get(name) });
                i += name.length;
                continue;
            }
            let j = i + 1;
            while (j < s.length && WORD_CHAR.test(s[j]) && !isDigit(s[j])) j += 1;
            const word = s.slice(i, j).toLowerCase();
            const key = KEYWORDS.get(word);
            push(key ? { k: key } : { k: "word" });
            i = j;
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
    return tokens;
}

// The longest defined name at s[i], matched without regard to case and ending at a word boundary.
function matchName(s, i, names) {
    if (!names.size) return null;
    for (const name of names.sorted) {
        const candidate = s.slice(i, i + name.length);
        if (candidate.toLowerCase() === name && !WORD_CHAR.test(s[i + name.length] ?? "")) return name;
    }
    return null;
}

// ---- from tokens to expressions -----------------------------------------------------------------

const STARTS = new Set(["num", "name", "sum", "prev", "lp", "sqrt"]);
const ENDS = new Set(["num", "name", "sum", "prev", "rp", "pct", "sup"]);

// Drops words and punctuation and decides what each sign means: an operator between two operands
// (words between them do not matter), a sign before a number, or a dash in a label ("Bread - 2.49").
function clean(tokens) {
    const out = [];
    let depth = 0;
    let wordBefore = false; // a word or stray mark came since the last kept token
    const last = () => out[out.length - 1];
    const endsOperand = () => out.length > 0 && ENDS.has(last().k);
    for (let i = 0; i < tokens.length; i++) {
        const t = tokens[i];
        const next = tokens[i + 1];
        switch (t.k) {
            case "word":
            case "eq":
                wordBefore = true;
                continue;
            case "x":
            case "of": {
                const ok =
                    t.k === "x"
                        ? endsOperand() && !wordBefore && next && STARTS.has(next.k)
                        : out.length > 0 && last().k === "pct";
                if (ok) out.push({ k: "op", op: "×", space: t.space });
                else wordBefore = true;
                continue;
            }
            case "op":
                if (endsOperand()) {
                    out.push(t);
                } else if (t.op === "+" || t.op === "-") {
                    const attached = next && !next.space && STARTS.has(next.k);
                    const afterOperator = out.length === 0 ? !wordBefore : last().k === "op" || last().k === "lp";
                    if (attached || afterOperator) out.push({ k: "sign", op: t.op, space: t.space });
                    else wordBefore = true;
                } else {
                    wordBefore = true;
                }
                continue;
            case "pct":
                if (endsOperand() && !wordBefore) out.push(t);
                else wordBefore = true;
                continue;
            case "sup":
                if (endsOperand() && !wordBefore && !t.space) out.push(t);
                else wordBefore = true;
                continue;
            case "rp":
                if (depth > 0) {
                    depth -= 1;
                    out.push(t);
                } else {
                    wordBefore = true;
                }
                continue;
            case "lp":
                depth += 1;
                break;
            default:
                break;
        }
        // An operand, "(" or "√": a number written straight against "(" or "√" multiplies it.
        if ((t.k === "lp" || t.k === "sqrt") && !t.space && endsOperand() && !wordBefore) {
            out.push({ k: "op", op: "×", implicit: true });
        }
        out.push(t);
        wordBefore = false;
    }
    return out;
}

// Splits where one operand follows another with no operator between ("Milk 2 3.19").
function segments(tokens) {
    const parts = [[]];
    let depth = 0;
    let prev = null;
    for (const t of tokens) {
        const starts = STARTS.has(t.k) || t.k === "sign";
        if (depth === 0 && starts && prev && ENDS.has(prev.k)) parts.push([]);
        if (t.k === "lp") depth += 1;
        if (t.k === "rp") depth -= 1;
        parts[parts.length - 1].push(t);
        prev = t;
    }
    return parts.filter((p) => p.length > 0);
}

// ---- evaluation ---------------------------------------------------------------------------------

// A value: an exact decimal, whether it is a percentage (20% holds 0.2 with pct set), and the most
// decimals its numbers were written with, so that amounts written 4.80 are shown 4.80.
function val(d, pct = false, dp = 0) {
    return { d, pct, dp };
}

class SyntaxFault extends Error {}

// Recursive descent over one segment. `ctx` resolves names, the previous answer and the sum, and
// collects what the segment used.
function parseSegment(tokens, ctx) {
    // "(12)" on its own is an accountant's negative twelve.
    if (
        tokens.length === 3 &&
        tokens[0].k === "lp" &&
        tokens[1].k === "num" &&
        tokens[2].k === "rp" &&
        !tokens[1].error
    ) {
        return val(tokens[1].value.neg(), false, tokens[1].places);
    }
    let i = 0;
    // Operators left dangling at the end ("1200 / month", "5 +" while typing) are dropped.
    let end = tokens.length;
    while (end > 0 && (tokens[end - 1].k === "op" || tokens[end - 1].k === "sign")) end -= 1;
    const peek = () => (i < end ? tokens[i] : null);

    function additive() {
        let left = multiplicative();
        for (let t = peek(); t && t.k === "op" && (t.op === "+" || t.op === "-"); t = peek()) {
            i += 1;
            const right = multiplicative();
            if (right.pct && !left.pct) {
                // 150 + 20% is 150 and 20% of it.
                const share = left.d.mul(right.d);
                left = val(t.op === "+" ? left.d.add(share) : left.d.sub(share), false, left.dp);
            } else {
                const d = t.op === "+" ? left.d.add(right.d) : left.d.sub(right.d);
                left = val(d, left.pct && right.pct, Math.max(left.dp, right.dp));
            }
        }
        return left;
    }

    function multiplicative() {
        let left = unary();
        for (let t = peek(); t && t.k === "op" && (t.op === "×" || t.op === "/"); t = peek()) {
            i += 1;
            const right = unary();
            const d = t.op === "×" ? left.d.mul(right.d) : left.d.div(right.d);
            left = val(d, false, Math.max(left.pct ? 0 : left.dp, right.pct ? 0 : right.dp));
        }
        return left;
    }

    function unary() {
        const t = peek();
        if (t && t.k === "sign") {
            i += 1;
            const v = unary();
            return t.op === "-" ? val(v.d.neg(), v.pct, v.dp) : v;
        }
        return power();
    }

    function power() {
        const base = postfix();
        const t = peek();
        if (t && t.k === "op" && t.op === "^") {
            i += 1;
            const exponent = unary();
            return val(raise(base.d, exponent.d), false, base.dp);
        }
        return base;
    }

    function postfix() {
        let v = primary();
        for (let t = peek(); t && (t.k === "pct" || t.k === "sup"); t = peek()) {
            i += 1;
            v = t.k === "pct" ? val(v.d.div(HUNDRED), true, v.dp) : val(raise(v.d, t.value), false, v.dp);
        }
        return v;
    }

    function primary() {
        const t = peek();
        if (!t) throw new SyntaxFault();
        i += 1;
        switch (t.k) {
            case "num":
                if (t.error) throw new CalcError(t.error);
                return val(t.value, false, t.places);
            case "name":
                return ctx.name(t.line);
            case "prev":
                return ctx.prev();
            case "sum":
                return ctx.sum();
            case "sqrt": {
                const next = peek();
                const v = next && next.k === "sign" ? unary() : postfix();
                return val(v.d.sqrt(), false, v.dp);
            }
            case "lp": {
                const v = additive();
                const close = peek();
                if (close && close.k === "rp") i += 1;
                else if (close) throw new SyntaxFault();
                return v;
            }
            default:
                throw new SyntaxFault();
        }
    }

    const v = additive();
    if (i < end) throw new SyntaxFault();
    return v;
}

// Whole exponents stay exact; others go through floating point and keep 12 places, like the
// application's real powers.
function raise(base, exponent) {
    if (exponent.isInteger()) {
        if (exponent.abs().cmp(Decimal.fromInt(100000)) > 0 && base.abs().cmp(ONE) !== 0) {
            if (base.isZero()) return exponent.isNegative() ? base.powInt(-1) : base;
            const grows = base.abs().cmp(ONE) > 0 !== exponent.isNegative();
            if (grows) throw new CalcError("tooLarge");
            return ZERO;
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
    return Decimal.fromNumber(r).roundTo(12);
}

// ---- lines and the sheet ------------------------------------------------------------------------

// Cuts the comment: "#" or "//" and the rest of the line. A "#" before a digit is a reference
// ("Order #1234", "Table #4"), not a comment.
function stripComment(s) {
    const hash = s.search(/#(?![0-9\p{Nd}])/u);
    const slashes = s.indexOf("//");
    const cut = [hash, slashes].filter((x) => x >= 0);
    return cut.length ? s.slice(0, Math.min(...cut)) : s;
}

function isBlank(s) {
    return /^[\s\u200B\u200E\u200F\uFEFF]*$/u.test(s);
}

// Evaluates the whole sheet. Returns one entry per line and the sheet's figures.
//
// Each line entry: kind ("blank", "comment", "text", "value", "error"), value (Decimal) and pct for
// a value, error (a code) for an error, numbers (how many separate numbers the line held when the
// last one was taken), total (the line is a sum or a stated total), name (a name it defines),
// mismatch (a stated total that differs from the lines it closes: their sum), open (the answer
// still counts towards the sheet's answer), used (a later line took the answer by name or as the
// previous answer).
export function evaluateSheet(text) {
    const rows = String(text ?? "").split(/\r\n|\r|\n|\u2028|\u2029/);
    const lines = [];
    const names = new Map(); // lower-case name -> index of its line
    names.sorted = [];
    let section = 0; // index of the first line of the current section

    const openAbove = (upto) => {
        const found = [];
        for (let k = section; k < upto; k++) if (lines[k].open) found.push(k);
        return found;
    };

    for (let index = 0; index < rows.length; index++) {
        const raw = rows[index];
        const entry = { kind: "text", numbers: 0, total: false, open: false };
        lines.push(entry);
        if (isBlank(raw)) {
            entry.kind = "blank";
            section = index + 1;
            continue;
        }
        const uncommented = stripComment(raw.replace(BULLET, ""));
        if (isBlank(uncommented)) {
            entry.kind = "comment";
            continue;
        }
        let body = normalise(uncommented);

        const used = new Set(); // lines whose answers this line takes
        let usesSum = false;
        const ctx = {
            name(k) {
                const line = lines[k];
                used.add(k);
                if (line.kind === "error") throw new CalcError(line.error);
                if (line.kind !== "value") throw new SyntaxFault();
                return val(line.value, line.pct, line.dp);
            },
            prev() {
                for (let k = index - 1; k >= 0; k--) {
                    const line = lines[k];
                    if (line.kind === "value") {
                        used.add(k);
                        return val(line.value, line.pct, line.dp);
                    }
                }
                throw new SyntaxFault();
            },
            sum() {
                usesSum = true;
                let d = ZERO;
                let dp = 0;
                for (const k of openAbove(index)) {
                    d = d.add(lines[k].value);
                    dp = Math.max(dp, lines[k].dp);
                }
                return val(d, false, dp);
            },
        };

        // "name = …" defines a name from here on, even when its value fails, so that lines using
        // it show the failure rather than quietly reading the name as a word.
        let defines = null;
        const assignment = NAME_PATTERN.exec(body.trim());
        if (assignment) {
            const name = assignment[1].toLowerCase().replace(/[ \t]+/g, " ");
            if (!RESERVED.has(name) && !STATED_TOTAL.test(name)) {
                defines = name;
                body = assignment[2];
            }
        }

        // A line opening with a total word: alone it is "sum"; followed by an operator it is an
        // expression on the sum; followed by an amount it states a total.
        let stated = false;
        const totalWord = defines ? null : STATED_TOTAL.exec(body.trim());
        if (totalWord) {
            const rest = normalise(body.trim().slice(totalWord[0].length));
            const operands = clean(lex(rest, names)).some((t) => STARTS.has(t.k));
            if (!operands) body = "sum";
            else if (/^[\s:=]*(?:[×/^%]|[-+](?=\s))/u.test(rest)) body = "sum " + rest;
            else {
                body = rest;
                stated = true;
            }
        } else {
            // "12 + 30 = 42": after a calculation, what follows "=" is the writer's own answer.
            // "2 @ 3.50 = 7.00" holds no calculation before "=", so its last number counts.
            const eq = body.indexOf("=");
            if (eq > 0 && segments(clean(lex(body.slice(0, eq), names))).length === 1) body = body.slice(0, eq);
        }

        const parts = segments(clean(lex(body, names)));
        if (defines) {
            names.set(defines, index);
            names.sorted = [...names.keys()].sort((a, b) => b.length - a.length);
            entry.name = defines;
        }
        if (parts.length === 0) continue;
        entry.numbers = parts.length;
        try {
            const v = parseSegment(parts[parts.length - 1], ctx);
            entry.kind = "value";
            entry.value = v.d;
            entry.pct = v.pct;
            entry.dp = v.dp;
        } catch (e) {
            if (e instanceof CalcError) {
                entry.kind = "error";
                entry.error = e.code;
            } else if (!(e instanceof SyntaxFault)) {
                throw e;
            }
            continue;
        }

        for (const k of used) {
            lines[k].open = false;
            lines[k].used = true;
        }
        if (usesSum || stated) {
            entry.total = true;
            const closed = openAbove(index);
            if (stated && closed.length > 0) {
                let d = ZERO;
                for (const k of closed) d = d.add(lines[k].value);
                if (!entry.pct && d.cmp(entry.value) !== 0) entry.mismatch = d;
            }
            if (stated || usesSum) for (const k of closed) lines[k].open = false;
        }
        entry.open = !entry.pct;
    }

    return summarise(lines);
}

// The sheet's answer is the sum of the open lines. Count, average, minimum and maximum are over
// the items: amounts that are neither totals nor taken up by a later line through a name or the
// previous answer. On a receipt whose totals are right, the items add up to the answer.
function summarise(lines) {
    const open = lines.filter((l) => l.open);
    const items = lines.filter((l) => l.kind === "value" && !l.pct && !l.total && !l.used);
    let total = ZERO;
    let dp = 0;
    for (const l of open) {
        total = total.add(l.value);
        dp = Math.max(dp, l.dp);
    }
    let sum = ZERO;
    let min = null;
    let max = null;
    for (const l of items) {
        sum = sum.add(l.value);
        dp = Math.max(dp, l.dp);
        if (!min || l.value.cmp(min) < 0) min = l.value;
        if (!max || l.value.cmp(max) > 0) max = l.value;
    }
    const count = items.length;
    let answer = null;
    if (open.length > 0) answer = { value: total, pct: false, dp };
    else {
        const last = [...lines].reverse().find((l) => l.kind === "value");
        if (last) answer = { value: last.value, pct: last.pct, dp: last.dp };
    }
    const firstError = lines.findIndex((l) => l.kind === "error");
    return {
        lines,
        count,
        total,
        average: count ? sum.div(Decimal.fromInt(count)) : null,
        min,
        max,
        answer,
        dp,
        firstError: firstError >= 0 ? { line: firstError, code: lines[firstError].error } : null,
    };
}

// The display text of a value: "," grouping, "." decimals, at most `places` places and at least
// `least` of them (within `places`); percentages keep their "%".
export function formatValue(value, pct, places, least = 0) {
    return pct ? value.mul(HUNDRED).format(places, true, least) + "%" : value.format(places, true, least);
}
