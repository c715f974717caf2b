// The values a line can work out to, and their arithmetic. A value is one of
//   { t: "num", d }                 a plain number
//   { t: "pct", d }                 a percentage (20% holds 0.2)
//   { t: "unit", d, unit }          an amount of one of the converter's units
//   { t: "money", d, cur }          an amount of one currency (cur: code, sign, sign written after)
//   { t: "date", day }              a calendar date (days since 1970-01-01)
//   { t: "span", months, days }     a calendar span; weeks are days, years are months
//   { t: "clock", d, h12 }          a time of day: seconds after midnight (more than a day's worth
//                                   or fewer than none when it moved past midnight); h12 when it was
//                                   written with am or pm
//   { t: "rate", v, per }           an amount per unit or calendar span ("$30/hour", "1200/month"):
//                                   v is a number, money or unit value; per a unit or { span }
//   { t: "per", unit | span }       the unit after "/" or "per", before it makes a rate
// A unit value of the clock's spans (kind "time") may be marked `compound` when it was written as
// several amounts side by side ("5 h 21 min"), and is then shown that way.
// Whatever has no sound answer throws a CalcError whose code the page turns into a short reason.

import { CalcError, Decimal, ExactSum, HUNDRED, ONE, ZERO } from "./decimal.js";
import { convertUnit, unitById } from "./units.js";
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
    // "1.5 days" is a length of time, not a calendar step.
    if (!d.isInteger() && (word === "day" || word === "week")) return { t: "unit", d, unit: unitById(word) };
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
const SORTS = { num: "a number", pct: "a percentage", date: "a date", span: "a span of time", clock: "a time of day", rate: "a rate", per: "a rate" };
export function label(v) {
    if (v.t === "unit") return v.unit.symbol;
    if (v.t === "money") return v.cur.code;
    return SORTS[v.t];
}

const isTime = (v) => v.t === "unit" && v.unit.kind === "time";
const SIXTY = Decimal.fromInt(60);
const DAY_SECONDS = Decimal.fromInt(86400);

// A calendar span of whole days (no months) as a length of time, for adding to hours and minutes.
function daysAsTime(v) {
    if (v.months) throw fault("mix", label(v), "h");
    return { t: "unit", d: Decimal.fromInt(v.days), unit: unitById("day") };
}

// A length of time as whole days, for moving a date; a part of a day is marked.
function timeAsDays(v) {
    const days = convertUnit(v.d, v.unit, unitById("day"));
    if (!days.isInteger()) throw fault("wholeSpans");
    if (days.abs().cmp(Decimal.fromInt(SPAN_LIMIT)) > 0) throw fault("dateRange");
    return { t: "span", months: 0, days: Number(days.toPlain()) };
}

function seconds(v) {
    return convertUnit(v.d, v.unit, unitById("s"));
}

function clockValue(d, h12) {
    if (d.abs().cmp(Decimal.fromInt(SPAN_LIMIT).mul(DAY_SECONDS)) > 0) throw fault("dateRange");
    return { t: "clock", d, h12 };
}

// A number of seconds as a length of time shown in hours and minutes, kept exactly: in minutes when
// it is a whole number of them, else in seconds.
function exactTime(secs) {
    const minutes = secs.div(SIXTY);
    return minutes.isInteger() ? { t: "unit", d: minutes, unit: unitById("min"), compound: true } : { t: "unit", d: secs, unit: unitById("s"), compound: true };
}

// Clock times move by lengths of time and whole days; one from another is the time between them.
function addClock(a, b, minus) {
    if (a.t === "clock" && b.t === "clock") {
        if (!minus) throw fault("dateOp");
        // "12:15 - 13:00" is as often written for the time from one to the other as for the
        // time back from the second to the first: neither is given.
        if (a.d.cmp(b.d) < 0) throw fault("clockOrder");
        return exactTime(a.d.sub(b.d));
    }
    const [clock, other] = a.t === "clock" ? [a, b] : [b, a];
    if (a.t !== "clock" && minus) throw fault("dateOp");
    let by;
    if (isTime(other)) by = seconds(other);
    else if (other.t === "span" && !other.months) by = Decimal.fromInt(other.days).mul(DAY_SECONDS);
    else if (other.t === "num") throw fault("dateNeedsUnit");
    else throw fault("dateOp");
    return clockValue(minus ? clock.d.sub(by) : clock.d.add(by), clock.h12);
}

// The speed units a distance per time makes, by the unit of distance and of time.
const SPEEDS = new Map([["km h", "km_h"], ["mi h", "mph"], ["m s", "m_s"], ["ft s", "ft_s"], ["nmi h", "kn"]]);
function speedOf(length, time) {
    const id = SPEEDS.get(length.id + " " + time.id);
    return id ? unitById(id) : null;
}
const DISTANCES = new Map([...SPEEDS].map(([k, id]) => [id, k.split(" ")]));

// What a rate is per, as a unit (a calendar span of days or weeks is one too).
function perUnit(per) {
    if (per.unit) return per.unit;
    if (per.span === "day" || per.span === "week") return unitById(per.span);
    return null;
}

// How many of a rate's `per` an amount holds: 8 h for "per hour", 3 months for "per month".
function countOf(per, v) {
    const unit = perUnit(per);
    if (unit) {
        if (v.t === "span") v = daysAsTime(v);
        if (v.t === "unit" && v.unit.kind === unit.kind && unit.kind !== "temperature") return convertUnit(v.d, v.unit, unit);
        return null;
    }
    if (v.t === "span" && !v.days) return Decimal.fromInt(v.months).div(Decimal.fromInt(per.span === "year" ? 12 : 1));
    return null;
}

function perName(per) {
    return per.unit ? per.unit.symbol : per.span;
}

function sameRate(a, b) {
    if (perName(a.per) !== perName(b.per)) return false;
    return same(a.v, b.v);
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
    if (a.t === "per" || b.t === "per") throw fault("notUnderstood");
    if (a.t === "clock" || b.t === "clock") return addClock(a, b, minus);
    if (a.t === "rate" || b.t === "rate") {
        if (a.t === "rate" && b.t === "rate" && sameRate(a, b)) return { ...a, v: add(a.v, b.v, minus) };
        if (a.t === "rate" && b.t === "pct") return { ...a, v: add(a.v, b, minus) };
        throw fault("mix", rateLabel(a), rateLabel(b));
    }
    // A date moves by whole days of hours ("+ 48 h"); days join hours as a length of time.
    if (a.t === "date" && isTime(b)) return add(a, timeAsDays(b), minus);
    if (isTime(a) && b.t === "date" && !minus) return add(timeAsDays(a), b, false);
    if (isTime(a) && b.t === "span") return add(a, daysAsTime(b), minus);
    if (a.t === "span" && isTime(b)) return add(daysAsTime(a), b, minus);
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

// Amounts written side by side as one ("5 ft 3 in", "1 h 50 min"): added up; lengths of time are
// added in the smaller of their units, so that "1 h 50 min" is 110 min exactly and not a fraction
// of an hour, and are shown as written, in hours and minutes.
export function addSideBySide(a, b) {
    const asTime = (v) => (v.t === "span" && !v.months ? daysAsTime(v) : v);
    const x = asTime(a);
    const y = asTime(b);
    if (!(isTime(x) && isTime(y) && (isTime(a) || isTime(b)))) return add(a, b, false);
    const unit = y.unit.factor.cmp(x.unit.factor) < 0 ? y.unit : x.unit;
    const d = convertUnit(x.d, x.unit, unit).add(convertUnit(y.d, y.unit, unit));
    return { t: "unit", d, unit, compound: true };
}

// What `add(a, b)` takes its kind and fields from, when both are amounts it adds without converting
// or rounding anything but the decimal: numbers, money of one currency (a number joins it) and one
// unit. Null for any other pair.
function plainSumShape(a, b) {
    if (a.t === "num") return b.t === "num" ? a : b.t === "money" ? b : null;
    if (a.t === "money") return b.t === "num" || (b.t === "money" && b.cur.code === a.cur.code) ? a : null;
    if (a.t === "unit") return b.t === "unit" && b.unit === a.unit ? a : null;
    return null;
}

// Values added up in order: `value` is what `add(add(add(v1, v2), v3), …)` gives, and `add` throws
// where that would (the sum then stays as it was). A sheet's sums add thousands of lines on every
// keystroke, so a run of numbers, money or one unit is added as a whole number (ExactSum) and made
// a value once; past the point where that could round differently, the rest is added pair by pair.
export class Sum {
    constructor(first) {
        this.first = first;
        this.count = 1;
        this.shape = first; // what the sum's fields other than d come from
        this.exact = plainSumShape(first, first) ? new ExactSum(first.d) : null;
        this.paired = this.exact ? null : first; // the sum so far, once added pair by pair
        this.made = first;
    }

    add(v) {
        if (this.exact) {
            const shape = plainSumShape(this.shape, v);
            if (shape && this.exact.push(v.d)) {
                this.shape = shape;
                this.count += 1;
                this.made = null;
                return;
            }
            this.paired = this.value;
            this.exact = null;
        }
        this.paired = add(this.paired, v, false);
        this.made = null;
    }

    get value() {
        if (this.made) return this.made;
        if (!this.exact) this.made = this.paired;
        else if (this.count === 1) this.made = this.first;
        else this.made = this.shape.t === "num" ? num(this.exact.value) : withD(this.shape, this.exact.value);
        return this.made;
    }

    // The sum so far, to go on from apart from this one: what it holds besides its running whole
    // number are values, which nothing changes.
    copy() {
        const copy = Object.assign(Object.create(Sum.prototype), this);
        if (this.exact) copy.exact = this.exact.copy();
        return copy;
    }

    // This sum with the values `out` taken out and `put` added, as adding up the new run one value
    // after the other would make it; null where that is not sure, or where it would differ in more
    // than the decimal. The caller sees to the rest: each of `out` was added before, and neither
    // the first value nor the one the fields come from (`shape`) is among them, nor would one of
    // `put` come before those in the run.
    exchanged(out, put) {
        if (!this.exact) return null;
        const copy = this.copy();
        for (const v of out) if (!copy.exact.pull(v.d)) return null;
        for (const v of put) if (plainSumShape(copy.shape, v) !== copy.shape || !copy.exact.push(v.d)) return null;
        if (!copy.exact.sure(this.first.d.e)) return null;
        copy.count += put.length - out.length;
        copy.made = null;
        return copy;
    }

    // `add({ ...sum, d: 0 }, v)`: v in the sum's unit, as the next item to join it.
    like(v) {
        if (this.exact) {
            const shape = plainSumShape(this.shape, v);
            if (shape) return shape.t === "num" ? v : withD(shape, v.d);
        }
        return add({ ...this.value, d: ZERO }, v, false);
    }
}

function rateLabel(v) {
    return v.t === "rate" ? `${label(v.v)}/${perName(v.per)}` : label(v);
}

export function multiply(a, b) {
    if (a.t === "per" || b.t === "per") throw fault("notUnderstood");
    if (a.t === "date" || b.t === "date" || a.t === "clock" || b.t === "clock") throw fault("dateOp");
    if (a.t === "rate" || b.t === "rate") {
        const [rate, other] = a.t === "rate" ? [a, b] : [b, a];
        // "15.49/month × 12": twelve of what the rate is per, so the amount for them; a percentage
        // ("× 110%") changes the rate itself.
        if (other.t === "num") return multiply(rate.v, other);
        if (other.t === "pct") return { ...rate, v: multiply(rate.v, other) };
        const count = other.t === "rate" ? null : countOf(rate.per, other);
        if (count === null) throw fault("mix", rateLabel(a), rateLabel(b));
        return multiply(rate.v, num(count));
    }
    // A speed for a time is a distance: 60 km/h × 2 h is 120 km.
    if (a.t === "unit" && b.t === "unit" && (isTime(a) || isTime(b))) {
        const [speed, time] = isTime(b) ? [a, b] : [b, a];
        const distance = DISTANCES.get(speed.unit.id);
        if (distance && isTime(time)) {
            const [length, per] = distance;
            return { t: "unit", d: speed.d.mul(convertUnit(time.d, time.unit, unitById(per))), unit: unitById(length) };
        }
    }
    if ((a.t === "span" && b.t === "unit" && b.unit.kind === "speed") || (b.t === "span" && a.t === "unit" && a.unit.kind === "speed")) {
        return a.t === "span" ? multiply(daysAsTime(a), b) : multiply(a, daysAsTime(b));
    }
    if (a.t === "pct" && b.t === "pct") return pct(a.d.mul(b.d));
    const factor = (v) => v.t === "pct" || v.t === "num";
    if (factor(a) && factor(b)) return num(a.d.mul(b.d));
    // A percentage or a plain number scales whatever the other side is. A span times more than a
    // hundred ("3 months × 2,500", "12 months × 200") is an amount for each month far more often
    // than a span of centuries: neither is given.
    const manyTimes = (span, n) => span.t === "span" && n.t === "num" && n.d.abs().cmp(HUNDRED) > 0;
    if (manyTimes(a, b) || manyTimes(b, a)) throw fault("mix", label(a.t === "span" ? a : b), label(a.t === "span" ? b : a));
    if (factor(a)) return scale(b, a.d);
    if (b.t === "pct" || b.t === "num") return scale(a, b.d);
    if (a.t === "unit" && b.t === "unit") return product(a, b);
    throw fault("mix", label(a), label(b));
}

// Lengths multiply into an area (4 m × 3.5 m is 14 m²) and a length and an area into a volume, in
// the unit of the first; other units do not multiply here.
const SQUARE = new Map(["m", "km", "cm", "mm", "ft", "in", "yd", "mi"].map((id) => [id, "sq_" + id]));
const CUBE = new Map(["m", "cm", "ft", "in"].map((id) => [id, "cu_" + id]));
function product(a, b) {
    const [length, other] = a.unit.kind === "length" ? [a, b] : [b, a];
    if (length.unit.kind === "length") {
        const base = length.unit.id;
        if (other.unit.kind === "length" && SQUARE.has(base) && unitById(SQUARE.get(base))) {
            return { t: "unit", d: length.d.mul(convertUnit(other.d, other.unit, length.unit)), unit: unitById(SQUARE.get(base)) };
        }
        const area = unitById(SQUARE.get(base) ?? "");
        if (other.unit.kind === "area" && area && CUBE.has(base) && unitById(CUBE.get(base))) {
            return { t: "unit", d: length.d.mul(convertUnit(other.d, other.unit, area)), unit: unitById(CUBE.get(base)) };
        }
    }
    throw fault("unitProduct");
}

function scale(v, factor) {
    if (v.t === "span") {
        const months = Decimal.fromInt(v.months).mul(factor);
        const days = Decimal.fromInt(v.days).mul(factor);
        // "1 week / 2" is three and a half days: a length of time, no calendar step.
        if (!v.months && !days.isInteger()) return { t: "unit", d: days, unit: unitById("day") };
        if (!months.isInteger() || !days.isInteger()) throw fault("wholeSpans");
        return spanValue(Number(months.toPlain()), Number(days.toPlain()));
    }
    return withD(v, v.d.mul(factor));
}

export function divide(a, b) {
    if (a.t === "date" || b.t === "date" || a.t === "clock" || b.t === "clock") throw fault("dateOp");
    if (a.t === "per") throw fault("notUnderstood");
    if (b.t === "per") {
        // "km / h" is a speed; "$30 / hour", "1200 / month", "$5 / kg" are rates.
        const unit = perUnit(b);
        if (a.t === "unit" && unit && unit.kind === "time") {
            const speed = speedOf(a.unit, unit);
            if (speed) return { t: "unit", d: a.d, unit: speed };
        }
        if (a.t === "num" || a.t === "money" || a.t === "unit") return { t: "rate", v: a, per: b.unit ? { unit: b.unit } : { span: b.span } };
        throw fault("mix", label(a), perName(b));
    }
    if (a.t === "rate") {
        if (b.t === "num" || b.t === "pct") return { ...a, v: divide(a.v, b) };
        throw fault("mix", rateLabel(a), rateLabel(b));
    }
    if (b.t === "rate") throw fault("mix", label(a), rateLabel(b));
    if (a.t === "span" && isTime(b)) return divide(daysAsTime(a), b);
    if (isTime(a) && b.t === "span") return divide(a, daysAsTime(b));
    if (isTime(b) && b.d.isZero()) throw fault("divZero");
    if (isTime(b) && a.t === "unit" && a.unit.kind !== "time") {
        // 120 km / 2 h is 60 km/h.
        const speed = speedOf(a.unit, b.unit);
        if (speed) return { t: "unit", d: a.d.div(b.d), unit: speed };
    }
    if (isTime(b) && (a.t === "money" || a.t === "num")) return { t: "rate", v: withD(a, a.d.div(b.d)), per: { unit: b.unit } };
    // 300 km / 50 km/h is 6 h.
    if (a.t === "unit" && b.t === "unit" && b.unit.kind === "speed" && a.unit.kind === "length") {
        const distance = DISTANCES.get(b.unit.id);
        if (distance) {
            if (b.d.isZero()) throw fault("divZero");
            const [length, per] = distance;
            return { t: "unit", d: convertUnit(a.d, a.unit, unitById(length)).div(b.d), unit: unitById(per) };
        }
    }
    // $12 / 3 kg is $4/kg: a price per one of the unit.
    if (a.t === "money" && b.t === "unit" && b.unit.kind !== "temperature") {
        if (b.d.isZero()) throw fault("divZero");
        return { t: "rate", v: withD(a, a.d.div(b.d)), per: { unit: b.unit } };
    }
    // $1,200 / 12 months is $100/month; a span of days is a rate per day.
    if ((a.t === "money" || a.t === "num") && b.t === "span" && (b.months === 0) !== (b.days === 0)) {
        const count = Decimal.fromInt(b.months || b.days);
        return { t: "rate", v: withD(a, a.d.div(count)), per: { span: b.months ? "month" : "day" } };
    }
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
    if (v.t === "date" || v.t === "clock" || v.t === "per") throw fault("dateOp");
    if (v.t === "rate") return { ...v, v: negate(v.v) };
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
    if (amount.t === "pct" || amount.t === "date" || amount.t === "rate" || amount.t === "per") throw fault("offOn");
    if (amount.t === "span" || amount.t === "clock") throw fault("dateOp");
    const share = amount.d.mul(rate.d);
    return withD(amount, off ? amount.d.sub(share) : amount.d.add(share));
}

// Only plain numbers take powers and roots.
export function plain(v) {
    if (v.t === "num") return v.d;
    if (v.t === "pct") return v.d;
    throw fault(v.t === "date" || v.t === "span" || v.t === "clock" ? "dateOp" : "unitProduct");
}

// "20 is what % of 80", "50 as a % of 200": one amount as a percentage of another of its kind.
export function ratio(a, b) {
    const q = divide(a, b);
    if (q.t !== "num") throw fault("mix", label(a), label(b));
    return pct(q.d);
}

// A span written before "ago" or "from now": the date that far from today.
export function fromToday(span, today, later) {
    if (isTime(span)) span = timeAsDays(span);
    if (span.t !== "span") throw fault("dateNeedsUnit");
    return moveDate(today, span, later ? 1 : -1);
}

// "5!": whole numbers up to a size whose digits still fit on a line.
export function factorial(v) {
    const d = plain(v);
    if (!d.isInteger() || d.isNegative()) throw fault("noRealResult");
    if (d.cmp(Decimal.fromInt(1000)) > 0) throw fault("tooLarge");
    let r = 1n;
    for (let k = 2n; k <= BigInt(d.toPlain()); k++) r *= k;
    return num(new Decimal(r, 0));
}

function floorOf(d) {
    if (d.e >= 0) return d;
    const whole = new Decimal(d.c / 10n ** BigInt(-d.e), 0);
    return d.isNegative() ? whole.sub(ONE) : whole;
}

// The functions written against "(". Rounding and absolute value keep the unit or currency; the
// others take plain numbers, the trigonometric ones an angle with its unit ("sin(30°)"), since a
// bare number could be meant in degrees or radians.
export function apply(fn, v) {
    if (fn === "abs" || fn === "round" || fn === "floor" || fn === "ceil") {
        if (!(v.t === "num" || v.t === "money" || v.t === "unit")) throw fault("notUnderstood");
        let d = v.d;
        if (fn === "abs") d = d.abs();
        else if (!d.isInteger()) {
            const floor = floorOf(d);
            const frac = d.sub(floor);
            const half = frac.cmp(Decimal.parse("0.5"));
            // Halves go away from zero, as people round by hand.
            const up = fn === "ceil" || (fn === "round" && (half > 0 || (half === 0 && !d.isNegative())));
            d = up ? floor.add(ONE) : floor;
        }
        return withD(v, d);
    }
    let x;
    if (fn === "sin" || fn === "cos" || fn === "tan") {
        if (v.t !== "unit" || v.unit.kind !== "angle") throw fault("angleUnit");
        x = convertUnit(v.d, v.unit, unitById("rad")).toNumber();
    } else {
        x = plain(v).toNumber();
    }
    let r;
    if (fn === "cbrt") r = Math.cbrt(x);
    else if (fn === "ln" || fn === "log") {
        if (x <= 0) throw fault(x === 0 ? "tooSmall" : "noRealResult");
        r = fn === "ln" ? Math.log(x) : Math.log10(x);
    } else if (fn === "sin") r = Math.sin(x);
    else if (fn === "cos") r = Math.cos(x);
    else if (fn === "tan") {
        if (Math.abs(Math.cos(x)) < 1e-12) throw fault("tooLarge");
        r = Math.tan(x);
    }
    if (!Number.isFinite(r)) throw fault("tooLarge");
    // Floating point leaves the last digits of sin(30°) or log(1000) off: 12 significant digits.
    const d = Decimal.parse(r.toPrecision(12));
    return num(d.isZero() ? ZERO : d);
}

// "3 ft in cm", "20 °C in °F"; a currency is converted only on the Converter page, which has rates.
export function convert(v, target) {
    if (v.t === "rate" || v.t === "clock" || v.t === "per") throw fault("notUnderstood");
    if (target.span && isTime(v)) {
        // "36 h in days": a whole number of days is a calendar span again.
        if (target.span !== "day" && target.span !== "week") throw fault("dateOp");
        const d = convertUnit(v.d, v.unit, unitById(target.span));
        if (target.span === "day" && d.isInteger()) return timeAsDays(v);
        return { t: "unit", d, unit: unitById(target.span) };
    }
    if (target.unit && target.unit.kind === "time" && v.t === "span") {
        return { t: "unit", d: convertUnit(daysAsTime(v).d, unitById("day"), target.unit), unit: target.unit };
    }
    if (target.span && v.t === "span" && !v.days && (target.span === "month" || target.span === "year")) {
        if (target.span === "month") return { ...v, inMonths: true };
        if (v.months % 12 === 0) return v;
        throw fault("wholeSpans");
    }
    if (target.span && v.t === "span" && target.span === "week" && !v.months) {
        return { t: "unit", d: Decimal.fromInt(v.days).div(Decimal.fromInt(7)), unit: unitById("week") };
    }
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
