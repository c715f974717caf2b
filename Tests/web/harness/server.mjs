// Serves the calculator page over loopback HTTP the way the application serves it, with a stand-in
// host: index.html gets the harness script host.js put in front of its own scripts, so that
// window.PENDRA_HOST and the "pendra" message handler exist before the page runs.
//
//   node Tests/web/harness/server.mjs [port]     prints the address it listens on

import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import { accessSync, constants } from "node:fs";
import path from "node:path";

const here = path.dirname(fileURLToPath(import.meta.url));
// The page's sources, or the page as the program ships it (the build's folder "web", where its modules
// are one bundle) when PENDRA_PAGE_ROOT names that.
export const pageRoot = process.env.PENDRA_PAGE_ROOT
    ? path.resolve(process.env.PENDRA_PAGE_ROOT)
    : path.resolve(here, "../../../Resources/web");

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
};

function inside(root, file) {
    const rel = path.relative(root, file);
    return rel !== "" && !rel.startsWith("..") && !path.isAbsolute(rel);
}

// Debian's chromium on the PATH, or null.
export function findBrowser() {
    for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser"]) {
            const candidate = path.join(dir, name);
            try {
                accessSync(candidate, constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    return null;
}

// `report`, when given, receives the parsed JSON a page sends to /__harness/report?data=….
// `root` serves another copy of the page (harness/trace.mjs compares two).
export function startServer(port = 0, { report, root: webRoot = pageRoot } = {}) {
    const server = createServer(async (req, res) => {
        const url = new URL(req.url, "http://127.0.0.1");
        let pathname = decodeURIComponent(url.pathname);
        if (pathname === "/__harness/report") {
            res.writeHead(204);
            res.end();
            if (report) {
                try {
                    report(JSON.parse(url.searchParams.get("data") ?? "null"));
                } catch (e) {
                    report({ error: String(e) });
                }
            }
            return;
        }
        let root = webRoot;
        if (pathname.startsWith("/__harness/")) {
            root = here;
            pathname = pathname.slice("/__harness".length);
        }
        if (pathname === "/" || pathname === "") pathname = "/index.html";
        const file = path.resolve(root, "." + pathname);
        try {
            if (!inside(root, file)) throw new Error("outside");
            let body = await readFile(file);
            if (root === webRoot && pathname === "/index.html") {
                const driver = url.searchParams.has("checks") ? "checks.js" : url.searchParams.has("bench") ? (url.searchParams.get("driver") ?? "bench") + ".js" : null;
                const extra =
                    '<script src="/__harness/host.js"></script>' +
                    (driver ? `<script type="module" src="/__harness/${driver}"></script>` : "");
                body = Buffer.from(body.toString("utf8").replace("<meta charset=\"utf-8\">", "<meta charset=\"utf-8\">" + extra));
            }
            res.writeHead(200, {
                "Content-Type": TYPES[path.extname(file).toLowerCase()] ?? "application/octet-stream",
                "Content-Length": body.length,
                "Cross-Origin-Opener-Policy": "same-origin",
                "Cross-Origin-Embedder-Policy": "require-corp",
                "Cache-Control": "no-cache",
            });
            res.end(body);
        } catch {
            res.writeHead(404);
            res.end();
        }
    });
    return new Promise((resolve) => {
        server.listen(port, "127.0.0.1", () => resolve(server));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const server = await startServer(Number(process.argv[2] ?? 0));
    console.log(`http://127.0.0.1:${server.address().port}/`);
}
