// The page asks for every module it will import as soon as its markup is read (index.html's
// modulepreload links), so that no module waits for the one importing it to arrive first. A module
// added, renamed or dropped without its link would make the page's start slower or ask for a missing
// file: the links must name exactly the modules reachable from the page's script.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../Resources/web");

// The modules a module imports, statically or with import(), as paths under the page's folder.
function importsOf(file) {
    const source = readFileSync(path.join(web, file), "utf8");
    const found = new Set();
    // Statements at the start of a line (an import list may span lines), and import() anywhere.
    const patterns = [
        /^(?:import|export)\b[^;]*?\bfrom\s*["'](\.{1,2}\/[^"']+)["']/gm,
        /^import\s*["'](\.{1,2}\/[^"']+)["']/gm,
        /\bimport\s*\(\s*["'](\.{1,2}\/[^"']+)["']\s*\)/g,
    ];
    for (const pattern of patterns) {
        for (const [, target] of source.matchAll(pattern)) found.add(path.posix.join(path.posix.dirname(file), target));
    }
    return found;
}

test("index.html preloads exactly the modules its script imports", () => {
    const html = readFileSync(path.join(web, "index.html"), "utf8");
    const [, entry] = html.match(/<script type="module" src="([^"]+)"><\/script>/) ?? [];
    assert.ok(entry, "the page has a module script");
    const preloaded = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map(([, href]) => href);
    assert.equal(new Set(preloaded).size, preloaded.length, "no module is preloaded twice");

    const reachable = new Set();
    const queue = [entry];
    while (queue.length) {
        for (const next of importsOf(queue.shift())) {
            if (next !== entry && !reachable.has(next)) {
                reachable.add(next);
                queue.push(next);
            }
        }
    }
    assert.ok(reachable.size > 5, "the page's modules are found");
    assert.deepEqual([...preloaded].sort(), [...reachable].sort());
});
