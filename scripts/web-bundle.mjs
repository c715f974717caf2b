// Builds the calculator page as the program ships it: the page's ES modules joined into one module,
// so the web view fetches, parses and links one script instead of one per module, and index.html
// without the module preloads that only the separate modules need.
//
//   node scripts/web-bundle.mjs SOURCE_DIR OUT_DIR      (the build runs it on Resources/web)
//
// Each module becomes a function scope of its own, run once in the order the browser would run the
// modules (depth first, imports in the order written, each after everything it imports), and hands
// on a frozen object of its exports, from which the modules that import it take their names. So a
// module's own names never meet another module's, and a name no module declares still means what it
// meant. A module's exports are taken when it has run: an export that could still change after that
// (`let`, `var`) cannot be carried this way, and is refused, as are import cycles, default exports,
// `export *`, dynamic imports and import.meta. What is refused stops the build with the reason.

import { readFileSync, writeFileSync, mkdirSync, copyFileSync, readdirSync, statSync, renameSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

export class BundleError extends Error {}

const IMPORT_START = /^import\b/;
const EXPORT_START = /^export\b/;
const DECLARATION = /^export\s+(?:async\s+)?(function\*?|const|class)\s+([A-Za-z_$][\w$]*)/;
const SPECIFIER = /^([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?$/;

// The names of one `{ a, b as c }` list, as [imported, local] pairs.
function specifiers(list, where) {
    return list
        .split(",")
        .map((part) => part.trim())
        .filter((part) => part !== "")
        .map((part) => {
            const match = SPECIFIER.exec(part);
            if (!match) throw new BundleError(`${where}: cannot read "${part}"`);
            return [match[1], match[2] ?? match[1]];
        });
}

// One module's source split into its imports, its exported names and its body without either.
// Import and export statements are read where a module's top level has them: at the start of a line.
export function parseModule(source, name) {
    if (/\bimport\s*\(/.test(source) || /\bimport\.meta\b/.test(source)) {
        throw new BundleError(`${name}: dynamic imports and import.meta cannot be bundled`);
    }
    const lines = source.split("\n");
    const imports = [];
    const exports = [];
    const body = [];
    for (let i = 0; i < lines.length; i++) {
        const line = lines[i];
        if (IMPORT_START.test(line)) {
            let statement = line;
            while (!/;\s*(\/\/.*)?$/.test(statement) && i + 1 < lines.length) statement += "\n" + lines[++i];
            const where = `${name}:${i + 1}`;
            let match;
            if ((match = /^import\s*\{([^}]*)\}\s*from\s*"([^"]+)"\s*;/.exec(statement))) {
                imports.push({ from: match[2], names: specifiers(match[1], where) });
            } else if ((match = /^import\s*\*\s*as\s+([A-Za-z_$][\w$]*)\s+from\s*"([^"]+)"\s*;/.exec(statement))) {
                imports.push({ from: match[2], namespace: match[1] });
            } else if ((match = /^import\s*"([^"]+)"\s*;/.exec(statement))) {
                imports.push({ from: match[1], names: [] });
            } else {
                throw new BundleError(`${where}: cannot bundle this import: ${statement.split("\n")[0]}`);
            }
            body.push("");
            continue;
        }
        if (EXPORT_START.test(line)) {
            const match = DECLARATION.exec(line);
            if (!match) {
                throw new BundleError(`${name}:${i + 1}: cannot bundle this export (only function, const and class declarations): ${line}`);
            }
            exports.push(match[2]);
            body.push(line.replace(/^export\s+/, ""));
            continue;
        }
        body.push(line);
    }
    return { imports, exports, body: body.join("\n") };
}

// The modules reachable from `entry`, in the order they run. `read(file)` gives a module's source;
// files are named relative to the folder of the entry, with "/" between parts.
export function orderModules(entry, read) {
    const modules = new Map();
    const order = [];
    const visiting = [];
    function visit(file) {
        if (modules.has(file)) return;
        const cycle = visiting.indexOf(file);
        if (cycle >= 0) throw new BundleError(`import cycle: ${[...visiting.slice(cycle), file].join(" -> ")}`);
        visiting.push(file);
        const module = parseModule(read(file), file);
        for (const importDecl of module.imports) {
            if (!importDecl.from.startsWith("./") && !importDecl.from.startsWith("../")) {
                throw new BundleError(`${file}: only relative imports can be bundled: "${importDecl.from}"`);
            }
            importDecl.file = path.posix.normalize(path.posix.join(path.posix.dirname(file), importDecl.from));
            visit(importDecl.file);
        }
        visiting.pop();
        modules.set(file, module);
        order.push(file);
    }
    visit(entry);
    return order.map((file) => ({ file, ...modules.get(file) }));
}

// The one module that runs `entry` and everything it imports, with the same effects.
export function bundle(entry, read) {
    const modules = orderModules(entry, read);
    const exportsOf = new Map(modules.map((m) => [m.file, new Set(m.exports)]));
    const sources = modules.map((m) => read(m.file)).join("\n");
    const names = new Map();
    modules.forEach((m, index) => {
        const base = m.file.replace(/\.m?js$/, "").replace(/[^\w$]/g, "_");
        let name = `$bundled_${base}`;
        // Never a name some module already uses.
        while (sources.includes(name)) name = `$bundled${index}_${base}`;
        names.set(m.file, name);
    });
    const out = [
        `// The calculator page in one module, built by scripts/web-bundle.mjs from ${entry} and the`,
        "// modules it imports: edit those, not this.",
    ];
    for (const m of modules) {
        const seen = new Set();
        for (const name of m.exports) {
            if (seen.has(name)) throw new BundleError(`${m.file}: "${name}" is exported twice`);
            seen.add(name);
        }
        const head = [];
        for (const importDecl of m.imports) {
            const from = names.get(importDecl.file);
            if (importDecl.namespace) {
                head.push(`const ${importDecl.namespace} = ${from};`);
                continue;
            }
            for (const [imported] of importDecl.names) {
                if (!exportsOf.get(importDecl.file).has(imported)) {
                    throw new BundleError(`${m.file}: ${importDecl.file} exports no "${imported}"`);
                }
            }
            if (importDecl.names.length > 0) {
                const list = importDecl.names.map(([imported, local]) => (imported === local ? local : `${imported}: ${local}`));
                head.push(`const { ${list.join(", ")} } = ${from};`);
            }
        }
        out.push(
            "",
            `// ${m.file}`,
            `const ${names.get(m.file)} = (() => {`,
            ...head,
            m.body.replace(/\s+$/, ""),
            `return Object.freeze({ __proto__: null${m.exports.map((name) => `, ${name}`).join("")} });`,
            "})();",
        );
    }
    return out.join("\n") + "\n";
}

const PRELOADS = /(?:[ \t]*<!--(?:(?!-->)[\s\S])*-->\s*)?(?:[ \t]*<link rel="modulepreload"[^>]*>\s*\n)+/;

// index.html as shipped: the module preloads go, the entry script stays where it was.
export function shippedIndex(html, entry) {
    if (!html.includes(`<script type="module" src="${entry}"></script>`)) {
        throw new BundleError(`index.html: no module script "${entry}"`);
    }
    const shipped = html.replace(PRELOADS, "");
    if (shipped.includes("modulepreload")) throw new BundleError("index.html: the module preloads must stand together");
    return shipped;
}

function copyTree(from, to, skip) {
    mkdirSync(to, { recursive: true });
    for (const name of readdirSync(from)) {
        const source = path.join(from, name);
        if (skip(source)) continue;
        if (statSync(source).isDirectory()) copyTree(source, path.join(to, name), skip);
        else copyFileSync(source, path.join(to, name));
    }
}

// Writes `outDir` in full from `sourceDir`: index.html as shipped, the bundle in place of the entry
// module, every other file but the modules as it is. A file is replaced only once written in whole.
export function buildPage(sourceDir, outDir, entry = "js/app.js") {
    const read = (file) => readFileSync(path.join(sourceDir, file), "utf8");
    const bundled = bundle(entry, read);
    const html = shippedIndex(read("index.html"), entry);
    const modules = path.join(sourceDir, path.dirname(entry));
    copyTree(sourceDir, outDir, (file) => file === path.join(sourceDir, "index.html") ||
        (path.dirname(file) === modules && /\.m?js$/.test(file)));
    const write = (file, text) => {
        const target = path.join(outDir, file);
        mkdirSync(path.dirname(target), { recursive: true });
        writeFileSync(target + ".part", text);
        renameSync(target + ".part", target);
    };
    write(entry, bundled);
    write("index.html", html);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [sourceDir, outDir] = process.argv.slice(2);
    if (!sourceDir || !outDir) {
        console.error("usage: node scripts/web-bundle.mjs SOURCE_DIR OUT_DIR");
        process.exit(2);
    }
    try {
        buildPage(sourceDir, outDir);
    } catch (error) {
        console.error(`web-bundle: ${error instanceof BundleError ? error.message : error.stack}`);
        process.exit(1);
    }
}
