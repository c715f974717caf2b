// How the page writes a value. One rule for every number on the page (lines, the sheet's answer, the
// figures beside it and what is copied): exactly `places` decimals, "," between thousands, "." before
// the decimals. A value too small to show at those places is written with its first significant
// digits instead of as 0.

import { Decimal, HUNDRED } from "./decimal.js";
import { isoText } from "./dates.js";

const SUPERSCRIPT = { "-": "⁻", 0: "⁰", 1: "¹", 2: "²", 3: "³", 4: "⁴", 5: "⁵", 6: "⁶", 7: "⁷", 8: "⁸", 9: "⁹" };
const TINY_DIGITS = 3;
// Below this power of ten a small value is written as a × 10⁻ⁿ instead of after a row of zeros.
const PLAIN_LIMIT = -9;

export function formatNumber(d, places) {
    const rounded = d.roundTo(places);
    if (!rounded.isZero() || d.isZero()) return d.format(places, true, places);
    // Non-zero but under half of the last place: its leading digits, never a bare 0.
    const adjusted = d.e + d.abs().c.toString().length - 1;
    if (adjusted >= PLAIN_LIMIT) return d.format(-adjusted + TINY_DIGITS - 1, true, 0);
    const mantissa = d.mul(new Decimal(1n, -adjusted)).format(TINY_DIGITS - 1, false, 0);
    const exponent = [...String(adjusted)].map((c) => SUPERSCRIPT[c]).join("");
    return `${mantissa} × 10${exponent}`;
}

// Signs that sit against the number; every other unit symbol stands one space apart ("5.30 km").
const CLOSE_UNITS = new Set(["°", "′", "″"]);

function spanText(v, t) {
    const parts = [];
    const count = (n, one, many) => t(Math.abs(n) === 1 ? one : many, Decimal.fromInt(n).format(0));
    if (v.months) {
        parts.push(v.months % 12 === 0 ? count(v.months / 12, "{0} year", "{0} years") : count(v.months, "{0} month", "{0} months"));
    }
    if (v.days || !v.months) parts.push(count(v.days, "{0} day", "{0} days"));
    return parts.join(", ");
}

// The display text of a value (values.js); `t` translates the words of spans.
export function formatValue(v, places, t = (key, ...args) => key.replace(/\{(\d)\}/g, (_, n) => args[n])) {
    switch (v.t) {
        case "pct":
            return formatNumber(v.d.mul(HUNDRED), places) + "%";
        case "unit": {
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
