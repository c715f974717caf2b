// Units, currencies and calendar spans as the sheet reads them after a number ("5 km", "250g",
// "$3.50", "100 ر.س", "30 days", "2 h"). The units are the converter's own (tables.js, generated from
// the core's definitions) and the clock's spans (seconds to weeks), which the converter does not list;
// the extra spellings below only point at them.

import { Decimal } from "./decimal.js";
import { UNITS, CURRENCY_CODES } from "./tables.js";

// Spans of the clock: they add, convert and divide as units of one kind. Days and weeks are also
// calendar spans (values.js); a time written in them is only a unit when it is no whole number of
// days ("1.5 days") or comes from a conversion ("36 h in days").
const TIME = [
    ["ms", "Millisecond", "ms", "0.001", "ملي ثانية"],
    ["s", "Second", "s", "1", "ثانية"],
    ["min", "Minute", "min", "60", "دقيقة"],
    ["h", "Hour", "h", "3600", "ساعة"],
    ["day", "Day", "days", "86400", "يوم"],
    ["week", "Week", "weeks", "604800", "أسبوع"],
];

// Other ways of writing the converter's units: plurals, American spellings, everyday abbreviations
// and their Arabic counterparts. Matched without regard to case.
const ALIASES = {
    km: ["kilometer", "kilometers", "kilometres", "كم", "كلم"],
    m: ["meter", "meters", "metres", "مترا", "أمتار", "م"],
    cm: ["centimeter", "centimeters", "centimetres", "سم"],
    mm: ["millimeter", "millimeters", "millimetres", "مم"],
    mi: ["miles", "أميال"],
    sq_km: ["km2", "sq km", "sqkm", "square km", "كم2", "كم²", "كم مربع"],
    sq_m: ["m2", "sq m", "sqm", "square m", "م2", "م²", "متر مربع", "أمتار مربعة", "متر2"],
    sq_cm: ["cm2", "sq cm", "سم2", "سم²"],
    sq_mm: ["mm2", "sq mm"],
    sq_mi: ["mi2", "sq mi", "sq miles", "square miles"],
    sq_yd: ["yd2", "sq yd", "sq yards", "square yards"],
    sq_ft: ["ft2", "sq ft", "sqft", "sq feet", "square feet"],
    sq_in: ["in2", "sq in", "sq inches", "square inches"],
    cu_m: ["m3", "cu m", "cubic meters", "cubic metres", "م3", "م³", "متر مكعب"],
    cu_ft: ["ft3", "cu ft", "cubic feet"],
    cu_in: ["in3", "cu in", "cubic inches"],
    yd: ["yards"],
    ft: ["feet", "foot", "أقدام"],
    in: ["inches"],
    nmi: ["nautical miles"],
    t: ["tonnes", "طن"],
    kg: ["kilograms", "kilogrammes", "kgs", "kilo", "kilos", "كغ", "كجم", "كلغ", "كيلو"],
    g: ["grams", "grammes", "غ", "غم", "جم", "جرام", "غرامات"],
    mg: ["milligrams"],
    lb: ["lbs", "pounds"],
    oz: ["ounces"],
    st: ["stones"],
    ct: ["carats"],
    l: ["l", "liter", "liters", "litres", "لترات"],
    ml: ["milliliter", "milliliters", "millilitres", "مل"],
    cu_cm: ["cc", "cm3", "cu cm"],
    us_gal: ["gallon", "gallons"],
    us_qt: ["quart", "quarts"],
    us_pt: ["pint", "pints"],
    us_floz: ["fluid ounce", "fluid ounces", "floz"],
    us_cup: ["cups"],
    tbsp: ["tablespoons"],
    tsp: ["teaspoons"],
    bbl: ["barrels"],
    celsius: ["°c", "℃", "°م", "degrees celsius"],
    fahrenheit: ["°f", "℉", "degrees fahrenheit"],
    kelvin: ["kelvins"],
    km_h: ["kph", "km/hr", "kmh", "كم/س"],
    kn: ["knots"],
    bit: ["bits"],
    B: ["bytes"],
    kB: ["kilobytes"],
    MB: ["megabytes"],
    GB: ["gigabytes"],
    TB: ["terabytes"],
    j: ["joules"],
    cal: ["calories"],
    kcal: ["kilocalories"],
    kwh: ["kwh"],
    pa: ["pascals"],
    deg: ["degrees", "deg"],
    rad: ["radians"],
    ms: ["millisecond", "milliseconds", "msec"],
    s: ["sec", "secs", "second", "seconds", "ثانية", "ثوان", "ثوانٍ", "ثواني", "ثانيه"],
    min: ["mins", "minute", "minutes", "دقيقة", "دقائق", "دقيقه", "دقايق"],
    h: ["hr", "hrs", "hour", "hours", "ساعة", "ساعات", "ساعه", "سا"],
};

// Symbols and names that are also everyday words or letters: they are read as a unit only when no
// word follows them ("5 in" is five inches, "12 in total" is not).
const SHY = new Set(["in", "t", "m", "g", "st", "ct", "pt", "kn", "bar", "cup", "turn", "rad", "grad", "cal", "K", "B", "J", "l", "L", "mi", "ha", "ac", "gal", "qt", "bit", "°", "deg", "م", "s", "h", "min", "sec", "second", "hr", "ms", "سا"]);

// ---- currencies ---------------------------------------------------------------------------------

// Signs written before or after an amount, each with the currency it stands for.
const SIGNS = [
    ["US$", "USD"], ["$", "USD"], ["€", "EUR"], ["£", "GBP"], ["¥", "JPY"], ["₹", "INR"], ["₩", "KRW"],
    ["₺", "TRY"], ["₽", "RUB"], ["₪", "ILS"], ["₱", "PHP"], ["₦", "NGN"], ["₫", "VND"], ["฿", "THB"],
    ["ر.س", "SAR"], ["ر.س.", "SAR"], ["ريال", "SAR"], ["د.إ", "AED"], ["درهم", "AED"], ["ج.م", "EGP"],
    ["د.ك", "KWD"], ["ر.ق", "QAR"], ["د.ب", "BHD"], ["ر.ع", "OMR"], ["د.أ", "JOD"], ["دينار", "JOD"],
    ["﷼", "SAR"],
];
const CODES = new Set(CURRENCY_CODES);
// Codes also read in small letters ("200 eur to usd"): the common ones that are no English word.
const ANY_CASE_CODES = `USD EUR GBP JPY CHF CAD AUD NZD CNY INR SAR AED EGP KWD QAR BHD OMR JOD RUB SEK NOK DKK PLN CZK
    HUF BRL MXN ZAR KRW SGD HKD THB IDR MYR PHP ILS NGN PKR BDT LKR VND UAH KZT DZD TND LBP IQD SYP YER SDG LYD
    BGN CLP`.split(/\s+/).filter((c) => CODES.has(c));
// Currencies written out as words after the amount.
const CURRENCY_WORDS = [
    ["dollar", "USD"], ["dollars", "USD"], ["euro", "EUR"], ["euros", "EUR"], ["yen", "JPY"], ["rupee", "INR"],
    ["rupees", "INR"], ["riyal", "SAR"], ["riyals", "SAR"], ["dirham", "AED"], ["dirhams", "AED"],
    ["دولار", "USD"], ["دولارات", "USD"], ["يورو", "EUR"], ["جنيه", "EGP"], ["ريالات", "SAR"], ["دراهم", "AED"],
];

// ---- calendar spans -----------------------------------------------------------------------------

const SPANS = new Map([
    ...["day", "days", "d", "يوم", "أيام", "ايام", "يوما", "يومًا"].map((w) => [w, "day"]),
    ...["week", "weeks", "wk", "wks", "أسبوع", "اسبوع", "أسابيع", "اسابيع", "أسبوعا", "أسبوعًا"].map((w) => [w, "week"]),
    ...["month", "months", "mo", "شهر", "أشهر", "اشهر", "شهور", "شهرا", "شهرًا"].map((w) => [w, "month"]),
    ...["year", "years", "yr", "yrs", "سنة", "سنوات", "سنين", "عام", "أعوام", "اعوام", "عاما", "عامًا"].map((w) => [w, "year"]),
]);

// ---- matching -----------------------------------------------------------------------------------

const WORD_CHAR = /[\p{L}\p{M}\p{N}_]/u;
const PHRASE_LIMIT = 24;

// Every way a unit, currency or span may be written, longest first, grouped by their first two
// characters (lower-cased; one-character ones by that one) so that a look-up tries only the few that
// can match; with the units by id. Made when the sheet first reads a unit or asks for one, not as the
// page starts: the page is ready sooner, and a sheet without units never makes them.
let made = null;
function tables() {
    made ??= makeTables();
    return made;
}

function makeTables() {
    const list = UNITS.map(([id, kind, name, symbol, factor, offset, arabic]) => ({
        id,
        kind,
        name,
        symbol,
        factor: Decimal.parse(factor),
        offset: Decimal.parse(offset),
        arabic,
    }));
    for (const [id, name, symbol, factor, arabic] of TIME) {
        list.push({ id, kind: "time", name, symbol, factor: Decimal.parse(factor), offset: Decimal.parse("0"), arabic, calendar: id === "day" || id === "week" });
    }
    const byId = new Map(list.map((u) => [u.id, u]));

    // Phrase -> unit, exact phrases first (symbols keep their case), then lower-case names.
    const exactForms = new Map();
    const foldedForms = new Map();
    for (const u of list) {
        if (u.calendar) continue;
        if (!exactForms.has(u.symbol)) exactForms.set(u.symbol, u);
        if (!exactForms.has(u.arabic)) exactForms.set(u.arabic, u);
        const name = u.name.toLowerCase();
        if (!name.includes("(")) {
            for (const form of [name, name + "s", name.replace(/re$/, "er"), name.replace(/re$/, "ers")]) {
                if (!foldedForms.has(form)) foldedForms.set(form, u);
            }
        }
    }
    for (const [id, forms] of Object.entries(ALIASES)) {
        const u = byId.get(id);
        if (!u) throw new Error(`units.js: an alias names the unknown unit ${id}`);
        for (const form of forms) if (!foldedForms.has(form)) foldedForms.set(form, u);
    }
    // A symbol of two or more letters may be written in any case when no other symbol folds the same way
    // ("KG", "Km"); "MB" and "mbar", or "B" and "b", keep their case.
    const foldCount = new Map();
    for (const u of list) foldCount.set(u.symbol.toLowerCase(), (foldCount.get(u.symbol.toLowerCase()) ?? 0) + 1);
    for (const u of list) {
        if (u.calendar) continue;
        const folded = u.symbol.toLowerCase();
        // "mb" is as often millibars as megabytes.
        if (folded.length >= 2 && folded !== "mb" && foldCount.get(folded) === 1 && !foldedForms.has(folded)) foldedForms.set(folded, u);
    }

    const candidates = new Map();
    const single = new Map();
    function addCandidate(text, entry) {
        const map = text.length === 1 ? single : candidates;
        const key = text.slice(0, 2).toLowerCase();
        if (!map.has(key)) map.set(key, []);
        map.get(key).push({ text, folded: text.toLowerCase(), ...entry });
    }
    for (const [text, u] of exactForms) addCandidate(text, { unit: u, exact: true });
    for (const [text, u] of foldedForms) addCandidate(text, { unit: u, exact: false });
    for (const [text, code] of SIGNS) addCandidate(text, { cur: { code, sign: text }, exact: true });
    for (const code of CODES) addCandidate(code, { cur: { code, sign: code }, exact: true });
    for (const code of ANY_CASE_CODES) addCandidate(code.toLowerCase(), { cur: { code, sign: code }, exact: false });
    for (const [word, code] of CURRENCY_WORDS) if (CODES.has(code)) addCandidate(word, { cur: { code, sign: code }, exact: false });
    for (const [text, span] of SPANS) addCandidate(text, { span, exact: false });
    for (const group of candidates.values()) group.sort((a, b) => b.text.length - a.text.length);
    return { list, byId, candidates, single };
}

// The converter's units and the clock's spans, as the sheet reads them.
export function unitList() {
    return tables().list;
}

const NONE = [];

// The unit, currency or span written at s[i]: { length, unit | cur | span, shy }, or null. A match
// that ends in a letter must end the word ("m" does not match "min").
export function termAt(s, i) {
    const first = s[i];
    if (first === undefined) return null;
    const { candidates, single: singles } = tables();
    const longer = candidates.get(s.slice(i, i + 2).toLowerCase()) ?? NONE;
    const single = singles.get(first.toLowerCase()) ?? NONE;
    if (longer === NONE && single === NONE) return null;
    let folded = null;
    for (let k = 0; k < longer.length + single.length; k++) {
        const c = k < longer.length ? longer[k] : single[k - longer.length];
        let hit;
        if (c.exact) hit = s.startsWith(c.text, i);
        else {
            folded ??= s.slice(i, i + PHRASE_LIMIT).toLowerCase();
            hit = folded.startsWith(c.folded);
        }
        if (!hit) continue;
        const after = s[i + c.text.length] ?? "";
        if (WORD_CHAR.test(c.text[c.text.length - 1]) && WORD_CHAR.test(after)) continue;
        // A currency code stands on its own: "USD" in "10USD" or "XUSD" is no code.
        if (c.cur && /^[A-Za-z]{3}$/.test(c.text) && WORD_CHAR.test(s[i - 1] ?? "")) continue;
        const shy = c.unit ? SHY.has(c.text) : c.span ? c.text.length === 1 : false;
        return { length: c.text.length, unit: c.unit, cur: c.cur, span: c.span, shy };
    }
    return null;
}

export function unitById(id) {
    return tables().byId.get(id);
}

// `value` in unit `from` expressed in unit `to` of the same kind, through the kind's base unit, as the
// converter does.
export function convertUnit(value, from, to) {
    if (from === to) return value;
    const base = value.add(from.offset).mul(from.factor);
    const scaled = base.div(to.factor);
    if (to.offset.isZero()) return scaled;
    // Taking the offset off leaves the division's last digits behind when the two nearly cancel
    // (32 °F is 0 °C, not 2 × 10⁻²⁶): the tables give their factors to 28 digits, so 20 of the
    // larger of the two are sound.
    const result = scaled.sub(to.offset);
    const larger = Math.max(magnitude(scaled), magnitude(to.offset));
    return result.roundTo(Math.max(0, 20 - larger));
}

// The power of ten of a number's leading digit.
function magnitude(d) {
    if (d.isZero()) return -Infinity;
    return d.e + d.abs().c.toString().length - 1;
}
