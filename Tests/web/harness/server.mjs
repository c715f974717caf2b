// Serves the calculator page over loopback HTTP the way the application serves it, with a stand-in
// host: index.html gets the harness script host.js put in front of its own scripts, so that
// window.PENDRA_HOST and the "pendra" message handler exist before the page runs.
//
//   node Tests/web/harness/server.mjs [port]     prints the address it listens on

import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import path from "node:path";

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageRoot = path.resolve(here, "../../../Resources/web");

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

export function startServer(port = 0) {
    const server = createServer(async (req, res) => {
        const url = new URL(req.url, "http://127.0.0.1");
        let pathname = decodeURIComponent(url.pathname);
        let root = pageRoot;
        if (pathname.startsWith("/__harness/")) {
            root = here;
            pathname = pathname.slice("/__harness".length);
        }
        if (pathname === "/" || pathname === "") pathname = "/index.html";
        const file = path.resolve(root, "." + pathname);
        try {
            if (!inside(root, file)) throw new Error("outside");
            let body = await readFile(file);
            if (root === pageRoot && pathname === "/index.html") {
                const extra = url.searchParams.has("checks")
                    ? '<script src="/__harness/host.js"></script><script type="module" src="/__harness/checks.js"></script>'
                    : '<script src="/__harness/host.js"></script>';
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
