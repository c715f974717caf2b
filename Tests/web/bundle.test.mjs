// The page as shipped is one module joined from the page's modules (scripts/web-bundle.mjs). These
// tests run joined modules and check that they do what the separate modules do: small made-up
// modules for each rule of the joining, the page's own engine against its sources on every sheet of
// the engine's tables, and the shipped files against the sources they were built from
// (PENDRA_PAGE_ROOT, the build's page folder; without it that last test is skipped).
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { bundle, parseModule, shippedIndex, BundleError } from "../../scripts/web-bundle.mjs";
import { evaluateSheet } from "../../Resources/web/js/engine.js";
import { formatValue } from "../../Resources/web/js/format.js";
import { dayNumber } from "../../Resources/web/js/dates.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const sources = path.resolve(here, "../../Resources/web");

// Runs the bundle of `files` (name -> source) from `entry`; what the entry module leaves in
// globalThis.bundleOut is the result.
async function run(files, entry = "main.js") {
    const text = bundle(entry, (file) => {
        if (!(file in files)) throw new Error(`no module ${file}`);
        return files[file];
    });
    const key = `bundleOut${Math.random().toString(36).slice(2)}`;
    globalThis.bundleLog = [];
    await import("data:text/javascript," + encodeURIComponent(text.replaceAll("bundleOut", key)));
    const out = globalThis[key];
    delete globalThis[key];
    return { out, log: globalThis.bundleLog, text };
}

test("joined modules run as the separate modules do", async (t) => {
    const cases = [
        {
            name: "each module runs once, after what it imports, in the order the imports are written",
            files: {
                "main.js": 'import { b } from "./b.js";\nimport { c } from "./c.js";\nbundleLog.push("main");\nglobalThis.bundleOut = b + c;\n',
                "b.js": 'import { d } from "./d.js";\nbundleLog.push("b");\nexport const b = d + 1;\n',
                "c.js": 'import { d } from "./d.js";\nbundleLog.push("c");\nexport const c = d + 10;\n',
                "d.js": 'bundleLog.push("d");\nexport const d = 100;\n',
            },
            out: 211,
            log: ["d", "b", "c", "main"],
        },
        {
            name: "the same top-level name in two modules stays each module's own",
            files: {
                "main.js": 'import { fromA } from "./a.js";\nimport { fromB } from "./b.js";\nconst x = "main";\nglobalThis.bundleOut = [fromA(), fromB(), x];\n',
                "a.js": 'const x = "a";\nexport function fromA() { return x; }\n',
                "b.js": 'const x = "b";\nexport function fromB() { return x; }\n',
            },
            out: ["a", "b", "main"],
        },
        {
            name: "a name a module does not declare is not another module's",
            files: {
                "main.js": 'import "./a.js";\nglobalThis.bundleOut = typeof secret;\n',
                "a.js": 'const secret = 1;\nbundleLog.push(secret);\n',
            },
            out: "undefined",
            log: [1],
        },
        {
            name: "renamed and namespace imports, functions, classes and async functions",
            files: {
                "main.js": [
                    "import {",
                    "    twice as double,",
                    "    Box,",
                    '} from "./lib.js";',
                    'import * as L from "./lib.js";',
                    "globalThis.bundleOut = [double(2), new Box(3).value, L.twice(5), Object.keys(L).sort(), Object.isFrozen(L)];",
                    "",
                ].join("\n"),
                "lib.js": "export function twice(n) { return 2 * n; }\nexport class Box { constructor(v) { this.value = v; } }\nexport async function later() {}\n",
            },
            out: [4, 3, 10, ["Box", "later", "twice"], true],
        },
        {
            name: "a function used before its declaration, called from a module that imports it",
            files: {
                "main.js": 'import { early } from "./a.js";\nglobalThis.bundleOut = early();\n',
                "a.js": "const value = helper();\nexport function early() { return value; }\nfunction helper() { return 7; }\n",
            },
            out: 7,
        },
        {
            name: "modules in folders are named from the importing module's folder",
            files: {
                "js/main.js": 'import { a } from "./sub/a.js";\nglobalThis.bundleOut = a;\n',
                "js/sub/a.js": 'import { b } from "../b.js";\nexport const a = b * 2;\n',
                "js/b.js": "export const b = 21;\n",
            },
            entry: "js/main.js",
            out: 42,
        },
    ];
    for (const c of cases) {
        await t.test(c.name, async () => {
            const { out, log } = await run(c.files, c.entry);
            assert.deepEqual(out, c.out);
            if (c.log) assert.deepEqual(log, c.log);
        });
    }
});

test("what cannot be joined stops the build with the reason", () => {
    const refused = [
        [{ "main.js": 'import { a } from "./a.js";\n', "a.js": 'import { m } from "./main.js";\nexport const a = 1;\n' }, /import cycle: main\.js -> a\.js -> main\.js/],
        [{ "main.js": 'import { a } from "./a.js";\n', "a.js": "export let a = 1;\n" }, /a\.js:1: cannot bundle this export/],
        [{ "main.js": "export default 1;\n" }, /cannot bundle this export/],
        [{ "main.js": 'export * from "./a.js";\n' }, /cannot bundle this export/],
        [{ "main.js": "export { x };\nconst x = 1;\n" }, /cannot bundle this export/],
        [{ "main.js": 'const m = import("./a.js");\n' }, /dynamic imports/],
        [{ "main.js": "const u = import.meta.url;\n" }, /import\.meta/],
        [{ "main.js": 'import { nothere } from "./a.js";\n', "a.js": "export const a = 1;\n" }, /a\.js exports no "nothere"/],
        [{ "main.js": 'import { a } from "lib";\n' }, /only relative imports/],
        [{ "main.js": 'import a from "./a.js";\n', "a.js": "" }, /cannot bundle this import/],
        [{ "main.js": "export function f() {}\nexport function f() {}\n" }, /exported twice/],
    ];
    for (const [files, reason] of refused) {
        assert.throws(() => bundle("main.js", (file) => files[file]), (e) => e instanceof BundleError && reason.test(e.message), JSON.stringify(files));
    }
});

test("a name the joining needs is never one the modules use", async () => {
    const files = {
        "main.js": 'import { a } from "./a.js";\nconst $bundled_a = "mine";\nglobalThis.bundleOut = [a, $bundled_a];\n',
        "a.js": "export const a = 1;\n",
    };
    const { out } = await run(files);
    assert.deepEqual(out, [1, "mine"]);
});

// Every sheet the engine's tables try, the joined engine gives what the separate modules give.
test("the page's engine joined answers every sheet of its tables as its sources do", async () => {
    const read = (file) =>
        file === "js/check.js"
            ? 'import { evaluateSheet } from "./engine.js";\nimport { formatValue } from "./format.js";\nglobalThis.bundleOut = { evaluateSheet, formatValue };\n'
            : readFileSync(path.join(sources, file), "utf8");
    const key = "bundleOut";
    await import("data:text/javascript," + encodeURIComponent(bundle("js/check.js", read)));
    const joined = globalThis[key];
    delete globalThis[key];

    const sheets = [];
    for (const name of ["engine.test.mjs", "sums.test.mjs", "words.test.mjs", "expression.test.mjs"]) {
        for (const match of readFileSync(path.join(here, name), "utf8").matchAll(/\[\s*("(?:[^"\\\n]|\\.)*")\s*,/g)) {
            sheets.push(JSON.parse(match[1]));
        }
    }
    for (const name of ["receipt.txt", "receipt-ar.txt"]) sheets.push(readFileSync(path.join(here, "harness", name), "utf8"));
    assert.ok(sheets.length > 300, `only ${sheets.length} sheets found`);

    const today = dayNumber(2024, 3, 12);
    const shown = (engine, text) => {
        const result = engine.evaluateSheet(text, { today });
        return JSON.stringify({
            lines: result.lines.map((l) => [l.kind, l.error ?? null, l.value ? engine.formatValue(l.value, 4) : null, l.stated ? engine.formatValue(l.stated, 4) : null, !!l.notAdded]),
            answer: result.answer.map((v) => engine.formatValue(v, 4)),
        });
    };
    for (const text of sheets) {
        assert.equal(shown(joined, text), shown({ evaluateSheet, formatValue }, text), JSON.stringify(text));
    }
});

// The joining reads exports line by line; each module's real exports, as node links them, must be
// what it read (one name per exported declaration).
test("the exports read from each of the page's modules are the module's own", async () => {
    const files = readdirSync(path.join(sources, "js")).filter((f) => f.endsWith(".js"));
    let checked = 0;
    for (const file of files) {
        const parsed = parseModule(readFileSync(path.join(sources, "js", file), "utf8"), file);
        let real;
        try {
            real = await import(pathToFileURL(path.join(sources, "js", file)).href);
        } catch (e) {
            // A module that needs a document (the editor, the app) cannot run under node.
            assert.match(String(e), /is not defined/, file);
            continue;
        }
        assert.deepEqual([...parsed.exports].sort(), Object.keys(real).sort(), file);
        checked++;
    }
    assert.ok(checked >= files.length - 4, `only ${checked} of ${files.length} modules checked`);
});

test("the shipped page is the current bundle of the sources", { skip: process.env.PENDRA_PAGE_ROOT ? false : "PENDRA_PAGE_ROOT is not set" }, () => {
    const built = process.env.PENDRA_PAGE_ROOT;
    const read = (file) => readFileSync(path.join(sources, file), "utf8");
    assert.equal(readFileSync(path.join(built, "js/app.js"), "utf8"), bundle("js/app.js", read), "js/app.js is not the bundle of the sources: build again");
    const index = readFileSync(path.join(built, "index.html"), "utf8");
    assert.equal(index, shippedIndex(read("index.html"), "js/app.js"));
    assert.doesNotMatch(index, /modulepreload/);
    assert.match(index, /<script type="module" src="js\/app\.js"><\/script>/);
    assert.equal(readFileSync(path.join(built, "styles.css"), "utf8"), read("styles.css"));
});
