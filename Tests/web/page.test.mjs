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
    ["editor", "checks=editor"],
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

test("the answer column in real time", { skip: browser ? false : "chromium is not installed", timeout: 150_000 }, async () => {
    const checks = await liveChecks("checks=layout");
    assert.ok(Array.isArray(checks) && checks.length > 0, JSON.stringify(checks));
    const failed = checks.filter((c) => !c.ok).map((c) => `${c.name}: ${c.detail}`);
    assert.deepEqual(failed, []);
});
