// The calculator page in a real browser engine (Debian's headless chromium) under the stand-in
// host of harness/host.js: the scenarios of harness/checks.js run inside the page and report back
// through chromium's dump of the finished page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { startServer, findBrowser } from "./harness/server.mjs";
import { launch, openPage } from "./harness/devtools.mjs";
import { evaluateSheet } from "../../Resources/web/js/engine.js";
import { formatValue } from "../../Resources/web/js/format.js";

const browser = findBrowser();

function dumpPage(url, profile) {
    return new Promise((resolve, reject) => {
        execFile(
            browser,
            ["--headless", "--no-sandbox", "--disable-gpu", `--user-data-dir=${profile}`, "--virtual-time-budget=20000",
                "--dump-dom", url],
            { timeout: 90_000, maxBuffer: 16 * 1024 * 1024 },
            (error, stdout) => (error && !stdout ? reject(error) : resolve(stdout)),
        );
    });
}

function unescapeHtml(text) {
    return text.replace(/&(lt|gt|quot|#39|amp);/g, (_, e) => ({ lt: "<", gt: ">", quot: '"', "#39": "'", amp: "&" })[e]);
}

const scenarios = [
    ["basic", "checks=basic"],
    ["pictures", "checks=pictures&ocr=1&holdocr=1"],
    ["arabic", "checks=arabic&lang=ar&ocr=1&holdocr=1"],
    ["marks", "checks=marks"],
    ["look", "checks=look"],
];

// The scenarios in which the browser edits lines itself: it edits on its layout, so they run on the
// frames it draws.
const liveScenarios = [
    ["editor", "checks=editor"],
    ["limits", "checks=limits&lines=10005"],
    ["held lines emptied", "checks=heldEmptied&lines=10005"],
];

// A scenario that needs the browser's own frames (scrolling, changes of size) runs in real time and
// sends its findings to the server.
async function liveChecks(query) {
    let report;
    const got = new Promise((resolve) => {
        report = resolve;
    });
    const server = await startServer(0, { report });
    const profile = await mkdtemp(path.join(tmpdir(), "pendra-live-"));
    const child = spawn(browser, ["--headless", "--no-sandbox", "--disable-gpu", "--window-size=1000,800",
        `--user-data-dir=${profile}`, `http://127.0.0.1:${server.address().port}/?${query}&live=1`], { stdio: "ignore" });
    try {
        let timer;
        const timeout = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error("no report in 120 s")), 120_000);
        });
        return await Promise.race([got, timeout]).finally(() => clearTimeout(timer));
    } finally {
        const ended = new Promise((resolve) => child.once("exit", resolve));
        child.kill();
        await ended;
        server.closeAllConnections();
        server.close();
        await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
}

test("the page under a stand-in host", { skip: browser ? false : "chromium is not installed" }, async (t) => {
    const server = await startServer(0);
    const base = `http://127.0.0.1:${server.address().port}/`;
    try {
        for (const [name, query] of scenarios) {
            await t.test(name, async () => {
                const profile = await mkdtemp(path.join(tmpdir(), "pendra-page-"));
                try {
                    const dom = await dumpPage(`${base}?${query}`, profile);
                    const m = /<pre id="harness-report">([\s\S]*?)<\/pre>/.exec(dom);
                    assert.ok(m, `the ${name} scenario left no report`);
                    const checks = JSON.parse(unescapeHtml(m[1]));
                    assert.ok(checks.length > 0);
                    const failed = checks.filter((c) => !c.ok).map((c) => `${c.name}: ${c.detail}`);
                    assert.deepEqual(failed, []);
                } finally {
                    await rm(profile, { recursive: true, force: true });
                }
            });
        }
    } finally {
        server.close();
    }
});

test("the page's own edits in real time", { skip: browser ? false : "chromium is not installed", timeout: 240_000 }, async (t) => {
    for (const [name, query] of liveScenarios) {
        await t.test(name, async () => {
            const checks = await liveChecks(query);
            assert.ok(Array.isArray(checks) && checks.length > 0, JSON.stringify(checks));
            const failed = checks.filter((c) => !c.ok).map((c) => `${c.name}: ${c.detail}`);
            assert.deepEqual(failed, []);
        });
    }
});

test("the answer column in real time", { skip: browser ? false : "chromium is not installed", timeout: 150_000 }, async () => {
    const checks = await liveChecks("checks=layout");
    assert.ok(Array.isArray(checks) && checks.length > 0, JSON.stringify(checks));
    const failed = checks.filter((c) => !c.ok).map((c) => `${c.name}: ${c.detail}`);
    assert.deepEqual(failed, []);
});

// Keys as a person presses them (the browser's own input events, so its own caret moves run too),
// in a sheet long enough that most of its lines are out of view: the caret goes where the keys say,
// the typing lands there, the caret's line is brought into view, and the sheet's answer is that of
// its text worked out afresh.
test("keys pressed far apart in a long sheet", { skip: browser ? false : "chromium is not installed", timeout: 120_000 }, async () => {
    const server = await startServer(0);
    const chromium = await launch();
    try {
        const session = await openPage(chromium, `http://127.0.0.1:${server.address().port}/`);
        const send = (method, params) => chromium.send(method, params, session);
        const page = async (expression) => {
            const { result, exceptionDetails } = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
            assert.equal(exceptionDetails, undefined, JSON.stringify(exceptionDetails));
            return result.value;
        };
        // Two frames drawn after each key, as a person would wait to see it.
        const settle = () => page("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 0))))");
        const KEYS = { Home: [36, "Home"], End: [35, "End"], Backspace: [8, "Backspace"] };
        const press = async (combo) => {
            const parts = combo.split("+");
            const key = parts.pop();
            const modifiers = (parts.includes("Ctrl") ? 2 : 0) | (parts.includes("Shift") ? 8 : 0);
            const [code, name] = KEYS[key] ?? [key.toUpperCase().charCodeAt(0), `Digit${key}`];
            const text = KEYS[key] ? {} : { text: key };
            await send("Input.dispatchKeyEvent", { type: KEYS[key] ? "rawKeyDown" : "keyDown", key, code: name, windowsVirtualKeyCode: code, modifiers, ...text });
            await send("Input.dispatchKeyEvent", { type: "keyUp", key, code: name, windowsVirtualKeyCode: code, modifiers });
            await settle();
        };
        for (let waited = 0; waited < 10_000 && !(await page("window.__harness?.readies > 0")); waited += 100) await new Promise((r) => setTimeout(r, 100));

        const lines = Array.from({ length: 2000 }, (_, i) => `Item ${i + 1} ${((i * 7919) % 100000) / 100}`);
        await page(`window.__harness.send({ text: ${JSON.stringify(lines.join("\n"))} })`);
        await settle();
        // Into the sheet with the pointer, at its top.
        await page("document.getElementById('scroller').scrollTop = 0");
        await settle();
        const box = await page("(() => { const r = document.querySelector('#input .ln').getBoundingClientRect(); return [r.left + 20, r.top + r.height / 2]; })()");
        for (const type of ["mousePressed", "mouseReleased"]) await send("Input.dispatchMouseEvent", { type, x: box[0], y: box[1], button: "left", clickCount: 1 });
        await settle();

        // The text, the selection, whether the line of the caret (at `caret`, the moving end) is in
        // view, and the sheet's answer as shown.
        const state = (caret) => page(`(() => {
            const input = document.getElementById("input");
            const scroller = document.getElementById("scroller").getBoundingClientRect();
            const text = input.value;
            const line = text.slice(0, ${caret}).split("\\n").length - 1;
            const el = input.querySelectorAll(".ln")[line].getBoundingClientRect();
            return { text, start: input.selectionStart, end: input.selectionEnd, inView: el.top >= scroller.top && el.bottom <= scroller.bottom,
                shown: document.getElementById("result").textContent };
        })()`);
        const end = (text) => text.length;
        // [what, keys, the text after, the selection after, where the caret is]
        const cases = [
            ["Ctrl+End from the top goes to the last line's end", ["Ctrl+End"], (t) => t, (t) => [end(t), end(t)], end],
            ["typing there", ["5"], (t) => t + "5", (t) => [end(t), end(t)], end],
            ["Ctrl+Home goes to the first line", ["Ctrl+Home"], (t) => t, () => [0, 0], () => 0],
            ["typing there", ["7"], (t) => "7" + t, () => [1, 1], () => 1],
            ["Ctrl+End from the top again, and Backspace", ["Ctrl+End", "Backspace"], (t) => t.slice(0, -1), (t) => [end(t), end(t)], end],
            ["Ctrl+Shift+Home selects up to the start", ["Ctrl+Shift+Home"], (t) => t, (t) => [0, end(t)], () => 0],
            ["Ctrl+Shift+End from there selects to the end", ["Ctrl+Shift+End"], (t) => t, (t) => [end(t), end(t)], end],
            ["Ctrl+Home, then Ctrl+Shift+End selects it all", ["Ctrl+Home", "Ctrl+Shift+End"], (t) => t, (t) => [0, end(t)], end],
            ["typing over the whole sheet", ["4"], () => "4", () => [1, 1], () => 1],
        ];
        let text = lines.join("\n");
        for (const [what, keys, after, selection, caret] of cases) {
            for (const key of keys) await press(key);
            text = after(text);
            const now = await state(caret(text));
            assert.ok(now.text === text, `${what}: the text (${JSON.stringify(now.text.slice(0, 40))}…${JSON.stringify(now.text.slice(-40))})`);
            assert.deepEqual([now.start, now.end], selection(text), `${what}: the selection`);
            assert.ok(now.inView, `${what}: the caret's line is in view`);
            const fresh = evaluateSheet(text).answer.map((v) => formatValue(v, 2)).join(" · ");
            assert.equal(now.shown, fresh, `${what}: the sheet's answer`);
        }
    } finally {
        await chromium.close();
        server.closeAllConnections();
        server.close();
    }
});
