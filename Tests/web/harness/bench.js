// Timings of the page in a real browser engine: pasting long sheets and typing in one. Each time runs
// from the moment the text reaches the page until the frame that shows it has been drawn. The
// figures go back to the test through a picture request, the one kind of request the page's content
// security policy lets through to its own server.
const h = window.__harness;
const $ = (s) => document.querySelector(s);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// After the next frame: a task queued from inside the frame callback runs once that frame is drawn.
const nextFrame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));

// A price list: a name, an item number and a price, the shape of a pasted inventory.
function priceList(count) {
    const lines = [];
    let cents = 0n;
    for (let i = 1; i <= count; i++) {
        const price = (i * 7919) % 100000;
        cents += BigInt(price);
        lines.push(`Widget item ${i} ${Math.floor(price / 100)}.${String(price % 100).padStart(2, "0")}`);
    }
    return { text: lines.join("\n"), cents };
}

function money(cents) {
    const whole = (cents / 100n).toString().replace(/\B(?=(\d{3})+(?!\d))/g, ",");
    return `${whole}.${String(cents % 100n).padStart(2, "0")}`;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function paste(count) {
    const { text, cents } = priceList(count);
    const times = [];
    const script = []; // the page's own work, before the browser draws the frame
    let shown = "";
    for (let round = 0; round < 3; round++) {
        h.send({ text: "" });
        await nextFrame();
        await sleep(50);
        performance.mark(`paste ${count} start`);
        const start = performance.now();
        h.send({ text });
        script.push(performance.now() - start);
        await nextFrame();
        times.push(performance.now() - start);
        performance.mark(`paste ${count} end`);
        shown = $("#result").innerText;
    }
    return { ms: median(times), all: times, script: median(script), shown, expected: money(cents) };
}

async function keystroke(count) {
    const { text } = priceList(count);
    h.send({ text });
    await nextFrame();
    await sleep(200);
    const input = $("#input");
    const times = [];
    const script = [];
    for (let k = 0; k < 9; k++) {
        // A digit typed into a line in the middle of the sheet, where the caret is.
        const at = text.indexOf("\n", Math.floor((text.length * (k + 1)) / 10));
        input.focus();
        input.setSelectionRange(at, at);
        performance.mark("keystroke start");
        const start = performance.now();
        document.execCommand("insertText", false, "5");
        script.push(performance.now() - start);
        await nextFrame();
        times.push(performance.now() - start);
        performance.mark("keystroke end");
        await sleep(30);
    }
    return { ms: median(times), all: times, script: median(script) };
}

// Typing where the caret already is, in the middle of a long sheet: several keystrokes in a row.
async function typing(count) {
    const { text } = priceList(count);
    h.send({ text });
    await nextFrame();
    await sleep(200);
    const input = $("#input");
    const at = text.indexOf("\n", Math.floor(text.length / 2));
    input.focus();
    input.setSelectionRange(at, at);
    document.execCommand("insertText", false, "1");
    await nextFrame();
    await sleep(200);
    const times = [];
    const script = [];
    for (let k = 0; k < 9; k++) {
        performance.mark("typing start");
        const start = performance.now();
        document.execCommand("insertText", false, String(k));
        script.push(performance.now() - start);
        await nextFrame();
        times.push(performance.now() - start);
        performance.mark("typing end");
        await sleep(30);
    }
    return { ms: median(times), all: times, script: median(script) };
}

async function main() {
    for (let waited = 0; waited < 5000 && h.readies === 0; waited += 25) await sleep(25);
    const q = new URLSearchParams(location.search);
    const [small, large] = (q.get("sizes") ?? "2000,10000").split(",").map(Number);
    // only=paste|keystroke|typing runs one kind of measurement (for harness/trace.mjs).
    const only = q.get("only");
    const wanted = (name) => !only || only === name;
    const report = { small, large };
    try {
        if (wanted("paste")) {
            report.pasteSmall = await paste(small);
            report.pasteLarge = await paste(large);
        }
        if (wanted("keystroke")) report.keystroke = await keystroke(small);
        if (wanted("typing")) report.typing = await typing(small);
    } catch (e) {
        report.error = String(e && e.stack);
    }
    new Image().src = "/__harness/report?data=" + encodeURIComponent(JSON.stringify(report));
}

main();
