// The values a line can work out to, and their arithmetic. A value is one of
//   { t: "num", d }                 a plain number
//   { t: "pct", d }                 a percentage (20% holds 0.2)
//   { t: "unit", d, unit }          an amount of one of the converter's units
//   { t: "money", d, cur }          an amount of one currency (cur: code, sign, sign written after)
//   { t: "date", day }              a calendar date (days since 1970-01-01)
//   { t: "span", months, days }     a calendar span; weeks are days, years are months
// Whatever has no sound answer throws a CalcError whose code the page turns into a short reason.

import { CalcError, Decimal, HUNDRED, ONE } from "./decimal.js";
import { convertUnit } from "./units.js";
import { addMonths, FIRST_DAY, LAST_DAY } from "./dates.js";

export const num = (d) => ({ t: "num", d });
export const pct = (d) => ({ t: "pct", d });

// Spans and dates stay within the calendar's years 1 to 9999.
const SPAN_LIMIT = 4_000_000;

function fault(code, ...args) {
    const e = new CalcError(code);
    e.args = args;
    return e;
}

// What a number with a span word means: "2 weeks" is 14 days, "1 year" 12 months.
export function spanOf(d, word) {
    if (!d.isInteger()) throw fault("wholeSpans");
    const n = Number(d.toPlain());
    const scaled = word === "week" ? n * 7 : word === "year" ? n * 12 : n;
    if (!Number.isSafeInteger(scaled) || Math.abs(scaled) > SPAN_LIMIT) throw fault("dateRange");
    return word === "month" || word === "year" ? { t: "span", months: scaled, days: 0 } : { t: "span", months: 0, days: scaled };
}

function checkedDay(day) {
    if (day === null || day < FIRST_DAY || day > LAST_DAY) throw fault("dateRange");
    return day;
}

function moveDate(day, span, sign) {
    let moved = span.months ? addMonths(day, sign * span.months) : day;
    if (moved === null) throw fault("dateRange");
    moved += sign * span.days;
    return { t: "date", day: checkedDay(moved) };
}

function spanValue(months, days) {
    if (Math.abs(months) > SPAN_LIMIT || Math.abs(days) > SPAN_LIMIT) throw fault("dateRange");
    return { t: "span", months, days };
}

// What a value is called in a reason: its unit symbol, currency code, or the word for its sort.
const SORTS = { num: "a number", pct: "a percentage", date: "a date", span: "a span of time" };
export function label(v) {
    if (v.t === "unit") return v.unit.symbol;
    if (v.t === "money") return v.cur.code;
    return SORTS[v.t];
}

function same(a, b) {
    return a.t === b.t && (a.t !== "unit" || a.unit.kind === b.unit.kind) && (a.t !== "money" || a.cur.code === b.cur.code);
}

// b expressed in a's unit; the temperature scales only add within one scale, since 20 °C + 5 °F
// reads both as temperatures, not as a temperature and a difference.
function inUnitOf(a, b) {
    if (a.unit === b.unit) return b.d;
    if (a.unit.kind === "temperature") throw fault("tempScales");
    return convertUnit(b.d, b.unit, a.unit);
}

function withD(v, d) {
    return { ...v, d };
}

export function add(a, b, minus) {
    const sign = minus ? -1 : 1;
    const combine = (x, y) => (minus ? x.sub(y) : x.add(y));
    if (a.t === "date" || b.t === "date") {
        if (a.t === "date" && b.t === "span") return moveDate(a.day, b, sign);
        if (a.t === "span" && b.t === "date" && !minus) return moveDate(b.day, a, 1);
        if (a.t === "date" && b.t === "date" && minus) return spanValue(0, a.day - b.day);
        if (b.t === "num" || a.t === "num") throw fault("dateNeedsUnit");
        throw fault("dateOp");
    }
    if (a.t === "span" || b.t === "span") {
        if (a.t === "span" && b.t === "span") return spanValue(a.months + sign * b.months, a.days + sign * b.days);
        if (b.t === "num" || a.t === "num") throw fault("dateNeedsUnit");
        throw fault("mix", label(a), label(b));
    }
    if (b.t === "pct") {
        // 150 + 20% is 150 and a fifth of it, whatever 150 is in.
        if (a.t === "pct") return pct(combine(a.d, b.d));
        return withD(a, combine(a.d, a.d.mul(b.d)));
    }
    if (a.t === "pct") throw fault("pctFirst");
    if (a.t === "num" && b.t === "num") return num(combine(a.d, b.d));
    if (same(a, b)) return a.t === "unit" ? withD(a, combine(a.d, inUnitOf(a, b))) : withD(a, combine(a.d, b.d));
    // An amount without a sign joins the currency beside it: "$3.50 + 1.20".
    if (a.t === "money" && b.t === "num") return withD(a, combine(a.d, b.d));
    if (a.t === "num" && b.t === "money") return withD(b, combine(a.d, b.d));
    if (a.t === "money" && b.t === "money") throw fault("currencies", a.cur.code, b.cur.code);
    if ((a.t === "unit" && b.t === "num") || (a.t === "num" && b.t === "unit")) throw fault("unitMissing");
    throw fault("mix", label(a), label(b));
}

export function multiply(a, b) {
    if (a.t === "date" || b.t === "date") throw fault("dateOp");
    if (a.t === "pct" && b.t === "pct") return pct(a.d.mul(b.d));
    const factor = (v) => v.t === "pct" || v.t === "num";
    if (factor(a) && factor(b)) return num(a.d.mul(b.d));
    // A percentage or a plain number scales whatever the other side is.
    if (factor(a)) return scale(b, a.d);
    if (b.t === "pct" || b.t === "num") return scale(a, b.d);
    if (a.t === "unit" && b.t === "unit") throw fault("unitProduct");
    throw fault("mix", label(a), label(b));
}

function scale(v, factor) {
    if (v.t === "span") {
        const months = Decimal.fromInt(v.months).mul(factor);
        const days = Decimal.fromInt(v.days).mul(factor);
        if (!months.isInteger() || !days.isInteger()) throw fault("wholeSpans");
        return spanValue(Number(months.toPlain()), Number(days.toPlain()));
    }
    return withD(v, v.d.mul(factor));
}

export function divide(a, b) {
    if (a.t === "date" || b.t === "date") throw fault("dateOp");
    if (b.t === "num" || b.t === "pct") {
        // 30 ÷ 20% is the whole that 30 is a fifth of; a percentage halved stays a percentage.
        if (a.t === "span") return scale(a, ONE.div(b.d));
        return withD(a, a.d.div(b.d));
    }
    if (a.t === "num" || a.t === "pct") throw fault("mix", label(a), label(b));
    if (same(a, b)) {
        if (a.t === "unit") return num(a.d.div(inUnitOf(a, b)));
        if (a.t === "money") return num(a.d.div(b.d));
    }
    if (a.t === "money" && b.t === "money") throw fault("currencies", a.cur.code, b.cur.code);
    if (a.t === "span" && b.t === "span" && !a.months && !b.months) return num(Decimal.fromInt(a.days).div(Decimal.fromInt(b.days)));
    throw fault("mix", label(a), label(b));
}

export function negate(v) {
    if (v.t === "date") throw fault("dateOp");
    if (v.t === "span") return spanValue(-v.months, -v.days);
    return withD(v, v.d.neg());
}

export function percentOf(v) {
    if (v.t !== "num") throw fault(v.t === "pct" ? "notUnderstood" : "mix", label(v), "%");
    return pct(v.d.div(HUNDRED));
}

// "15% off 80" is 80 less 15 % of it; "15% on 80" is 80 and 15 % more.
export function offOn(rate, amount, off) {
    if (rate.t !== "pct") throw fault("offOn");
    if (amount.t === "pct" || amount.t === "date") throw fault("offOn");
    if (amount.t === "span") throw fault("dateOp");
    const share = amount.d.mul(rate.d);
    return withD(amount, off ? amount.d.sub(share) : amount.d.add(share));
}

// Only plain numbers take powers and roots.
export function plain(v) {
    if (v.t === "num") return v.d;
    if (v.t === "pct") return v.d;
    throw fault(v.t === "date" || v.t === "span" ? "dateOp" : "unitProduct");
}

// "3 ft in cm", "20 °C in °F"; a currency is converted only on the Converter page, which has rates.
export function convert(v, target) {
    if (target.cur || v.t === "money") {
        if (v.t === "money" || v.t === "num") throw fault("currencyConversion");
        throw fault("mix", label(v), target.cur ? target.cur.code : target.unit?.symbol ?? "");
    }
    if (target.span) {
        if (v.t === "span" && target.span === "day" && !v.months) return v;
        throw fault("dateOp");
    }
    if (v.t === "num") throw fault("noUnit");
    if (v.t !== "unit") throw fault("mix", label(v), target.unit.symbol);
    if (v.unit.kind !== target.unit.kind) throw fault("mix", v.unit.symbol, target.unit.symbol);
    return { t: "unit", d: convertUnit(v.d, v.unit, target.unit), unit: target.unit };
}
