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
    let numberLines = 0;
    for (let k = 0; k < lines.length; k++) {
        const l = lines[k];
        if (l.kind === "value" || l.kind === "error") numberLines += 1;
        if (!l.open) continue;
        open.push(k);
        if (l.value.t !== "rate") allRates = false;
        else if (l.value.per.span !== undefined) anyCalendar = true;
    }
    const amount = amountRule(anyCalendar, allRates);
    // Where each currency first comes, and the first amount a lone currency's sum may take.
    const codeFirst = new Map();
    let firstJoin = -1;
    for (const k of open) {
        const a = amount(lines[k].value);
        if (a.t === "money" && !codeFirst.has(a.cur.code)) codeFirst.set(a.cur.code, k);
        if (firstJoin < 0 && (a.t === "money" || a.t === "num")) firstJoin = k;
    }
    const currencies = [...codeFirst.keys()];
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
    // What summariseEdit goes on from.
    const final = { sums, firstProblem, problems, numberLines, anyCalendar, currencies, codeFirst, firstJoin, firstOpen: open.length ? open[0] : -1 };
    cache.summary = { amount, kinds, marks, figures: null, final };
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
        const figures = { group, marks: goOn ? before.figures.marks.slice(0, mark) : [], final: null };
        cache.summary.figures = figures;
        // The lines of the first item, of the one the total's fields come from, of the least and of
        // the most (a new object at each change: the marks keep theirs).
        let where = { first: -1, shape: -1, min: -1, max: -1 };
        if (goOn) ({ count, total, min, max, where } = before.figures.marks[mark]);
        if (total) total = total.copy();
        for (let k = goOn ? mark * SUMMARY_STEP : 0; k < lines.length; k++) {
            if (k % SUMMARY_STEP === 0) figures.marks.push({ count, total: total?.copy() ?? null, min, max, where });
            const l = lines[k];
            if (l.kind !== "value" || l.total || l.used) continue;
            const a = amount(l.value);
            if (!counts(a)) continue;
            if (l.group !== undefined ? l.group !== group : !joinsClosed(a, group, currencies)) continue;
            let v;
            const shape = total?.shape;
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
            if (!shape) where = { first: k, shape: k, min: k, max: k };
            else if (total.shape !== shape) where = { ...where, shape: k };
            if (!min || v.d.cmp(min.d) < 0) {
                min = v;
                if (where.min !== k) where = { ...where, min: k };
            }
            if (!max || v.d.cmp(max.d) > 0) {
                max = v;
                if (where.max !== k) where = { ...where, max: k };
            }
            count += 1;
        }
        figures.final = { count, total, min, max, where };
    }
    return sheetSums(lines, answer, { count, total, min, max }, { firstProblem, problems, numbers });
}

// What summarise and summariseEdit give: the lines, the sheet's answer, the figures over the items
// of the one sum with their average, and the problems.
function sheetSums(lines, answer, { count, total, min, max }, { firstProblem, problems, numbers }) {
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

// The sheet's answer and figures after an edit that changed lines from..to-1 alone, their own
// answers and nothing else's: every other line is the entry it was, with the part in the sums
// the last summary gave it (`before`, not yet used again). `olds` are the entries the edited lines
// had. A keystroke in a long sheet then costs the lines it changed, not the lines below them: the
// last totals with the old lines taken out and the new ones put in. Where that might not be what
// adding the sheet up again gives (the kinds of sum or the first line of one changed, a line
// that was the least, the first problem gone, anything past exact sums), returns null, and the
// caller adds up the sheet (summarise).
export function summariseEdit(lines, before, from, to, olds, cache) {
    const f = before?.final;
    // A rate per day, week, month or year among the lines changes how every line counts.
    if (!f || f.anyCalendar) return null;
    const { currencies, codeFirst } = f;
    // The first line of each sum, and where its fields come from, stay above the edit.
    if (!(f.firstOpen >= 0 && f.firstOpen < from)) return null;
    if (currencies.length === 1 && !(f.firstJoin < from && codeFirst.get(currencies[0]) < from)) return null;
    const plain = (l) => !l.open || l.value.t === "num" || (l.value.t === "money" && codeFirst.get(l.value.cur.code) < from);
    if (!olds.every(plain)) return null;
    for (let k = from; k < to; k++) if (!plain(lines[k])) return null;

    const isProblem = (l) => l.kind === "error" || l.stated || l.notAdded;
    const problemAt = (l, k) =>
        l.kind === "error" ? { line: k, code: l.error, args: l.args } : l.stated ? { line: k, code: "stated" } : { line: k, code: l.notAdded };
    let { problems, numberLines } = f;
    const out = new Map(); // group -> the values taken out of it
    const put = new Map(); // group -> the values put in
    const toGroup = (map, g, v) => {
        if (!map.has(g)) map.set(g, []);
        map.get(g).push(v);
    };
    for (const o of olds) {
        if (o.kind === "value" || o.kind === "error") numberLines -= 1;
        if (isProblem(o)) problems -= 1;
        if (o.group !== undefined) toGroup(out, o.group, o.value);
    }
    let found = null; // the first problem among the edited lines
    for (let k = from; k < to; k++) {
        const l = lines[k];
        if (l.open) {
            // As summarise's `joins`: the sum whose kind comes first, one per currency.
            const a = l.value;
            const g0 = groupOf(a);
            let g = null;
            if (currencies.length === 0) g = f.sums.has(g0) ? g0 : null;
            else if (g0.startsWith("money:")) g = g0;
            else if (g0 === "num" && currencies.length === 1) g = "money:" + currencies[0];
            if (!g) {
                l.notAdded = currencies.length > 1 && a.t === "num" ? "noCurrency" : "otherKind";
            } else {
                if (!f.sums.has(g)) return null;
                toGroup(put, g, a);
                l.group = g;
            }
        }
        if (l.kind === "value" || l.kind === "error") numberLines += 1;
        if (!isProblem(l)) continue;
        problems += 1;
        found ??= problemAt(l, k);
    }
    let firstProblem = f.firstProblem;
    if (!(firstProblem && firstProblem.line < from)) {
        // The first problem was at or below the edit: the first of the edited lines, else the one
        // below them; one among the edited lines that is gone leaves the next to be looked for.
        if (found) firstProblem = found;
        else if (firstProblem && firstProblem.line < to) return null;
    }
    const sums = new Map(f.sums);
    for (const g of new Set([...out.keys(), ...put.keys()])) {
        const sum = sums.get(g).exchanged(out.get(g) ?? [], put.get(g) ?? []);
        if (!sum) return null;
        sums.set(g, sum);
    }

    // The figures, over the items of the one sum.
    let count = 0;
    let total = null;
    let min = null;
    let max = null;
    let figures = null;
    const [group] = sums.keys();
    if (sums.size === 1 && group !== "span" && !group.startsWith("rate:")) {
        const was = before.figures;
        const ff = was?.group === group ? was.final : null;
        if (!ff || !ff.total?.exact || !(ff.where.first < from && ff.where.shape < from)) return null;
        const item = (l) =>
            l.kind === "value" && !l.total && !l.used && counts(l.value) &&
            (l.group !== undefined ? l.group === group : joinsClosed(l.value, group, currencies));
        const gone = [];
        for (let i = 0; i < olds.length; i++) {
            if (!item(olds[i])) continue;
            // The least or the most taken out leaves the next to be looked for.
            if (from + i === ff.where.min || from + i === ff.where.max) return null;
            gone.push(olds[i].value);
        }
        let where = ff.where;
        ({ min, max } = ff);
        const added = [];
        for (let k = from; k < to; k++) {
            const l = lines[k];
            if (!item(l)) continue;
            // In the unit of the first item, whose fields the total keeps from above the edit.
            const v = ff.total.like(l.value);
            added.push(v);
            const low = v.d.cmp(min.d);
            if (low < 0 || (low === 0 && k < where.min)) {
                min = v;
                where = { ...where, min: k };
            }
            const high = v.d.cmp(max.d);
            if (high > 0 || (high === 0 && k < where.max)) {
                max = v;
                where = { ...where, max: k };
            }
        }
        total = ff.total.exchanged(gone, added);
        if (!total) return null;
        count = ff.count - gone.length + added.length;
        figures = { group, marks: was.marks.slice(0, Math.floor(from / SUMMARY_STEP) + 1), final: { count, total, min, max, where } };
    }

    // The marks at or above the edit still hold; those below it added the old lines.
    cache.summary = {
        amount: before.amount,
        kinds: before.kinds,
        marks: before.marks.slice(0, Math.floor(from / SUMMARY_STEP) + 1),
        figures,
        final: { ...f, sums, firstProblem, problems, numberLines },
    };
    const answer = [...sums.values()].map((sum) => sum.value);
    return sheetSums(lines, answer, { count, total, min, max }, { firstProblem, problems, numbers: numberLines > 0 });
}
