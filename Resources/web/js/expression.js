// The expression reader: works out one part of a line, as the words module left it, to a value.

import { CalcError, Decimal, ZERO, ONE } from "./decimal.js";
import { dayNumber, civil } from "./dates.js";
import * as V from "./values.js";

// A line that is simply not an expression: it is shown as text, or marked when it holds numbers.
export class SyntaxFault extends Error {}

const MULTIPLYING = new Set(["×", "/", "off", "on", "mod", "ratio"]);
// Brackets, roots, signs and powers nest at most this deep: far beyond what anyone writes, and far
// within what the browser's stack holds.
const NESTING_LIMIT = 200;
const PI = Decimal.parse("3.14159265358979323846264338327950288");

// Recursive descent over one segment. `ctx` resolves names, the previous answer, the sum and today.
export function parseSegment(tokens, ctx) {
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
            let right = unary();
            // "8 h × $20/hour": what a rate is per belongs to the amount right before it.
            if (tokens[i]?.k === "op" && tokens[i].op === "/" && tokens[i + 1]?.k === "perTerm" && i + 1 < end) {
                i += 2;
                right = V.divide(right, { t: "per", unit: tokens[i - 1].unit, span: tokens[i - 1].span });
            }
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
            v = V.addSideBySide(v, single());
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
    if (t.unit) return t.compound ? { t: "unit", d: t.value, unit: t.unit, compound: true } : { t: "unit", d: t.value, unit: t.unit };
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
