// How the page writes a value. One rule for every number on the page (lines, the sheet's answer, the
// figures beside it and what is copied): exactly `places` decimals, "," between thousands, "." before
// the decimals. A value too small to show at those places is written with its first significant
// digits instead of as 0.

import { Decimal, HUNDRED, PRECISION } from "./decimal.js";
import { isoText } from "./dates.js";

const SUPERSCRIPT = { "-": "⁻", 0: "⁰", 1: "¹", 2: "²", 3: "³", 4: "⁴", 5: "⁵", 6: "⁶", 7: "⁷", 8: "⁸", 9: "⁹" };
const TINY_DIGITS = 3;
// Below this power of ten a small value is written as a × 10⁻ⁿ instead of after a row of zeros.
const PLAIN_LIMIT = -9;

export function formatNumber(d, places) {
    const adjusted = d.isZero() ? 0 : d.e + d.abs().c.toString().length - 1;
    // Past the digits a value holds, its whole digits written out would end in zeros that read as
    // exact (2^200 as "…602,500,000,…"): such a value is written with the digits it has, × 10ⁿ.
    if (adjusted >= PRECISION) return scientific(d, adjusted, PRECISION - 1);
    const rounded = d.roundTo(places);
    if (!rounded.isZero() || d.isZero()) return d.format(places, true, places);
    // Non-zero but under half of the last place: its leading digits, never a bare 0.
    if (adjusted >= PLAIN_LIMIT) return d.format(-adjusted + TINY_DIGITS - 1, true, 0);
    return scientific(d, adjusted, TINY_DIGITS - 1);
}

function scientific(d, adjusted, places) {
    const mantissa = d.mul(new Decimal(1n, -adjusted)).format(places, false, 0);
    const exponent = [...String(adjusted)].map((c) => SUPERSCRIPT[c]).join("");
    return `${mantissa} × 10${exponent}`;
}

// Signs that sit against the number; every other unit symbol stands one space apart ("5.30 km").
const CLOSE_UNITS = new Set(["°", "′", "″"]);

function spanText(v, t) {
    const parts = [];
    const count = (n, one, many) => t(Math.abs(n) === 1 ? one : many, Decimal.fromInt(n).format(0));
    if (v.months) {
        parts.push(v.months % 12 === 0 && !v.inMonths ? count(v.months / 12, "{0} year", "{0} years") : count(v.months, "{0} month", "{0} months"));
    }
    if (v.days || !v.months) parts.push(count(v.days, "{0} day", "{0} days"));
    return parts.join(", ");
}

const SIXTY = Decimal.fromInt(60);

// A length of time written as several amounts side by side: "5 h 21 min", "8 h 15 min".
function compoundText(v, places) {
    // Rounded as a whole first: a rounded 60 s is a minute more, never "60 s".
    let secs = v.d.mul(v.unit.factor).abs().roundTo(places);
    const negative = v.d.isNegative() && !secs.roundTo(places).isZero();
    const whole = (d) => BigInt(d.roundTo(0).cmp(d) > 0 ? d.roundTo(0).sub(Decimal.fromInt(1)).toPlain() : d.roundTo(0).toPlain());
    const h = whole(secs.div(Decimal.fromInt(3600)));
    secs = secs.sub(new Decimal(h * 3600n, 0));
    const m = whole(secs.div(SIXTY));
    secs = secs.sub(new Decimal(m * 60n, 0));
    const parts = [];
    if (h) parts.push(`${h} h`);
    if (m || (!h && secs.isZero())) parts.push(`${m} min`);
    if (!secs.isZero()) parts.push(`${secs.isInteger() ? secs.toPlain() : formatNumber(secs, places)} s`);
    return (negative ? "-" : "") + parts.join(" ");
}

// A time of day: "15:45", or "3:45 pm" when it was written with am or pm; a time past midnight
// says on which day.
function clockText(v, t) {
    const day = 86400n;
    let secs = BigInt(v.d.roundTo(0).toPlain());
    let days = secs / day;
    secs -= days * day;
    if (secs < 0n) {
        secs += day;
        days -= 1n;
    }
    const h = Number(secs / 3600n);
    const m = String(Number((secs % 3600n) / 60n)).padStart(2, "0");
    const rest = secs % 60n ? ":" + String(Number(secs % 60n)).padStart(2, "0") : "";
    const text = v.h12 ? `${h % 12 === 0 ? 12 : h % 12}:${m}${rest} ${t(h < 12 ? "am" : "pm")}` : `${String(h).padStart(2, "0")}:${m}${rest}`;
    if (days === 0n) return text;
    if (days === 1n) return t("{0}, next day", text);
    if (days === -1n) return t("{0}, the day before", text);
    return days > 0n ? t("{0}, {1} days later", text, String(days)) : t("{0}, {1} days earlier", text, String(-days));
}

// The display text of a value (values.js); `t` translates the words of spans.
export function formatValue(v, places, t = (key, ...args) => key.replace(/\{(\d)\}/g, (_, n) => args[n])) {
    switch (v.t) {
        case "clock":
            return clockText(v, t);
        case "rate":
            return `${formatValue(v.v, places, t)}/${v.per.unit ? v.per.unit.symbol : t(v.per.span)}`;
        case "pct":
            return formatNumber(v.d.mul(HUNDRED), places) + "%";
        case "unit": {
            if (v.compound && v.unit.kind === "time") return compoundText(v, places);
            const n = formatNumber(v.d, places);
            return CLOSE_UNITS.has(v.unit.symbol) ? n + v.unit.symbol : `${n} ${v.unit.symbol}`;
        }
        case "money": {
            const n = formatNumber(v.d, places);
            const { sign, after } = v.cur;
            if (after) return `${n} ${sign}`;
            const negative = n.startsWith("-");
            const body = negative ? n.slice(1) : n;
            const text = /^[A-Z]{3}$/.test(sign) ? `${sign} ${body}` : sign + body;
            return negative ? "-" + text : text;
        }
        case "date":
            return isoText(v.day);
        case "span":
            return spanText(v, t);
        default:
            return formatNumber(v.d, places);
    }
}
