// Debian's headless chromium driven over the DevTools protocol through a pipe, so that nothing
// listens on a port: for the tools and tests that need the browser's own input events (keys as a
// person presses them) or its traces.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { findBrowser } from "./server.mjs";

// Starts a browser; `send(method, params, sessionId)` calls the protocol, `listen(fn)` hears its
// events, `close()` ends it and removes its profile.
export async function launch() {
    const browser = findBrowser();
    if (!browser) throw new Error("chromium is not installed");
    const profile = await mkdtemp(path.join(tmpdir(), "pendra-devtools-"));
    const child = spawn(browser, ["--headless", "--no-sandbox", "--disable-gpu", "--window-size=1000,800", `--user-data-dir=${profile}`,
        "--remote-debugging-pipe", "about:blank"], { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
    const toBrowser = child.stdio[3];
    const fromBrowser = child.stdio[4];
    let nextId = 1;
    const pending = new Map();
    const listeners = [];
    let buffer = "";
    fromBrowser.on("data", (chunk) => {
        buffer += chunk.toString("utf8");
        for (let end = buffer.indexOf("\0"); end >= 0; end = buffer.indexOf("\0")) {
            const message = JSON.parse(buffer.slice(0, end));
            buffer = buffer.slice(end + 1);
            if (message.id && pending.has(message.id)) {
                const { resolve, reject } = pending.get(message.id);
                pending.delete(message.id);
                if (message.error) reject(new Error(JSON.stringify(message.error)));
                else resolve(message.result);
            } else {
                for (const listen of listeners) listen(message);
            }
        }
    });
    function send(method, params = {}, sessionId) {
        const id = nextId++;
        toBrowser.write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + "\0");
        return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
    }
    return {
        send,
        listen: (fn) => listeners.push(fn),
        async close() {
            const ended = new Promise((resolve) => child.once("exit", resolve));
            child.kill();
            await ended;
            // The browser's helper processes may still be writing their last files as it ends.
            await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        },
    };
}

// A page of its own in the browser: `session` is the id for `send`.
export async function openPage(browser, url) {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    await browser.send("Page.navigate", { url }, sessionId);
    return sessionId;
}
