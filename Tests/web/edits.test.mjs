// Re-evaluating an edited sheet from the previous evaluation (the page does it on every keystroke)
// must give exactly what evaluating the new text afresh gives: a kept entry or analysis that went
// stale would show a confident wrong answer.
import { test } from "node:test";
import assert from "node:assert/strict";
import { evaluateSheet, splitLines } from "../../Resources/web/js/engine.js";
import { formatValue } from "../../Resources/web/js/format.js";
import { dayNumber } from "../../Resources/web/js/dates.js";
import { createLines } from "../../Resources/web/js/lines.js";

const TODAY = dayNumber(2024, 3, 12);

// Everything the page shows of a sheet, as text: each line's answer and marks, the sheet's answer
// and its figures. Values are written with many places so that no difference hides in rounding.
function picture(sheet) {
    const v = (x) => (x ? `${formatValue(x, 12)}:${x.t}` : "-");
    return {
        lines: sheet.lines.map((l) =>
            [l.kind, v(l.value), l.error ?? "", JSON.stringify(l.args ?? []), l.open ? "open" : "", l.used ? "used" : "",
                l.total ? "total" : "", v(l.stated), l.notAdded ?? "", l.added ?? 0, l.name ?? "", l.numbers].join(" | ")),
        answer: sheet.answer.map(v),
        figures: [sheet.count, v(sheet.average), v(sheet.min), v(sheet.max), JSON.stringify(sheet.firstProblem), sheet.problems,
            sheet.numbers],
    };
}

// Evaluates a run of texts one after the other, each from the one before, and compares every step
// with a fresh evaluation.
function followEdits(texts, today = () => TODAY) {
    let cache;
    texts.forEach((text, step) => {
        // Every other step with the lines given, as the page gives them.
        const rows = step % 2 ? splitLines(text) : undefined;
        const kept = evaluateSheet(text, { today: today(step), cache, rows });
        cache = kept.cache;
        const fresh = evaluateSheet(text, { today: today(step) });
        assert.deepEqual(picture(kept), picture(fresh), `step ${step}: ${JSON.stringify(text)}`);
    });
}

// Lines that refer to the lines above them in every way the language allows, and lines that don't.
const POOL = [
    "rent = 1,200", "rent × 12", "rent = 900", "a = 5", "a = a + 1", "a × 2", "x = 1/0", "x + 1", "100", "Item 3 250.00",
    "Milk 2L 3.19", "$10", "€5", "$2.50", "5 km + 300 m", "3 ft in cm", "70 kg to lb", "2024-03-12 + 30 days",
    "today + 2 weeks", "2024-12-25 − today", "15% off 80", "20%", "150 + 20%", "ans × 2", "prev + 1", "sum", "total",
    "total × 1.05", "Subtotal 22.43", "TOTAL: 40", "12 + 30 = 42", "12 + 30 = 40", "", "", "# note", "- 5", "- 3",
    "- Rent 1200", "1/0", "(12 + 3", "12 + 3)", "words only", "1 234 567", "Room 12 450", "10 USD to EUR", "√16",
    "avg", "average × 2", "10:30 + 2 hours", "start = 9:00", "start + 90 min", "$30/hour × 8 hours", "rate = 1200/month",
    "rate × 12", "3 days ago", "5 hour 21 minute", "rent + tax", "x = 5", "2 x 3",
];

// A small deterministic random source, so that a failure can be replayed.
function random(seed) {
    let s = seed >>> 0;
    return (n) => {
        s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
        return s % n;
    };
}

test("an edited sheet works out as the same text afresh", () => {
    for (let seed = 1; seed <= 40; seed++) {
        const pick = random(seed);
        let lines = Array.from({ length: 5 + pick(25) }, () => POOL[pick(POOL.length)]);
        const texts = [lines.join("\n")];
        for (let step = 0; step < 40; step++) {
            lines = [...lines];
            const at = pick(lines.length + 1);
            switch (pick(6)) {
                case 0: // a line rewritten
                    if (at < lines.length) lines[at] = POOL[pick(POOL.length)];
                    break;
                case 1: // a line added
                    lines.splice(at, 0, POOL[pick(POOL.length)]);
                    break;
                case 2: // a line taken out
                    if (lines.length > 1 && at < lines.length) lines.splice(at, 1);
                    break;
                case 3: // a digit typed at the end of a line
                    if (at < lines.length) lines[at] += String(pick(10));
                    break;
                case 4: // the first line changed
                    lines[0] = POOL[pick(POOL.length)];
                    break;
                default: // a character taken off the last line
                    lines[lines.length - 1] = lines[lines.length - 1].slice(0, -1);
            }
            texts.push(lines.join("\n"));
        }
        followEdits(texts);
    }
});

// Long sheets, where the sheet's answer is added up again only from near the first changed line:
// sections of priced items under headings, blank lines that start a new section, sums, subtotals and
// stated totals, names defined at the top and used far below, lines that take the answer above them,
// other currencies, units, rates and marked lines. Edits anywhere, half of them near the end, each
// leave every line, the answer and the figures as the text worked out afresh gives them.
const FAR = [
    "rate × 10", "fee + 1", "fee × rate", "rate = 7", "fee = €2", "", "", "", "Heading", "sum", "total", "total × 1.05",
    "Subtotal 500", "TOTAL: 12", "prev + 1", "ans × 2", "avg", "average × 2", "$12.50", "€3", "100 USD", "5 km", "300 m",
    "20%", "1/0", "12 + 30 = 40", "per = 1200/month", "per × 12", "$30/hour × 8 hours", "# note", "- 5", "- 3",
    "2024-03-12 + 30 days", "3 days", "10:30", "1e30", "-7.25", "1/3", "Room 12 450", "9999999999999999999999999999999999.9",
];

// The same lines without other kinds of amount, so that the sheet's figures (count, average,
// minimum, maximum) are worked out too.
const FAR_PLAIN = FAR.filter((line) => !/[€%:]|km|\bm$|days|month|hour|- |1e30/.test(line));

test("long sheets edited at random work out as the same text afresh", () => {
    for (let seed = 1; seed <= 16; seed++) {
        const pick = random(seed * 7919);
        const far = seed % 2 ? FAR : FAR_PLAIN;
        const cents = () => `${pick(1000)}.${String(pick(100)).padStart(2, "0")}`;
        const line = () => (pick(3) ? `Item ${pick(100)} ${pick(4) ? "" : "$"}${cents()}` : far[pick(far.length)]);
        let lines = ["rate = 3", "fee = $2", ...Array.from({ length: 150 + pick(250) }, line)];
        let cache;
        for (let step = 0; step < 30; step++) {
            lines = [...lines];
            const at = pick(2) ? Math.max(0, lines.length - 1 - pick(80)) : pick(lines.length);
            switch (pick(9)) {
                case 0: // a line rewritten
                    lines[at] = line();
                    break;
                case 1: // a line added
                    lines.splice(at, 0, line());
                    break;
                case 2: // a line taken out
                    if (lines.length > 1) lines.splice(at, 1);
                    break;
                case 3: // a name used far below defined anew at the top
                    lines[pick(2)] = pick(2) ? `rate = ${pick(20)}` : pick(2) || far === FAR_PLAIN ? `fee = $${pick(9)}` : "fee = 5 km";
                    break;
                case 4: // a section started or joined to the one above
                    if (lines[at] === "") lines.splice(at, 1);
                    else lines.splice(at, 0, "");
                    break;
                case 5: // a total that closes the lines above it
                    lines.splice(at, 0, ["sum", "total", `Subtotal ${cents()}`, "avg"][pick(4)]);
                    break;
                case 6: // a digit typed at the end of a line
                    lines[at] += String(pick(10));
                    break;
                case 7: // several lines pasted
                    lines.splice(at, 0, ...Array.from({ length: 1 + pick(70) }, line));
                    break;
                default: // several lines cut
                    lines.splice(at, 1 + pick(70));
                    if (lines.length === 0) lines.push("");
            }
            const text = lines.join("\n");
            const kept = evaluateSheet(text, { today: TODAY, cache, rows: lines });
            cache = kept.cache;
            assert.deepEqual(picture(kept), picture(evaluateSheet(text, { today: TODAY })), `seed ${seed} step ${step}`);
        }
    }
});

// As the page works: the editor's lines (lines.js), edited, typed in and undone, are handed over as
// they are after each step, so that a line left alone is the same string as before.
test("the editor's lines, edited and undone, work out as the same text afresh", () => {
    for (let seed = 1; seed <= 12; seed++) {
        const pick = random(seed);
        const sheet = createLines();
        sheet.edit(0, 0, Array.from({ length: 5 + pick(20) }, () => POOL[pick(POOL.length)]).join("\n"));
        let cache;
        for (let step = 0; step < 40; step++) {
            const length = sheet.value().length;
            const at = pick(length + 1);
            switch (pick(5)) {
                case 0: // a line pasted in
                    sheet.edit(at, at, `\n${POOL[pick(POOL.length)]}`);
                    break;
                case 1: // a stretch, maybe across lines, deleted
                    sheet.edit(at, at + pick(12), "");
                    break;
                case 2: // a line typed over by the browser
                    sheet.typed(new Map([[pick(sheet.count()), POOL[pick(POOL.length)]]]));
                    break;
                case 3:
                    sheet.undo();
                    break;
                default:
                    sheet.undo(true);
            }
            const text = sheet.value();
            const kept = evaluateSheet(text, { today: TODAY, cache, rows: sheet.lines });
            cache = kept.cache;
            assert.deepEqual(picture(kept), picture(evaluateSheet(text, { today: TODAY })), `seed ${seed} step ${step}: ${JSON.stringify(text)}`);
        }
    }
});

test("edits whose effect reaches far down the sheet", async (t) => {
    const prices = Array.from({ length: 2000 }, (_, i) => `Item ${i + 1} ${i + 1}.00`);
    const cases = [
        ["a change at the top changes a total 2,000 lines below",
            [[...prices, "total"], [...prices.with(0, "Item 1 1001.00"), "total"], [...prices.with(0, ""), "total"]]],
        ["a name defined again between its use and its first definition",
            [["rate = 2", ...prices.slice(0, 50), "rate × 10"], ["rate = 2", ...prices.slice(0, 25), "rate = 3", ...prices.slice(25, 50), "rate × 10"]]],
        ["a name first defined above lines that already use it as a word",
            [["rate × 10", "rate 4"], ["rate = 3", "rate × 10", "rate 4"]]],
        ["a line that took the answer above it is taken out",
            [["100", "ans × 2"], ["100", ""], ["100", "ans × 2"], ["100"]]],
        ["a list marker that its neighbour makes",
            [["- 5", "7"], ["- 5", "- 3"], ["- 5", "3"]]],
        ["a stated total above which a line changes",
            [["10", "20", "Subtotal 30"], ["10", "25", "Subtotal 30"], ["10", "20", "Subtotal 30"]]],
    ];
    for (const [name, sheets] of cases) {
        await t.test(name, () => followEdits(sheets.map((lines) => lines.join("\n"))));
    }
    // Where the sheet's answer is added up again from: an edit far below that changes what a line far
    // above it counts for, or which kinds of sum the sheet holds.
    const some = prices.slice(0, 300);
    const rates = some.map((_, i) => `Line ${i + 1} ${i + 1}/month`);
    const farCases = [
        ["a name first used far below the line that defines it", [["rate = 2", ...some], ["rate = 2", ...some, "rate × 10"], ["rate = 2", ...some]]],
        ["a sum far below closing a long section", [some, [...some, "sum"], [...some, "sum", "5"], some]],
        ["a stated total far below that the section does not add up to", [[...some, "7"], [...some, "Subtotal 5"], [...some, "7"]]],
        ["another currency far below", [["$1", ...some], ["$1", ...some, "€3"], ["$1", ...some]]],
        ["a rate per month far below among amounts", [some, [...some, "Internet 49.99/month"], some]],
        ["an amount far below among rates per month, which then count as amounts", [rates, [...rates, "5"], rates]],
        ["edits one after another below the same place", [some, some.with(250, "Item 251 0.01"), some.with(251, "Item 252 9999"),
            some.with(252, "Item 253 -5"), some.with(253, "")]],
    ];
    for (const [name, sheets] of farCases) {
        await t.test(name, () => followEdits(sheets.map((lines) => lines.join("\n"))));
    }
    await t.test("the day changes under an unchanged sheet", () =>
        followEdits(["today + 1 day\n2024-12-25 − today\n3 days ago\nMar 3\ntomorrow", "today + 1 day\n2024-12-25 − today\n3 days ago\nMar 3\ntomorrow"],
            (step) => TODAY + step * 400));
    // The figures themselves, not only their agreement with a fresh evaluation.
    let cache;
    for (const [lines, want] of [[[...prices, "total"], "2,001,000.00"], [[...prices.with(0, "Item 1 1001.00"), "total"], "2,002,000.00"]]) {
        const sheet = evaluateSheet(lines.join("\n"), { today: TODAY, cache });
        cache = sheet.cache;
        assert.equal(formatValue(sheet.lines.at(-1).value, 2), want);
    }
});

// The page hands each evaluation's cache to the next one only; a cache handed over a second time
// must still give the text's own answer, though its entries were taken over by the first.
test("a cache used a second time", () => {
    const lines = ["Fee $1", ...Array.from({ length: 400 }, (_, i) => `Item ${i + 1} ${i + 1}.25`)];
    const first = evaluateSheet(lines.join("\n"), { today: TODAY });
    const edits = [lines.with(300, "sum"), lines.with(350, "€5"), lines.with(390, "Item 391 1000000")];
    for (const edited of edits) {
        const text = edited.join("\n");
        assert.deepEqual(picture(evaluateSheet(text, { today: TODAY, cache: first.cache, rows: edited })), picture(evaluateSheet(text, { today: TODAY })));
    }
});

// A long sheet of sections, each a heading, priced items and a subtotal, edited far apart as a
// person would: every step's totals, subtotals and figures are those of the text worked out afresh,
// and the plain-number steps add up to the cents counted here on their own.
test("totals and subtotals after edits far apart in a long sheet", () => {
    // Headings without a number, so that they are labels: "Section A" … "Section Xb".
    const heading = (s) => `Section ${String.fromCharCode(65 + (s % 26))}${s >= 26 ? "b" : ""}`;
    const section = (s) => [
        heading(s),
        ...Array.from({ length: 38 }, (_, j) => {
            const cents = ((s * 38 + j) * 7919) % 100000;
            return `Item ${s + 1}.${j + 1} ${Math.floor(cents / 100)}.${String(cents % 100).padStart(2, "0")}`;
        }),
        "Subtotal",
        "",
    ];
    const base = Array.from({ length: 50 }, (_, s) => section(s)).flat(); // 2,050 lines
    const cents = (lines) => {
        let sum = 0n;
        for (const line of lines) {
            const m = /^Item \S+ (\d+)\.(\d\d)$/.exec(line);
            if (m) sum += BigInt(m[1]) * 100n + BigInt(m[2]);
        }
        return `${(sum / 100n).toString().replace(/\B(?=(\d{3})+(?!\d))/g, ",")}.${String(sum % 100n).padStart(2, "0")}`;
    };
    const item = base.findIndex((l) => l.startsWith("Item 49.7 "));
    // [what, how the lines change, whether the answer is the items' plain sum]
    const edits = [
        ["a price near the top", (l) => l.with(3, "Item 1.3 1234.56"), true],
        ["a price near the bottom", (l) => l.with(item, "Item 49.7 0.01"), true],
        ["a digit typed into a price in the middle", (l) => l.with(1001, l[1001].replace(/ (\d+\.\d\d)$/, " 7$1")), true],
        ["a line taken out in the middle", (l) => l.toSpliced(1002, 1), true],
        ["a line taken out near the top", (l) => l.toSpliced(2, 1), true],
        ["a currency line added at the bottom", (l) => l.toSpliced(l.length - 2, 0, "Taxi €12.50"), false],
        ["a dollar line added at the top", (l) => l.toSpliced(1, 0, "Hotel $80"), false],
        ["the euro line taken out again", (l) => l.filter((x) => x !== "Taxi €12.50"), false],
        ["a heading made a total", (l) => l.with(l.indexOf(heading(24)), "total"), false],
        ["a subtotal written with a wrong figure", (l) => l.with(l.indexOf(heading(29)) - 2, "Subtotal 5"), false],
        ["a section's subtotal taken out", (l) => l.with(l.indexOf(heading(39)) - 2, "Notes"), false],
        ["a blank line between sections filled", (l) => l.with(l.indexOf(heading(9)) - 1, "Tip 3"), false],
    ];
    const steps = [{ what: "the sheet as pasted", lines: base, plain: true }];
    for (const [what, change, plain] of edits) steps.push({ what, lines: change(steps.at(-1).lines), plain });
    // Undo: the same texts again, newest first, each from the one after it.
    for (const step of steps.slice(0, -1).reverse()) steps.push({ ...step, what: `undone to: ${step.what}` });

    let cache;
    for (const { what, lines, plain } of steps) {
        const text = lines.join("\n");
        const kept = evaluateSheet(text, { today: TODAY, cache, rows: lines });
        cache = kept.cache;
        const fresh = evaluateSheet(text, { today: TODAY });
        assert.deepEqual(picture(kept), picture(fresh), what);
        if (plain) assert.deepEqual(kept.answer.map((v) => formatValue(v, 2)), [cents(lines)], what);
        else assert.ok(kept.answer.length > 0, what);
    }
});

// Typing within a line of a long sheet whose lines take nothing from one another, the usual
// keystroke: the lines below it are not worked out again, and the sums are brought up to date
// from the last ones. Each kind of sheet (plain numbers, one currency with bare numbers among
// it, several currencies, another kind first, amounts past a double's whole numbers and past the
// decimal's digits, small and tiny fractions beside zeros) is edited where it is most easily got wrong: the
// least and the most, the first item and the first money, the first marked line, lines made blank,
// comments, list dashes and marked lines, names and totals typed in and taken out again, with
// names used above. Every step gives what the text worked out afresh gives.
test("typing within lines of a long sheet of lines that take nothing from each other", async (t) => {
    const cents = (pick) => `${pick(1000)}.${String(pick(100)).padStart(2, "0")}`;
    const kinds = [
        ["plain numbers", (pick) => `Item ${pick(500)} ${cents(pick)}`],
        ["one currency with bare numbers among it", (pick) => (pick(3) ? `Item ${pick(500)} $${cents(pick)}` : `Tip ${cents(pick)}`)],
        ["several currencies", (pick) => [`Lunch $${cents(pick)}`, `Taxi €${cents(pick)}`, `Fee ${cents(pick)} SAR`, `Bread ${cents(pick)}`][pick(4)]],
        ["lengths first, numbers not added", (pick) => (pick(2) ? `${pick(90)} km` : `Item ${cents(pick)}`)],
        ["amounts past a double's whole numbers", (pick) => `Big ${pick(9)}${"9".repeat(17)}.${pick(10)}`],
        ["amounts near the decimal's digits", (pick) => `Huge ${"9".repeat(30 + pick(6))}.${pick(10)}`],
        ["small fractions and zeros", (pick) => (pick(3) ? `0.${"0".repeat(pick(36))}${1 + pick(9)}` : "0")],
        ["fractions past the decimal's digits, and zeros", (pick) => (pick(3) ? `0.${"0".repeat(20 + pick(30))}${1 + pick(9)}` : "0")],
    ];
    const odd = ["", "# note", "- 5", "- 3", "words only", "1/0", "12 + 30 = 40", "12 + 30 = 42", "20%", "10:30", "Room 12 450",
        "2024-03-12 + 30 days", "$30/hour × 8 hours", "5 km", "€5", "$2", "7", "0", "-7.25", "1e30"];
    // Lines that take from others or change how every line counts, typed in for a step or two.
    const reaching = ["rate × 2", "sum", "total", "ans + 1", "rate = 9", "Subtotal 12", "avg", "today + 1 day", "Internet 49.99/month"];
    for (const [name, make] of kinds) {
        await t.test(name, () => {
            for (let seed = 1; seed <= 6; seed++) {
                const pick = random(seed * 104729 + name.length);
                const line = () => (pick(8) ? make(pick) : odd[pick(odd.length)]);
                let lines = ["rate = 3", "rate × 10", ...Array.from({ length: 300 + pick(300) }, line)];
                let cache;
                for (let step = 0; step < 60; step++) {
                    lines = [...lines];
                    const at = 2 + pick(lines.length - 2);
                    const numbered = lines.map((l, k) => [l, k]).filter(([l, k]) => k >= 2 && /\d/.test(l));
                    if (pick(2)) for (let k = 2; k < lines.length; k++) if (reaching.includes(lines[k])) lines[k] = line();
                    switch (pick(10)) {
                        case 0: // a line written anew
                            lines[at] = line();
                            break;
                        case 1: // a digit typed at the end of a line
                        case 2:
                            lines[at] += String(pick(10));
                            break;
                        case 3: // a character taken off
                            lines[at] = lines[at].slice(0, -1);
                            break;
                        case 4: // the least or the most of the numbered lines changed
                            if (numbered.length) lines[numbered[pick(2) ? 0 : numbered.length - 1][1]] = line();
                            break;
                        case 5: // several lines side by side written anew
                            for (let k = at; k < Math.min(lines.length, at + 1 + pick(4)); k++) lines[k] = line();
                            break;
                        case 6:
                            lines[at] = reaching[pick(reaching.length)];
                            break;
                        case 7: // a price typed over with another
                            lines[at] = make(pick);
                            break;
                        case 8: // a line made blank, or a marked one
                            lines[at] = odd[pick(6)];
                            break;
                        default: // the first line after the names
                            lines[2] = line();
                    }
                    const text = lines.join("\n");
                    const kept = evaluateSheet(text, { today: TODAY, cache, rows: lines });
                    cache = kept.cache;
                    assert.deepEqual(picture(kept), picture(evaluateSheet(text, { today: TODAY })), `seed ${seed} step ${step}`);
                }
            }
        });
    }
});
