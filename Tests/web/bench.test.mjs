// Timings of the calculator page in Debian's headless chromium (real time, not the virtual time of
// page.test.mjs): pasting 2,000 and 10,000 lines, one keystroke in a 2,000-line sheet after moving
// the caret to another line, and keystrokes typed in a row at the caret. The times are reported,
// not judged: a shared machine's load would make a limit flaky. The goals are 250 ms for a paste
// and 16 ms (one frame) for a keystroke.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { cpus, loadavg, tmpdir } from "node:os";
import path from "node:path";
import { startServer, findBrowser } from "./harness/server.mjs";

const browser = findBrowser();

test("speed of the page on long sheets", { skip: browser ? false : "chromium is not installed", timeout: 180_000 }, async (t) => {
    let report;
    const got = new Promise((resolve) => {
        report = resolve;
    });
    const server = await startServer(0, { report });
    const profile = await mkdtemp(path.join(tmpdir(), "pendra-bench-"));
    const sizes = process.env.PENDRA_BENCH_SIZES ?? "2000,10000";
    const url = `http://127.0.0.1:${server.address().port}/?bench=1&sizes=${sizes}`;
    const child = spawn(browser, ["--headless", "--no-sandbox", "--disable-gpu", "--window-size=1000,800",
        `--user-data-dir=${profile}`, url], { stdio: "ignore" });
    try {
        let timer;
        const timeout = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error("no report in 150 s")), 150_000);
        });
        const figures = await Promise.race([got, timeout]).finally(() => clearTimeout(timer));
        assert.equal(figures.error, undefined, figures.error);
        for (const name of ["pasteSmall", "pasteLarge"]) {
            assert.equal(figures[name].shown, figures[name].expected, `${name}: the sheet's answer`);
        }
        const line = (name, what) =>
            `${what}: ${figures[name].ms.toFixed(1)} ms until drawn, ${figures[name].script.toFixed(1)} ms of it the page's own ` +
            `script and layout (runs: ${figures[name].all.map((x) => x.toFixed(1)).join(", ")}; load average ${loadavg()[0].toFixed(1)} ` +
            `on ${cpus().length} cores)`;
        t.diagnostic(line("pasteSmall", `paste ${figures.small} lines, computed and drawn`));
        t.diagnostic(line("pasteLarge", `paste ${figures.large} lines, computed and drawn`));
        t.diagnostic(line("keystroke", `one keystroke in a ${figures.small}-line sheet, each on another line`));
        t.diagnostic(line("typing", `typing at the caret in a ${figures.small}-line sheet`));
    } finally {
        const ended = new Promise((resolve) => child.once("exit", resolve));
        child.kill();
        await ended;
        server.closeAllConnections();
        server.close();
        // The browser's helper processes may still be writing their last files as it ends.
        await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
});
