// Where the page's time goes: runs the benchmark driver (bench.js) in headless chromium under the
// DevTools protocol (over a pipe, so nothing listens on a port), records a trace and a script profile
// and prints the main thread's time by kind of work (script, style, layout, paint) and the functions
// that took the most of it. A tool for the page's developer, not a test.
//
//   node Tests/web/harness/trace.mjs [only=paste|keystroke|typing] [sizes=2000,10000] [root=/other/Resources/web]
//        [rounds=3] [profile=1]   (with a script profile; it slows the page down)
//        [forced=1]   (with the function that forced each style and layout before a frame; a little slower)
//
// Besides the page's own wall times it gives the main thread's CPU time from each measured step's
// start until its frame was drawn (the tasks run in that time), which a loaded machine disturbs
// far less than wall time. With root=, this copy of the page and the other one are measured in
// turn, `rounds` times each in a fresh browser, and each step's figure is the median over all the
// rounds of that copy, so that a change of the machine's load falls on both alike.

import path from "node:path";
import { startServer, findBrowser } from "./server.mjs";
import { launch, openPage } from "./devtools.mjs";

const args = Object.fromEntries(process.argv.slice(2).map((a) => a.split("=")));
const browser = findBrowser();
if (!browser) {
    console.error("trace.mjs: chromium is not installed");
    process.exit(1);
}

// One run: a fresh browser on the page served from `root`. Returns the page's own figures, the CPU
// times of each measured step, the main thread's time by event, its longest layouts and the
// script profile, if asked for.
async function run(root) {
    let report;
    const got = new Promise((resolve) => {
        report = resolve;
    });
    const server = await startServer(0, { report, ...(root ? { root } : {}) });
    const chromium = await launch();
    const send = chromium.send;

    const events = [];
    let traced;
    const traceDone = new Promise((resolve) => {
        traced = resolve;
    });
    chromium.listen((m) => {
        if (m.method === "Tracing.dataCollected") events.push(...m.params.value);
        if (m.method === "Tracing.tracingComplete") traced();
    });

    let timer;
    try {
        const sessionId = await openPage(chromium, "about:blank");
        await send("Profiler.enable", {}, sessionId);
        await send("Profiler.setSamplingInterval", { interval: 100 }, sessionId);
        await send("Tracing.start", {
            // The stacks name who forced a style or layout; taking them costs the page a little.
            categories: "devtools.timeline,disabled-by-default-devtools.timeline,blink.user_timing,v8.execute" +
                (args.forced === "1" ? ",disabled-by-default-devtools.timeline.stack" : ""),
            transferMode: "ReportEvents",
        }, sessionId);
        if (args.profile === "1") await send("Profiler.start", {}, sessionId);
        const only = args.only ? `&only=${args.only}` : "";
        const url = `http://127.0.0.1:${server.address().port}/?bench=1&sizes=${args.sizes ?? "2000,10000"}${only}`;
        await send("Page.navigate", { url }, sessionId);
        const timeout = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error("no report")), 150_000);
        });
        const figures = await Promise.race([got, timeout]);
        const cpu = args.profile === "1" ? (await send("Profiler.stop", {}, sessionId)).profile : null;
        await send("Tracing.end", {}, sessionId);
        await traceDone;

        // The renderer's main thread: the thread that ran the page's scripts.
        const main = events.find((e) => e.name === "FunctionCall" || e.name === "EvaluateScript");
        const mine = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid && e.ph === "X");
        // CPU time of the tasks between each "<step> start" and "<step> end" mark.
        const marks = events.filter((e) => /^(paste \d+|keystroke|typing) (start|end)$/.test(e.name)).sort((a, b) => a.ts - b.ts);
        const tasks = mine.filter((e) => e.name === "RunTask" || e.name === "ThreadControllerImpl::RunTask");
        const cpuTimes = new Map();
        // Per step, the main thread's time in those tasks by kind of event, and the style and layout
        // a script forced, by the function that forced it.
        const steps = new Map();
        for (let k = 0; k < marks.length; k++) {
            const m = /^(.*) start$/.exec(marks[k].name);
            const end = m && marks.slice(k + 1).find((e) => e.name === `${m[1]} end`);
            if (!end) continue;
            let ms = 0;
            const own = tasks.filter((t) => t.ts + t.dur > marks[k].ts && t.ts < end.ts);
            for (const t of own) ms += (t.tdur ?? t.dur) / 1000;
            if (!cpuTimes.has(m[1])) cpuTimes.set(m[1], []);
            cpuTimes.get(m[1]).push(ms);
            const kinds = new Map();
            const forced = new Map();
            for (const e of mine) {
                if (tasks.includes(e) || !own.some((t) => e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur)) continue;
                const ms = (e.tdur ?? e.dur) / 1000;
                kinds.set(e.name, (kinds.get(e.name) ?? 0) + ms);
                const caller = e.args?.beginData?.stackTrace?.[0];
                if ((e.name === "Layout" || e.name === "UpdateLayoutTree") && caller) {
                    const at = `${e.name === "Layout" ? "layout" : "style"} forced by ${caller.functionName || "(anonymous)"} ` +
                        `${path.basename(caller.url ?? "")}:${caller.lineNumber}`;
                    const was = forced.get(at) ?? { ms: 0, objects: 0 };
                    forced.set(at, { ms: was.ms + ms, objects: was.objects + (e.args.beginData.dirtyObjects ?? e.args.elementCount ?? 0) });
                }
            }
            if (!steps.has(m[1])) steps.set(m[1], []);
            steps.get(m[1]).push({ kinds, forced });
        }
        const byName = new Map();
        for (const e of mine) byName.set(e.name, (byName.get(e.name) ?? 0) + (e.dur ?? 0) / 1000);
        const layouts = mine.filter((e) => e.name === "Layout").sort((a, b) => b.dur - a.dur).slice(0, 8);
        return { figures, cpuTimes, steps, byName, layouts, cpu };
    } finally {
        clearTimeout(timer);
        await chromium.close();
        server.closeAllConnections();
        server.close();
    }
}

const med = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Where a step's time went, over all rounds of a copy: each kind of event's median per step (nested
// events counted in each, so that script holds the style and layout it forced), and the style and
// layout forced before the frame, by the function that asked for them.
function printSteps(runs) {
    const all = new Map();
    for (const r of runs) for (const [step, xs] of r.steps) all.set(step, [...(all.get(step) ?? []), ...xs]);
    for (const [step, xs] of all) {
        const median = (pick) => med(xs.map(pick));
        const names = new Set(xs.flatMap((x) => [...x.kinds.keys()]));
        const kinds = [...names].map((n) => [n, median((x) => x.kinds.get(n) ?? 0)]).filter(([, ms]) => ms >= 0.05).sort((a, b) => b[1] - a[1]);
        console.log(`\n${step}, main thread ms per step by event (median; nested events counted in each):`);
        for (const [name, ms] of kinds.slice(0, 16)) console.log(`  ${ms.toFixed(2).padStart(7)}  ${name}`);
        const callers = new Set(xs.flatMap((x) => [...x.forced.keys()]));
        if (callers.size) console.log(`${step}, style and layout forced by a script (median ms per step, objects):`);
        for (const at of callers) {
            console.log(`  ${median((x) => x.forced.get(at)?.ms ?? 0).toFixed(2).padStart(7)}  ${at} (${median((x) => x.forced.get(at)?.objects ?? 0)})`);
        }
    }
}

function printDetails({ byName, layouts, cpu }) {
    console.log("\nmain thread, total ms by event (nested events counted in each):");
    for (const [name, ms] of [...byName].sort((a, b) => b[1] - a[1]).slice(0, 18)) console.log(`  ${ms.toFixed(1).padStart(9)}  ${name}`);
    console.log("\nlongest layouts (ms, objects laid out):");
    for (const e of layouts) {
        const d = e.args?.beginData ?? {};
        console.log(`  ${(e.dur / 1000).toFixed(1).padStart(7)}  dirty ${d.dirtyObjects ?? "?"} of ${d.totalObjects ?? "?"}  ${d.stackTrace?.[0]?.functionName ?? ""}`);
    }
    if (!cpu) return;
    // Self time per function from the script profile.
    const self = new Map();
    const nodes = new Map(cpu.nodes.map((n) => [n.id, n]));
    const dt = new Map();
    cpu.samples.forEach((id, k) => dt.set(id, (dt.get(id) ?? 0) + (cpu.timeDeltas[k + 1] ?? 0) / 1000));
    for (const [id, ms] of dt) {
        const n = nodes.get(id).callFrame;
        const key = `${n.functionName || "(anonymous)"} ${path.basename(n.url)}:${n.lineNumber + 1}`;
        self.set(key, (self.get(key) ?? 0) + ms);
    }
    console.log("\nscript profile, self ms:");
    for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`  ${ms.toFixed(1).padStart(9)}  ${name}`);
    // Total time per function: its own and that of everything it called.
    const parent = new Map();
    for (const n of cpu.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
    const total = new Map();
    for (const [id, ms] of dt) {
        const seen = new Set();
        for (let n = id; n !== undefined; n = parent.get(n)) {
            const f = nodes.get(n).callFrame;
            if (!f.url) continue;
            const key = `${f.functionName || "(anonymous)"} ${path.basename(f.url)}:${f.lineNumber + 1}`;
            if (seen.has(key)) continue;
            seen.add(key);
            total.set(key, (total.get(key) ?? 0) + ms);
        }
    }
    console.log("\nscript profile, total ms (with what each called):");
    for (const [name, ms] of [...total].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`  ${ms.toFixed(1).padStart(9)}  ${name}`);
}

// This copy of the page, and with root= the other one, in turn.
const copies = [["this page", null]];
if (args.root) copies.push([`root=${args.root}`, path.resolve(args.root)]);
const rounds = Number(args.rounds ?? (args.root ? 3 : 1));
const results = new Map(copies.map(([name]) => [name, []]));
for (let round = 0; round < rounds; round++) {
    for (const [name, root] of round % 2 ? [...copies].reverse() : copies) results.get(name).push(await run(root));
}

for (const [name, runs] of results) {
    if (copies.length > 1) console.log(`\n==== ${name}`);
    for (const r of runs) {
        for (const [step, f] of Object.entries(r.figures)) {
            if (f && typeof f === "object" && "ms" in f) console.log(`${step}: ${f.ms.toFixed(1)} ms drawn, ${f.script.toFixed(1)} ms script (${f.all.map((x) => x.toFixed(0)).join(" ")})`);
        }
        if (r.figures.error) console.log(r.figures.error);
    }
    const pooled = new Map();
    for (const r of runs) {
        for (const [step, xs] of r.cpuTimes) {
            if (!pooled.has(step)) pooled.set(step, []);
            pooled.get(step).push(...xs);
            if (runs.length > 1) console.log(`${step}: main thread CPU until drawn ${med(xs).toFixed(1)} ms in this round (${xs.map((x) => x.toFixed(0)).join(" ")})`);
        }
    }
    for (const [step, xs] of pooled) {
        console.log(`${step}: main thread CPU until drawn ${med(xs).toFixed(1)} ms${runs.length > 1 ? `, median of ${runs.length} rounds' ${xs.length} steps` : ` (${xs.map((x) => x.toFixed(0)).join(" ")})`}`);
    }
    printSteps(runs);
    printDetails(runs.at(-1));
}
