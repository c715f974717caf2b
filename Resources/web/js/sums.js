// The sheet's sums: which lines' answers add up together, and the sheet's answer and figures.

import { CalcError, Decimal } from "./decimal.js";
import * as V from "./values.js";

// Whether a line's answer is an amount that the sheet adds up: a rate on its own, a date or a time
// of day is shown but not added.
export function counts(v) {
    return v.t !== "pct" && v.t !== "date" && v.t !== "clock";
}

// How the lines of a sum count: a rate per day, week, month or year among other amounts counts as
// its amount ("Rent 1200" and "Internet 49.99/month" add up, as on any budget), while rates alone
// add up as rates ("1,600.00/month").
export function amountOf(values) {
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

export function summarise(lines, before, same, cache) {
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
