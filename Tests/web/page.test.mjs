// The calculator page in a real browser engine (Debian's headless chromium) under the stand-in
// host of harness/host.js: the scenarios of harness/checks.js run inside the page and report back
// through chromium's dump of the finished page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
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
];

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
