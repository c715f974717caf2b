// Scenarios run inside the page under the stand-in host; the findings end up as JSON in
// <pre id="harness-report">, which page.test.mjs reads from chromium's dump of the page.
const q = new URLSearchParams(location.search);
const h = window.__harness;
const STORE = "harness.report";
const report = JSON.parse(sessionStorage.getItem(STORE) ?? "[]");
const check = (name, ok, detail = "") => report.push({ name, ok: Boolean(ok), detail: String(detail) });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const $ = (s) => document.querySelector(s);
// What the application's test run reads: rendered text, "" for a missing or hidden element.
const shown = (s) => ($(s) && !$(s).hidden ? $(s).innerText : "");
const posts = (cmd) => h.posted.filter((m) => m.cmd === cmd);
const lastSet = (key) => posts("set").filter((m) => m.key === key).at(-1)?.value;
const input = () => $("#input");
const PNG =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
const MARK = "المسألة…";
// Hands the page a sheet and waits until it is drawn (the page shows no working mark any more). In
// real time it also waits for two frames, as a person sees the sheet before typing into it: the
// browser's own edits go astray in lines it has not laid out yet, and under virtual time the page's
// hold on the frame can give up before any frame has come.
async function sendText(text) {
    h.send({ text });
    await until(() => !shown("#aimsg").includes(MARK));
    if (q.has("live")) await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 0))));
}

async function until(test, ms = 3000) {
    for (let waited = 0; waited < ms && !test(); waited += 25) await sleep(25);
    return test();
}

function finish() {
    sessionStorage.removeItem(STORE);
    if (q.has("live")) {
        // Without virtual time there is no dump of the page: the findings go to the harness's server.
        new Image().src = "/__harness/report?data=" + encodeURIComponent(JSON.stringify(report));
        return;
    }
    const pre = document.createElement("pre");
    pre.id = "harness-report";
    pre.textContent = JSON.stringify(report);
    document.body.append(pre);
}

async function basic() {
    if (sessionStorage.getItem("harness.phase") === "reloaded") {
        sessionStorage.removeItem("harness.phase");
        check("a reload keeps the sheet", input().value === "7 + 8", input().value);
        check("a reload shows its answer", shown("#result") === "15.00", shown("#result"));
        return;
    }
    check("ready is posted once", h.readies === 1 && posts("ready").length === 1, h.readies);
    check("the four functions exist at ready", h.definedAtReady.join() === "function,function,function,function", h.definedAtReady);
    check("no picture button without text recognition", $("#picture").hidden);
    check("the file input takes images only", $("#picture-input").accept === "image/*", $("#picture-input").accept);
    check("a content security policy is in force", /default-src 'none'/.test($('meta[http-equiv="Content-Security-Policy"]')?.content ?? ""));

    h.send({ text: "12 + 30" });
    check("a sheet handed over is worked on until it is drawn", shown("#result") === "42.00" && shown("#aimsg").includes(MARK),
        shown("#aimsg"));
    await until(() => !shown("#aimsg").includes(MARK));
    check("text is computed into #result", shown("#result") === "42.00", shown("#result"));
    check("#aimsg is empty with nothing to say", shown("#aimsg") === "", shown("#aimsg"));
    check("the text replaces the sheet", input().value === "12 + 30", input().value);
    await until(() => lastSet("sheet") === "12 + 30");
    check("the sheet is saved through set", lastSet("sheet") === "12 + 30", lastSet("sheet"));

    $("#answer").click();
    check("the sheet's answer is copied", posts("copy").at(-1)?.text === "42.00", JSON.stringify(posts("copy")));
    document.querySelector(".ans").click();
    check("a line's answer is copied", posts("copy").length === 2 && posts("copy")[1].text === "42.00", JSON.stringify(posts("copy")));

    const places = $("#places");
    places.value = "4";
    places.dispatchEvent(new Event("change"));
    check("places are saved through set", lastSet("places") === "4", lastSet("places"));
    await sendText("10 / 3");
    await until(() => shown("#result") === "3.3333");
    check("answers follow the places", shown("#result") === "3.3333", shown("#result"));

    h.clipboard = "5\n6";
    await sendText("12 + 30");
    $("#append").click();
    await until(() => shown("#result") === "53.0000");
    check("Add asks for the clipboard's text", posts("readText").length === 1 && Number.isInteger(posts("readText")[0].id));
    check("Add puts it at the end", input().value === "12 + 30\n5\n6", JSON.stringify(input().value));
    check("several answers are totalled", shown("#result") === "53.0000" && $("#answer-label").textContent === "Total", shown("#result"));
    check("the bar shows count, average, minimum and maximum in the same places",
        shown("#stat-count") === "3" && shown("#stat-average") === "17.6667" && shown("#stat-min") === "5.0000" && shown("#stat-max") === "42.0000",
        [shown("#stat-count"), shown("#stat-average"), shown("#stat-min"), shown("#stat-max")]);

    h.clipboard = " \n ";
    $("#paste").click();
    await until(() => shown("#aimsg") !== "");
    check("Paste asks the application", posts("paste").length === 1);
    check("an empty clipboard is told", shown("#aimsg") === "The clipboard is empty.", shown("#aimsg"));
    check("an empty clipboard leaves the sheet", input().value === "12 + 30\n5\n6");

    await sendText("10\n1/0");
    await until(() => shown("#aimsg").includes("zero"));
    check("division by zero says so", shown("#aimsg") === "Line 2: Division by zero", shown("#aimsg"));
    check("the answer column says so too", document.querySelectorAll(".ans")[1].textContent === "Division by zero");
    check("no NaN or Infinity anywhere", !/NaN|Infinity/.test(document.body.innerText));

    // Long reasons and many subtotals are shown whole, not cut with "…".
    await sendText("200 eur to usd\n100 AED\n50 SAR\n30 USD\n12345678901 EUR\n75 GBP\n9000 JPY");
    await until(() => shown("#result").includes("JPY"));
    const reason = document.querySelectorAll(".ans")[0];
    check("a long reason fits its line's height", reason.scrollHeight <= reason.clientHeight + 1 && reason.scrollWidth <= reason.clientWidth + 1,
        `${reason.scrollWidth}×${reason.scrollHeight} in ${reason.clientWidth}×${reason.clientHeight}`);
    const result = $("#result");
    const parts = [...result.children];
    check("every subtotal is in the footer", parts.length === 6 && shown("#result") === parts.map((p) => p.textContent).join(" · "), shown("#result"));
    check("no subtotal is cut", result.scrollWidth <= result.clientWidth + 1 && parts.every((p) => p.scrollWidth <= p.clientWidth + 1),
        `${result.scrollWidth} in ${result.clientWidth}`);

    // Long values are shown whole, never cut with "…": in smaller type within their line's height, or,
    // too long even for that, under the line, which grows to hold them, the lines below level with
    // their answers.
    await sendText("123456789012345678 * 98765\nUSD 98765432109876.55 * 1000\n-2^126\n1");
    await until(() => shown("#result").includes("USD"));
    const rows = [...document.querySelectorAll("#lines .row")].filter((r) => r.lineIndex < 4).sort((a, b) => a.lineIndex - b.lineIndex);
    const values = rows.map((r) => r.lastChild);
    check("long values are whole", values.map((a) => a.textContent).join(" | ") ===
        "12,193,209,766,804,320,887,670.0000 | USD 98,765,432,109,876,550.0000 | " +
        "-85,070,591,730,234,615,865,843,651,857,942,052,864.0000 | 1.0000",
        values.map((a) => a.textContent).join(" | "));
    // The text's own box as well: a right-aligned text that overflows runs out on the left, which
    // scrollWidth does not count.
    const inside = (a) => {
        const range = document.createRange();
        range.selectNodeContents(a);
        const text = range.getBoundingClientRect();
        const box = a.getBoundingClientRect();
        return text.left >= box.left - 0.5 && text.right <= box.right + 0.5;
    };
    check("no value is cut", values.every((a) => a.scrollWidth <= a.clientWidth + 1 && a.scrollHeight <= a.clientHeight + 1 && inside(a)),
        values.map((a) => `${a.scrollWidth}×${a.scrollHeight} in ${a.clientWidth}×${a.clientHeight}`).join(", "));
    const top = (el) => el.getBoundingClientRect().top;
    const lines = [...input().querySelectorAll(".ln")];
    check("a value taller than its line moves the lines below down, level with their answers",
        rows.every((r, i) => Math.abs(top(r) - top(lines[i])) < 1 && (i === 0 || top(r) >= values[i - 1].getBoundingClientRect().bottom - 0.5)) &&
        values[1].getBoundingClientRect().height <= parseFloat(getComputedStyle(rows[1]).minHeight) + 0.5,
        rows.map((r, i) => `${top(r)}/${top(lines[i])}`).join(", "));

    // A value written × 10ⁿ has no digit groups to break between; in the narrowest column (a narrow
    // window) it breaks between its digits rather than running out of its place.
    document.documentElement.style.setProperty("--column-width", "14rem");
    await sendText("-2^200");
    await until(() => shown("#result").includes("10"));
    const scaled = [...document.querySelectorAll("#lines .row")].find((r) => r.lineIndex === 0).lastChild;
    check("a value × 10ⁿ is whole in the narrowest column", scaled.textContent === "-1.6069380442589902755419620923411626025 × 10⁶⁰" && inside(scaled),
        `${scaled.textContent}: ${JSON.stringify(scaled.getBoundingClientRect())}`);
    document.documentElement.style.removeProperty("--column-width");

    h.send({ image: PNG });
    await sleep(50);
    check("a picture without text recognition is not offered", $("#offer").hidden);
    check("and the page says why", shown("#aimsg").includes("not available"), shown("#aimsg"));
    check("no working mark", !shown("#aimsg").includes(MARK));

    // Typing that never pauses for the save's wait is still written every 2 s, so a crash takes at
    // most that much of it; the application ending takes the rest at once.
    await sendText("1");
    await until(() => lastSet("sheet") === "1");
    const before = posts("set").length;
    input().focus();
    input().setSelectionRange(1, 1);
    const typedAt = [];
    for (let k = 0; k < 30; k++) {
        document.execCommand("insertText", false, "0");
        typedAt.push([performance.now(), input().value]);
        await sleep(100);
    }
    const written = posts("set").slice(before).filter((m) => m.key === "sheet").map((m) => m.value);
    const typedBy = (ms) => typedAt.filter(([at]) => at - typedAt[0][0] <= ms).at(-1)[1];
    check("steady typing is written within 2 s of its first key", written.length >= 1 && written[0].length >= typedBy(1900).length,
        JSON.stringify([written, typedBy(1900)]));
    check("and the sheet is not written at every key", written.length <= 2, written.length);
    const kept = window.pendraKeep();
    check("the application ending has the whole sheet at once", kept.sheet === input().value && kept["sheet.head"] === null &&
        lastSet("sheet") === input().value, JSON.stringify([kept, lastSet("sheet")]));
    check("and nothing is left to write after it", JSON.stringify(window.pendraKeep()) === JSON.stringify(kept) &&
        posts("set").length === before + written.length + 1, posts("set").length - before);

    await sendText("7 + 8");
    await until(() => shown("#result") === "15.0000");
    places.value = "2";
    places.dispatchEvent(new Event("change"));
    sessionStorage.setItem("harness.phase", "reloaded");
    sessionStorage.setItem(STORE, JSON.stringify(report));
    location.reload();
    return "reloading";
}

async function pictures() {
    check("the picture button shows with text recognition", !$("#picture").hidden);
    await sendText("1 + 1");
    h.send({ image: PNG });
    await until(() => !$("#offer").hidden);
    check("a picture is offered", !$("#offer").hidden);
    check("the offer has the keyboard", document.activeElement === $("#offer-read"), document.activeElement?.id);
    check("no working mark before the yes", !shown("#aimsg").includes(MARK), shown("#aimsg"));
    $("#offer-read").click();
    await until(() => posts("ocr").length === 1);
    const request = posts("ocr")[0];
    check("reading posts ocr with the picture", request && request.images.length === 1 && request.images[0] === PNG && Number.isInteger(request.id));
    check("the message holds the working mark while it waits", shown("#aimsg").includes(MARK), shown("#aimsg"));
    check("the sheet waits too", input().value === "1 + 1");
    window.pendraOcr(request.id, "Bread 2.49\nMilk 3.19");
    await until(() => shown("#result") === "5.68");
    check("recognised text becomes the sheet", input().value === "Bread 2.49\nMilk 3.19", JSON.stringify(input().value));
    check("and is computed", shown("#result") === "5.68", shown("#result"));
    check("the working mark goes", !shown("#aimsg").includes(MARK), shown("#aimsg"));

    h.send({ pictures: [PNG, PNG] });
    await until(() => !$("#offer").hidden);
    check("several pictures are offered together", /2 pictures/.test(shown("#offer-text")), shown("#offer-text"));
    document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    check("Escape dismisses the offer", $("#offer").hidden);
    check("and sends nothing", posts("ocr").length === 1);

    h.send({ image: PNG });
    await until(() => !$("#offer").hidden);
    $("#offer-read").click();
    await until(() => posts("ocr").length === 2);
    h.send({ image: PNG });
    await until(() => !$("#offer").hidden);
    $("#offer-read").click();
    await until(() => posts("ocr").length === 3);
    window.pendraOcr(posts("ocr")[1].id, "999");
    await sleep(50);
    check("an older reading's reply is ignored", input().value === "Bread 2.49\nMilk 3.19" && shown("#aimsg").includes(MARK));
    window.pendraOcr(posts("ocr")[2].id, "  ");
    await until(() => !shown("#aimsg").includes(MARK));
    check("a picture without text is told", shown("#aimsg") === "No text was found in the picture.", shown("#aimsg"));
    check("and leaves the sheet", input().value === "Bread 2.49\nMilk 3.19");
}

async function arabic() {
    check("the page runs right to left", document.documentElement.dir === "rtl" && document.documentElement.lang === "ar");
    await sendText("١٢ + ٣٠");
    await until(() => shown("#result") === "42.00");
    check("answers use Western digits", shown("#result") === "42.00", shown("#result"));
    await sendText("1/0");
    await until(() => shown("#aimsg") !== "");
    check("messages are in Arabic", shown("#aimsg") === "السطر 1: قسمة على صفر", shown("#aimsg"));
    h.send({ image: PNG });
    await until(() => !$("#offer").hidden);
    $("#offer-read").click();
    await until(() => posts("ocr").length === 1);
    check("the Arabic working message shows its mark", shown("#aimsg") === "جارٍ قراءة المسألة…", shown("#aimsg"));
}

async function marks() {
    const rowsShown = () => [...document.querySelectorAll(".ans")].map((a) => a.textContent);
    await sendText("");
    await until(() => shown("#aimsg") !== "");
    check("an empty sheet answers at once with a message", shown("#aimsg").startsWith("Nothing to add up yet") && shown("#result") === "",
        [shown("#aimsg"), shown("#result")]);
    await sendText("Groceries\nfor the week");
    await until(() => shown("#aimsg") === "No line holds a number to add up.");
    check("a sheet of words says it holds no number", shown("#aimsg") === "No line holds a number to add up.", shown("#aimsg"));

    await sendText("10\n12 + 3)\n(2 + 3\n12 + 30 = 40");
    await until(() => shown("#result") === "57.00");
    check("a line not understood is marked and not counted", shown("#result") === "57.00", shown("#result"));
    check("the marks are in the answer column", rowsShown()[1] === "A “)” without its “(”" &&
        document.querySelectorAll(".ans")[1].classList.contains("error"), rowsShown());
    check("the message names the first marked line and counts the others",
        shown("#aimsg") === "Line 2: A “)” without its “(” (and 1 more marked lines)", shown("#aimsg"));
    const added = document.querySelectorAll(".row")[2].querySelector(".added");
    check("the bracket supplied to close a line is shown", added && added.textContent === ")" && getComputedStyle(added).color !== "rgba(0, 0, 0, 0)");
    const wrong = document.querySelectorAll(".ans")[3];
    wrong.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
    check("a wrong written answer is marked", wrong.classList.contains("mismatch") && wrong.title.startsWith("Written 40.00; the line works out to 42.00"), wrong.title);

    // A line nested past what the engine takes, and one with a word it cannot read, are marked;
    // the rest of the sheet is still answered, not the sheet before it.
    await sendText("10\n" + "(".repeat(600) + "1" + ")".repeat(600) + "\n1.5 hours at 40 per hour\n32");
    await until(() => shown("#result") === "42.00", 10000);
    check("a line nested too deeply is marked and the sheet answered", shown("#result") === "42.00" &&
        rowsShown().includes("Too deeply nested") && rowsShown().includes("I can't read “at”"), [shown("#result"), rowsShown()]);

    await sendText("6.02e23 × 1000");
    await until(() => shown("#result").startsWith("602,"));
    const ans = document.querySelector(".ans");
    ans.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
    const full = "602,000,000,000,000,000,000,000,000.00";
    check("a long answer can be read whole in its hint", ans.title.startsWith(full) && $("#answer").title.startsWith(full), ans.title);
    ans.click();
    check("and is copied whole", posts("copy").at(-1)?.text === full, posts("copy").at(-1)?.text);

    await sendText("$10\n€5\n$2.50");
    await until(() => shown("#result") === "$12.50 · €5.00");
    check("several currencies get a subtotal each", shown("#result") === "$12.50 · €5.00" && $("#answer-label").textContent === "Subtotals",
        [shown("#result"), $("#answer-label").textContent]);

    // Long texts go in without the browser's editing; the page's own undo brings the old text back.
    await sendText("1\n2");
    await until(() => shown("#result") === "3.00");
    await sendText("5\n6\n7");
    await until(() => shown("#result") === "18.00");
    const key = (k, shift) => input().dispatchEvent(new KeyboardEvent("keydown", { key: k, ctrlKey: true, shiftKey: shift, bubbles: true, cancelable: true }));
    key("z", false);
    check("Ctrl+Z undoes a replaced sheet", input().value === "1\n2" && shown("#result") === "3.00", JSON.stringify(input().value));
    key("Z", true);
    check("Ctrl+Shift+Z redoes it", input().value === "5\n6\n7" && shown("#result") === "18.00", JSON.stringify(input().value));

    input().focus();
    input().setSelectionRange(1, 1);
    const data = new DataTransfer();
    data.setData("text/plain", "0\n100");
    input().dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    check("pasted lines go in at the caret", input().value === "50\n100\n6\n7" && shown("#result") === "163.00", JSON.stringify(input().value));
    key("z", false);
    check("and Ctrl+Z takes them out again", input().value === "5\n6\n7", JSON.stringify(input().value));
}

// The editor: one element per line in chunks. Edits that join or split lines, the browser's own
// edits read back, input methods, copies, undo, and right-to-left lines.
const lineEls = () => [...input().querySelectorAll(".ln")];
// Every chunk holds lines, and every line holds its text in one text node (or a lone <br> when empty).
const tidy = () =>
    [...input().children].every((c) => c.className === "chunk") &&
    lineEls().every((el) => el.childNodes.length === 1 &&
        (el.firstChild.nodeType === Node.TEXT_NODE ? !/\n/.test(el.firstChild.data) : el.firstChild.nodeName === "BR"));
const beforeInput = (inputType, data = null) =>
    input().dispatchEvent(new InputEvent("beforeinput", { inputType, data, bubbles: true, cancelable: true }));
const ctrl = (k, shift = false) =>
    input().dispatchEvent(new KeyboardEvent("keydown", { key: k, ctrlKey: true, shiftKey: shift, bubbles: true, cancelable: true }));

async function editor() {
    // [what, sheet, selection, action, sheet after, caret after, answer after]
    const cases = [
        ["Enter splits a line", "1230\n5", [2, 2], () => beforeInput("insertParagraph"), "12\n30\n5", 3, "47.00"],
        ["Backspace at a line's start joins it to the line above", "12\n30\n5", [3, 3], () => beforeInput("deleteContentBackward"), "1230\n5", 2, "1,235.00"],
        ["Delete at a line's end joins the next line", "12\n30\n5", [2, 2], () => beforeInput("deleteContentForward"), "1230\n5", 2, "1,235.00"],
        ["typing over a selection of lines replaces it", "12\n30\n5", [1, 4], () => beforeInput("insertText", "9"), "190\n5", 2, "195.00"],
        ["the browser's own new paragraph is read back", "1230\n5", [2, 2], () => document.execCommand("insertParagraph"), "12\n30\n5", 3, "47.00"],
        ["the browser's own join is read back", "12\n30\n5", [3, 3], () => document.execCommand("delete"), "1230\n5", 2, "1,235.00"],
        ["a line break typed by the browser is read back", "1\n2", [1, 1], () => document.execCommand("insertText", false, "0\n7"), "10\n7\n2", 4, "19.00"],
    ];
    for (const [what, sheet, [a, b], act, want, caret, answer] of cases) {
        await sendText(sheet);
        input().focus();
        input().setSelectionRange(a, b);
        act();
        check(what, input().value === want && shown("#result") === answer && tidy(),
            JSON.stringify([input().value, shown("#result"), tidy(), input().innerHTML.slice(0, 200)]));
        check(`${what}: the caret`, input().selectionStart === caret && input().selectionEnd === caret, [input().selectionStart, input().selectionEnd]);
        ctrl("z");
        check(`${what}: Ctrl+Z`, input().value === sheet && tidy(), JSON.stringify(input().value));
        ctrl("Z", true);
        check(`${what}: Ctrl+Shift+Z`, input().value === want && shown("#result") === answer, JSON.stringify(input().value));
    }

    // Keys typed one after the other are one undo step; the browser's own undo runs the editor's.
    await sendText("7\n5");
    input().focus();
    input().setSelectionRange(1, 1);
    for (const d of ["1", "2", "3"]) document.execCommand("insertText", false, d);
    check("typing goes into its line", input().value === "7123\n5" && shown("#result") === "7,128.00", JSON.stringify(input().value));
    ctrl("z");
    check("one Ctrl+Z takes the typed run back", input().value === "7\n5" && shown("#result") === "12.00", JSON.stringify(input().value));
    beforeInput("historyRedo");
    check("the browser's redo gives it again", input().value === "7123\n5", JSON.stringify(input().value));

    // Focused before its window had the focus, the sheet kept no caret of the browser's: the window
    // taking the focus places it again where the sheet's selection was.
    await sendText("12\n30");
    input().focus();
    input().setSelectionRange(4, 4);
    getSelection().removeAllRanges();
    window.dispatchEvent(new Event("focus"));
    check("the window's focus gives the sheet its caret again",
        getSelection().rangeCount === 1 && input().contains(getSelection().focusNode) && input().selectionStart === 4 &&
            input().selectionEnd === 4,
        [getSelection().rangeCount, input().selectionStart, input().selectionEnd]);

    // An input method changes its word in place until it is done: the line follows each change,
    // and the finished word is one undo step.
    await sendText("Rent 1200\n5");
    input().focus();
    input().setSelectionRange(9, 9);
    const node = lineEls()[0].firstChild;
    for (const word of ["0", "00", "000"]) {
        node.data = "Rent 1200" + word;
        getSelection().collapse(node, node.data.length);
        input().dispatchEvent(new InputEvent("input", { inputType: "insertCompositionText", data: word, isComposing: true, bubbles: true }));
    }
    check("an input method's word is read as it changes", input().value === "Rent 1200000\n5" && shown("#result") === "1,200,005.00",
        JSON.stringify([input().value, shown("#result")]));
    ctrl("z");
    check("and is taken back in one step", input().value === "Rent 1200\n5", JSON.stringify(input().value));

    // Whatever else the browser leaves in the elements (a drop, a rich paste) is read as the lines
    // it shows, and put in order.
    await sendText("1\n2");
    lineEls()[0].innerHTML = "4<br><span>5</span>";
    const stray = document.createElement("div");
    stray.textContent = "8";
    input().append(stray);
    input().dispatchEvent(new InputEvent("input", { inputType: "insertFromDrop", bubbles: true }));
    check("elements the browser made are read as lines", input().value === "4\n5\n2\n8" && shown("#result") === "19.00" && tidy(),
        JSON.stringify([input().value, input().innerHTML.slice(0, 200)]));

    // Copy and cut give the text between the offsets, lines joined by a plain line break.
    await sendText("12\n30\n5");
    input().focus();
    input().setSelectionRange(1, 4);
    const copied = new DataTransfer();
    input().dispatchEvent(new ClipboardEvent("copy", { clipboardData: copied, bubbles: true, cancelable: true }));
    check("a copy across lines", copied.getData("text/plain") === "2\n3", JSON.stringify(copied.getData("text/plain")));
    const cut = new DataTransfer();
    input().dispatchEvent(new ClipboardEvent("cut", { clipboardData: cut, bubbles: true, cancelable: true }));
    check("a cut across lines", cut.getData("text/plain") === "2\n3" && input().value === "10\n5" && shown("#result") === "15.00",
        JSON.stringify([cut.getData("text/plain"), input().value]));
    ctrl("z");
    check("and Ctrl+Z puts it back", input().value === "12\n30\n5", JSON.stringify(input().value));
    input().setSelectionRange(0, input().value.length);
    const pasted = new DataTransfer();
    pasted.setData("text/plain", "6\r\n7");
    input().dispatchEvent(new ClipboardEvent("paste", { clipboardData: pasted, bubbles: true, cancelable: true }));
    check("a paste over everything, its line ends made plain", input().value === "6\n7" && shown("#result") === "13.00", JSON.stringify(input().value));

    // A long sheet: offsets reach lines in later chunks, and an edit there changes that line.
    const long = Array.from({ length: 300 }, (_, i) => `Item ${i + 1} ${i + 1}.00`);
    await sendText(long.join("\n"));
    const chunks = [...input().children];
    check("a long sheet is held in chunks", chunks.length > 2 && chunks.reduce((n, c) => n + c.children.length, 0) === 300, chunks.length);
    const at = long.slice(0, 250).join("\n").length;
    input().focus();
    input().setSelectionRange(at, at);
    check("an offset deep in the sheet", input().selectionStart === at, input().selectionStart);
    document.execCommand("insertText", false, "0");
    check("an edit deep in the sheet", input().value.split("\n")[249] === "Item 250 250.000" && shown("#result") === "45,150.00" &&
        input().value.split("\n").length === 300, JSON.stringify(input().value.split("\n").slice(248, 251)));

    // Right to left: an Arabic line reads from the right, and its answer is worked out.
    await sendText("المجموع ١٢\n5");
    const ar = lineEls()[0].firstChild;
    const box = (from) => {
        const r = document.createRange();
        r.setStart(ar, from);
        r.setEnd(ar, from + 1);
        return r.getBoundingClientRect().left;
    };
    check("an Arabic line runs right to left", box(0) > box(ar.data.length - 1), [box(0), box(ar.data.length - 1)]);
    input().focus();
    input().setSelectionRange(ar.data.length, ar.data.length);
    document.execCommand("insertText", false, "٣");
    check("typing Arabic digits", input().value === "المجموع ١٢٣\n5" && shown("#result") === "128.00", JSON.stringify([input().value, shown("#result")]));
}

// In real time (page.test.mjs runs this one without virtual time): the answer column builds rows
// only near the view and keeps every answer level with its line through edits, scrolls and a change
// of width.
async function layout() {
    await sendText("");
    await frames();
    // Editing a long sheet touches only the rows that change, and only the rows near the view exist.
    const long = Array.from({ length: 300 }, (_, i) => `Item ${i + 1} ${i + 1}.00`).join("\n");
    await sendText(long);
    await until(() => shown("#result") === "45,150.00");
    const rowsBefore = [...document.querySelectorAll(".row")];
    check("only the rows near the view are built", rowsBefore.length > 10 && rowsBefore.length < 150, rowsBefore.length);
    input().setSelectionRange(0, 0);
    $("#scroller").scrollTop = 0;
    await frames();
    const top = [...document.querySelectorAll(".row")];
    const at = long.indexOf("\n", long.indexOf("Item 10 "));
    input().setSelectionRange(at, at);
    document.execCommand("insertText", false, "0");
    await until(() => shown("#result") !== "45,150.00");
    const afterEdit = [...document.querySelectorAll(".row")];
    check("an edit keeps the other rows", afterEdit.length === top.length && afterEdit.every((r, k) => r === top[k]), afterEdit.length);
    check("and shows the line's new answer", levelRows().find((r) => r.text === "Item 10 10.000")?.answer === "10.00", JSON.stringify(levelRows().slice(8, 11)));
    // Answers kept from before are written again when the places change, and again when they change back.
    for (const [places, want] of [["4", "10.0000"], ["2", "10.00"]]) {
        $("#places").value = places;
        $("#places").dispatchEvent(new Event("change"));
        check(`the rows follow the places (${places})`, levelRows().find((r) => r.text === "Item 10 10.000")?.answer === want &&
            levelRows().find((r) => r.text === "Item 11 11.00")?.answer === want.replace("10", "11"), JSON.stringify(levelRows().slice(8, 11)));
    }
    document.execCommand("insertText", false, "\nItem 0 1000");
    await until(() => shown("#result") === "46,150.00");
    await frames();
    check("a new line moves the rows below it down", rowsLevel(), JSON.stringify(levelRows().slice(9, 13)));
    $("#scroller").scrollTop = $("#scroller").scrollHeight;
    await frames();
    const bottom = levelRows();
    check("scrolling builds the rows that come into view", bottom.at(-1)?.text === "Item 300 300.00" && bottom.at(-1)?.answer === "300.00" && rowsLevel(),
        JSON.stringify(bottom.at(-1)));
    // A jump of the view draws the rows in view for the frame that shows it, each with its line's
    // answer, and the rows around the view in the frame after.
    $("#scroller").scrollTop = ($("#scroller").scrollHeight - $("#scroller").clientHeight) / 2;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const view = $("#scroller").getBoundingClientRect();
    const pitch = parseFloat(getComputedStyle(input()).lineHeight);
    const within = (r) => r.top > view.top - pitch / 2 && r.top < view.bottom - pitch / 2;
    const jumped = levelRows();
    check("a jump of the view draws every row in view at once", rowsLevel() && jumped.filter(within).length >= Math.floor(view.height / pitch) - 1 &&
        jumped.every((r) => r.answer === r.text.split(" ").pop()), JSON.stringify(jumped));
    await frames();
    const around = levelRows();
    check("and the rows around the view in the frame after", rowsLevel() && around[0].top < view.top - pitch && around.at(-1).top > view.bottom + pitch,
        JSON.stringify([around[0], around.at(-1), view.top, view.bottom]));

    // Lines that wrap, other scripts and empty lines: every answer stays level with its line, also
    // after the sheet's width changes.
    const mixed = ["Rent 1200", `Notes ${"and more words ".repeat(20)}45`, "", "المجموع الفرعي ١٢٤٥", "Coffee ☕ 4.50", "\t\t12", "Last 3"];
    await sendText(mixed.join("\n"));
    await until(() => shown("#aimsg") === "" || shown("#result") !== "");
    await frames();
    check("answers are level with lines that wrap", rowsLevel() && levelRows().length === mixed.length, JSON.stringify(levelRows()));
    check("the long line wraps", levelRows()[1]?.height > 2 * levelRows()[0]?.height, JSON.stringify(levelRows()[1]));
    check("no text is cut off below the sheet", input().scrollHeight <= input().clientHeight + 1, [input().scrollHeight, input().clientHeight]);
    document.body.style.width = "520px";
    await frames();
    await frames();
    check("and stay level when the sheet narrows", rowsLevel() && input().scrollHeight <= input().clientHeight + 1, JSON.stringify(levelRows()));
    // Small changes of width, too small to change how many characters surely fit, still move
    // where a long line wraps.
    let steady = true;
    for (let width = 520; width < 580; width += 6) {
        document.body.style.width = `${width}px`;
        await frames();
        steady &&= rowsLevel();
    }
    check("and stay level through small changes of width", steady, JSON.stringify(levelRows()));
    document.body.style.width = "";
    await frames();
    await frames();
    check("and when it widens again", rowsLevel() && input().scrollHeight <= input().clientHeight + 1, JSON.stringify(levelRows()));

    // Chunks of lines out of view are not laid out: they take their lines' heights, so the lines
    // further down stay level with their answers, at any width.
    const notes = Array.from({ length: 400 }, (_, i) => (i < 200 && i % 3 === 0 ? `Note ${"and more words ".repeat(14)}${i}` : `Item ${i} ${i}`));
    await sendText(notes.join("\n"));
    await until(() => shown("#result") !== "");
    for (const [what, width, place] of [["at the end", "", 1], ["in the middle", "", 0.5], ["narrower, at the end", "560px", 1], ["narrower, in the middle", "560px", 0.55]]) {
        document.body.style.width = width;
        await frames();
        $("#scroller").scrollTop = ($("#scroller").scrollHeight - $("#scroller").clientHeight) * place;
        await frames();
        await frames();
        const level = linesLevel();
        check(`lines stay level with their answers below chunks out of view (${what})`, level.ok && level.seen >= 3, JSON.stringify(level));
    }
    document.body.style.width = "";
}

// Whether each answer row in view is level with its line in the editor.
function linesLevel() {
    const view = $("#scroller").getBoundingClientRect();
    const els = [...input().querySelectorAll(".ln")];
    let seen = 0;
    for (const row of document.querySelectorAll(".row")) {
        const top = row.getBoundingClientRect().top;
        if (top < view.top || top > view.bottom - 30) continue;
        const line = els[row.lineIndex];
        seen += 1;
        if (!line || Math.abs(line.getBoundingClientRect().top - top) > 0.5) {
            return { ok: false, seen, line: row.lineIndex, row: top, editor: line?.getBoundingClientRect().top };
        }
    }
    return { ok: true, seen };
}

// Two frames drawn: what a scroll or a change of size sets off has happened.
async function frames() {
    for (let k = 0; k < 2; k++) await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
}

// The rows in view, top to bottom, with where each is drawn, its line's text and its answer.
function levelRows() {
    return [...document.querySelectorAll(".row")]
        .map((row) => ({ top: row.getBoundingClientRect().top, height: row.getBoundingClientRect().height, text: lineEls()[row.lineIndex]?.textContent, answer: row.lastChild.textContent }))
        .sort((a, b) => a.top - b.top);
}

// A kept sheet longer than the page takes in (the host hands over the numbers 1 to 10,005, one a
// line): its first 10,000 lines are shown and worked out, the rest is held back and said, and what is
// kept stays whole whatever is done to the lines shown, also over a reload. A paste or a text handed
// over that would go past the limits is taken in whole lines up to them, and the page says so.
async function limits() {
    // What the application keeps of the sheet after the page's "set" messages: the sheet, or, with a
    // head beside it, the head's lines followed by the kept sheet's end from where the head says.
    const keptSheet = () => {
        const store = { ...h.initial };
        for (const m of posts("set")) {
            if (typeof m.value === "string") store[m.key] = m.value;
            else delete store[m.key];
        }
        const sheet = store.sheet ?? "";
        const m = /^(\d+):/.exec(store["sheet.head"] ?? "");
        if (!m || Number(m[1]) > sheet.length) return sheet;
        const head = store["sheet.head"].slice(m[0].length);
        const held = sheet.slice(Number(m[1]));
        return head === "" || held === "" || held.startsWith("\n") ? head + held : `${head}\n${held}`;
    };
    const LIMIT = 10_000;
    const all = Array.from({ length: LIMIT + 5 }, (_, i) => String(i + 1)).join("\n");
    const first = all.slice(0, all.indexOf("\n10001"));
    const paste = (text) => {
        const data = new DataTransfer();
        data.setData("text/plain", text);
        input().dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    };
    const undo = () => input().dispatchEvent(new KeyboardEvent("keydown", { key: "z", ctrlKey: true, bubbles: true, cancelable: true }));

    if (sessionStorage.getItem("harness.phase") !== "reloaded") {
        await until(() => shown("#result") !== "");
        check("a kept sheet shows its first lines only", input().value === first, input().value.split("\n").length);
        check("and works them out", shown("#result") === "50,005,000.00", shown("#result"));
        check("the page says what it holds back", /first 10,000 lines .* The 5 lines after them are kept/.test(shown("#held")), shown("#held"));
        check("opening the sheet saves nothing", posts("set").length === 0, JSON.stringify(posts("set").map((m) => m.key)));
        input().focus();
        input().setSelectionRange(0, 0);
        document.execCommand("insertText", false, "5\n");
        await until(() => posts("set").length > 0);
        check("an edit keeps the lines shown with the rest as it was", keptSheet() === "5\n" + all, keptSheet().length);
        check("and writes the lines shown only", posts("set").every((m) => (m.value ?? "").length < 100_000),
            JSON.stringify(posts("set").map((m) => [m.key, m.value?.length])));
        sessionStorage.setItem("harness.phase", "reloaded");
        sessionStorage.setItem(STORE, JSON.stringify(report));
        location.reload();
        return "reloading";
    }
    sessionStorage.removeItem("harness.phase");
    await until(() => shown("#result") !== "");
    check("a reload shows the edited lines", input().value === "5\n" + first, input().value.length);
    check("and still holds the rest", !$("#held").hidden && shown("#result") === "50,005,005.00", shown("#result"));

    $("#clear").click();
    check("Clear lets the held lines go too", $("#held").hidden && input().value === "", shown("#held"));
    await until(() => keptSheet() === "");
    check("and the sheet is kept empty", keptSheet() === "", keptSheet().length);
    undo();
    check("Undo holds them again", !$("#held").hidden && input().value === "5\n" + first, input().value.length);
    await until(() => keptSheet() !== "");
    check("and the whole sheet is kept again", keptSheet() === "5\n" + all, keptSheet().length);

    await sendText(all + "\n1\n2");
    check("a text handed over is taken up to the limit", input().value === first && $("#held").hidden, input().value.split("\n").length);
    check("and the page says what was left out",
        shown("#aimsg") === "Only the first 10,000 of the 10,007 lines were added: a sheet holds at most 10,000 lines and 250,000 characters.",
        shown("#aimsg"));
    input().focus();
    input().setSelectionRange(0, input().value.length);
    paste("1\n2\n3");
    check("a paste within the limits is taken whole", input().value === "1\n2\n3" && shown("#aimsg") === "", shown("#aimsg"));
    input().setSelectionRange(0, 0);
    paste("8\n".repeat(LIMIT));
    check("a paste that would go past them is taken in whole lines up to them",
        input().value === "8\n".repeat(LIMIT - 3) + "1\n2\n3", input().value.split("\n").length);
    check("and says so", shown("#aimsg").startsWith("Only the first 9,997 of the 10,000 lines were added"), shown("#aimsg"));
    $("#clear").click();
    paste("1\n2");
    const second = input().querySelectorAll(".ln")[1].getBoundingClientRect();
    const data = new DataTransfer();
    data.setData("text/plain", "7\n".repeat(LIMIT));
    input().querySelectorAll(".ln")[1].dispatchEvent(new DragEvent("drop", { dataTransfer: data, clientX: second.left + 1,
        clientY: second.top + second.height / 2, bubbles: true, cancelable: true }));
    check("text dragged in is taken as a paste, where it is let go", input().value === "1\n" + "7\n".repeat(LIMIT - 2) + "2" &&
        shown("#aimsg").startsWith("Only the first 9,998 of the 10,000 lines were added"), `${input().value.length} ${shown("#aimsg")}`);
    $("#clear").click();
    paste("12".repeat(130_000));
    check("a line longer than a whole sheet is not taken at all, nor cut", input().value === "" &&
        shown("#aimsg") === "Nothing was added: a sheet holds at most 10,000 lines and 250,000 characters.", shown("#aimsg"));
}

// A kept sheet longer than the page takes in, whose lines shown are all deleted by hand: the held
// lines stay, and Clear then lets them go for good, at once and also once a later edit brings the
// sheet back to the empty text it was cleared from.
async function heldEmptied() {
    const keptSheet = () => {
        const store = { ...h.initial };
        for (const m of posts("set")) {
            if (typeof m.value === "string") store[m.key] = m.value;
            else delete store[m.key];
        }
        return { sheet: store.sheet ?? "", head: store["sheet.head"] };
    };
    await until(() => shown("#result") !== "");
    input().focus();
    input().setSelectionRange(0, input().value.length);
    document.execCommand("delete");
    check("deleting every line shown leaves the sheet empty", input().value === "", input().value.length);
    check("and the rest still held", !$("#held").hidden, shown("#held"));
    await until(() => keptSheet().head !== undefined);
    check("and kept", /^\d+:$/.test(keptSheet().head ?? ""), keptSheet().head);
    $("#clear").click();
    check("Clear lets the held lines go", $("#held").hidden, shown("#held"));
    await until(() => keptSheet().head === undefined && keptSheet().sheet === "");
    check("and the sheet is kept empty at once", keptSheet().head === undefined && keptSheet().sheet === "",
        JSON.stringify([keptSheet().head, keptSheet().sheet.length]));
    input().focus();
    document.execCommand("insertText", false, "5");
    await until(() => keptSheet().sheet === "5");
    document.execCommand("delete");
    check("typing and deleting again does not bring them back", input().value === "" && $("#held").hidden, shown("#held"));
    await until(() => keptSheet().head !== undefined || keptSheet().sheet !== "5", 1500);
    check("nor keeps them again", keptSheet().head === undefined && keptSheet().sheet === "",
        JSON.stringify([keptSheet().head, keptSheet().sheet.length]));
}

// Whether the rows in view follow each other without gap or overlap, each as high as its line's
// text is when laid out in the text area's width, and each showing the text area's line at its
// place: the line a row's height says it is, counted from the first line.
function rowsLevel() {
    const rows = levelRows();
    const lines = input().value.split("\n");
    const first = document.querySelector("#lines").getBoundingClientRect().top;
    let y = first;
    let index = 0;
    const pitch = parseFloat(getComputedStyle(input()).lineHeight);
    for (const row of rows) {
        // Rows above the first in view are one line high when they hold no more than a short plain line.
        while (y < row.top - 0.5 && index < lines.length) {
            y += pitch;
            index += 1;
        }
        if (Math.abs(row.top - y) > 0.5) return false;
        if (row.text.replace(/\u200B/g, "").replace(/\)+$/, "") !== lines[index].replace(/\)+$/, "")) return false;
        y += row.height;
        index += 1;
    }
    return true;
}

// The page's colours in both appearances, and its footer laid out in the width it has.
async function look() {
    const root = document.documentElement;
    const channels = (c) => c.match(/[\d.]+/g).slice(0, 3).map(Number);
    const luminance = (c) => {
        const f = (v) => ((v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
        const [r, g, b] = channels(c);
        return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
    };
    const ratio = (a, b) => {
        const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
        return (x + 0.05) / (y + 0.05);
    };
    const probe = document.createElement("span");
    document.body.append(probe);
    const colour = (name) => {
        probe.style.color = `var(${name})`;
        return getComputedStyle(probe).color;
    };
    await sendText("");
    for (const appearance of ["light", "dark"]) {
        root.dataset.appearance = appearance;
        const grounds = ["--paper", "--bg", "--column"].map(colour);
        // Text needs 4.5:1 on every ground of the page; the faint marks (a supplied ")", the dash of no
        // answer) are symbols, which need 3:1.
        for (const [name, need] of [["--ink", 4.5], ["--muted", 4.5], ["--accent", 4.5], ["--error", 4.5], ["--warn", 4.5], ["--faint", 3]]) {
            const worst = Math.min(...grounds.map((g) => ratio(colour(name), g)));
            check(`${name} reaches ${need}:1 in the ${appearance} appearance`, worst >= need, worst.toFixed(2));
        }
        const example = getComputedStyle(input(), "::before").color;
        const paper = colour("--paper");
        check(`the example lines of an empty sheet are readable in the ${appearance} appearance`, ratio(example, paper) >= 4.5,
            ratio(example, paper).toFixed(2));
        const ground = luminance(getComputedStyle(document.body).backgroundColor);
        check(`the page's ground follows the ${appearance} appearance`, appearance === "dark" ? ground < 0.05 : ground > 0.8, ground.toFixed(3));
    }
    probe.remove();
    root.dataset.appearance = "light";

    // Subtotals in several currencies, with no figures beside them: they take the whole footer, on as
    // few lines as their widths need.
    await sendText("$1,234,567.89\n€987,654.32\n£55,555.55\n¥1,000,000\nCHF 12,345.67");
    await until(() => $("#result").children.length === 5);
    const footer = $(".summary");
    const end = footer.getBoundingClientRect().right - parseFloat(getComputedStyle(footer).paddingRight);
    const lines = [];
    for (const part of $("#result").children) {
        const box = part.getBoundingClientRect();
        if (!lines.length || Math.abs(lines.at(-1).top - box.top) > 2) lines.push({ top: box.top, right: box.right, first: box.width });
        else lines.at(-1).right = Math.max(lines.at(-1).right, box.right);
    }
    // A subtotal starts a new line only where it would not have fitted at the end of the line before.
    const roomy = lines.slice(1).filter((line, k) => end - lines[k].right > line.first + 24);
    check("subtotals without figures take the whole footer's width", $("#stats").hidden && roomy.length === 0,
        JSON.stringify({ end, lines }));

    // Long figures: the names of Count, Average, Min and Max stand in two columns, and so do the figures.
    for (const width of ["", "600px"]) {
        document.body.style.width = width;
        await sendText("1234567890.12\n98765432.1\n5\n777777777.77");
        await until(() => !$("#stats").hidden);
        const starts = new Set([...document.querySelectorAll("#stats dt")].map((d) => Math.round(d.getBoundingClientRect().left)));
        const ends = new Set([...document.querySelectorAll("#stats dd")].map((d) => Math.round(d.getBoundingClientRect().right)));
        const tall = [...document.querySelectorAll("#stats dd")].filter((d) => d.getBoundingClientRect().height > 1.8 * parseFloat(getComputedStyle(d).fontSize));
        check(`the figures stand in aligned columns (width ${width || "full"})`, starts.size === 2 && ends.size === 2 && tall.length === 0,
            JSON.stringify({ starts: [...starts], ends: [...ends], wrapped: tall.map((d) => d.textContent) }));
    }
    document.body.style.width = "";
}

async function main() {
    await until(() => h.readies > 0, 5000);
    const scenarios = { basic, pictures, arabic, marks, editor, layout, limits, heldEmptied, look };
    try {
        const outcome = await scenarios[q.get("checks")]();
        if (outcome === "reloading") return;
    } catch (e) {
        check("the scenario ran to its end", false, e && e.stack);
    }
    finish();
}

main();
