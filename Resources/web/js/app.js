// The calculator page: a notepad whose lines are worked out as they are typed, each answer level
// with its line, and a bar with the sheet's answer below.

import { evaluateSheet, splitLines } from "./engine.js";
import { formatValue } from "./format.js";
import {
    hostInfo,
    connect,
    copyText,
    askPaste,
    saveSetting,
    readClipboardText,
    recognise,
    openLink,
} from "./bridge.js";
import { t, errorText, setLanguage, isArabic, examples, WORKING_MARK } from "./texts.js";

const $ = (id) => document.getElementById(id);
const input = $("input");
const rowsBox = $("rows");
const scroller = $("scroller");
const message = $("aimsg");

const DEFAULT_PLACES = 2;
const SAVE_DELAY_MS = 600;
const FLASH_MS = 500;
const PAINT_LIMIT_MS = 1000;
const SESSION_KEY = "pendra.sheet";

const state = {
    places: DEFAULT_PLACES,
    sheet: null, // the last evaluation
    text: null, // the text it was made from
    lines: [], // that text's lines
    cache: null, // what the evaluation keeps of unchanged lines
    notice: "", // a passing word to the user, cleared by the next edit
    working: 0, // the id of the picture reading we wait for, 0 when none
    painting: false, // a sheet handed over is not yet on screen
    offered: [], // pictures waiting for the user's yes
};

// ---- start ----------------------------------------------------------------------------------------

function applyLanguage() {
    setLanguage(hostInfo.settings.lang === "ar" ? "ar" : "en");
    const root = document.documentElement;
    root.lang = isArabic() ? "ar" : "en";
    root.dir = isArabic() ? "rtl" : "ltr";
    document.title = t("Calculator");
    for (const el of document.querySelectorAll("[data-t]")) el.textContent = t(el.dataset.t);
    for (const el of document.querySelectorAll("[data-title]")) {
        const keys = el.dataset.keys ? ` (${el.dataset.keys})` : "";
        el.title = t(el.dataset.title) + keys;
        if (!el.querySelector("[data-t]")) el.setAttribute("aria-label", t(el.dataset.title));
    }
    input.setAttribute("aria-label", t(input.dataset.label));
    input.placeholder = examples();
    document.querySelector(".tools").setAttribute("aria-label", t("Calculator"));
}

function restoreSettings() {
    const places = Number.parseInt(hostInfo.settings.places, 10);
    if (Number.isInteger(places) && places >= 0 && places <= 10) state.places = places;
    const select = $("places");
    for (let n = 0; n <= 10; n++) select.add(new Option(String(n), String(n), false, n === state.places));

    // The host hands over the settings it had when the page was first made; a reload within the
    // same run finds the newer sheet in the session.
    let sheet = typeof hostInfo.settings.sheet === "string" ? hostInfo.settings.sheet : "";
    try {
        const kept = window.sessionStorage.getItem(SESSION_KEY);
        if (kept !== null) sheet = kept;
    } catch {
        // No session storage under this scheme: the host's copy is the one to use.
    }
    input.value = sheet;
}

// ---- drawing --------------------------------------------------------------------------------------
//
// Each line of the text area has a row beside it: its text again (invisible, only to take the line's
// height, so that answers stay level with wrapped lines) and its answer. Only the rows whose text or
// answer changed are touched, and rows too short to wrap are skipped by the browser while off screen,
// so a long sheet costs little more to edit than a short one.

const rows = []; // the row elements, one per line
const drawn = []; // what each row shows: { text, answer, cls, title, short, v }

const fmt = (v) => formatValue(v, state.places, t);

// The answer text of a line, reusing the last one when the line's value has not changed.
function answerText(line, old) {
    if (line.kind === "error") return errorText(line.error, line.args);
    if (line.kind !== "value") return "";
    const v = line.value;
    if (old && old.v && old.v.d === v.d && old.v.t === v.t && old.v.unit === v.unit && old.v.cur?.sign === v.cur?.sign &&
        old.v.day === v.day && old.v.days === v.days && old.v.months === v.months && old.places === state.places) {
        return old.answer;
    }
    return fmt(v);
}

function answerHint(line, answer) {
    if (line.kind === "error") return answer;
    if (line.kind !== "value") return "";
    if (line.stated) {
        const key = line.total ? "Written {0}; the lines above add up to {1}" : "Written {0}; the line works out to {1}";
        return t(key, fmt(line.stated), answer);
    }
    if (line.notAdded) return `${answer} · ${errorText(line.notAdded)}`;
    const parts = [answer];
    if (line.added) parts.push(t("A “)” was added to close the line"));
    if (line.value.t === "pct") parts.push(t("Not counted: a percentage"));
    else if (line.used) parts.push(t("Used by a line below"));
    else if (line.numbers > 1) parts.push(t("Last of {0} numbers on this line", line.numbers));
    parts.push(t("Copy this line's answer") + " (Ctrl+Shift+C)");
    return parts.join(" · ");
}

function answerClass(line) {
    if (line.kind === "error") return "ans error";
    if (line.kind !== "value") return "ans";
    let cls = "ans";
    if (line.value.t === "pct") cls += " pct";
    else if (line.total) cls += " total";
    else if (line.used) cls += " used";
    if (line.stated) cls += " mismatch";
    if (line.notAdded) cls += " notadded";
    return cls;
}

// How many characters a line may hold and still surely fit on one line of the sheet: the text's
// width over the widest a character of its fonts can be. Recomputed when the sheet's width changes.
let shortLimit = 0;
const CHAR_BOUND = 1.3; // em

function measureShortLimit() {
    const probe = rows[0]?.firstChild;
    if (!probe) return false;
    const style = getComputedStyle(probe);
    const width = probe.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const limit = Math.max(0, Math.floor(width / (parseFloat(style.fontSize) * CHAR_BOUND)));
    const changed = limit !== shortLimit;
    shortLimit = limit;
    return changed;
}

function isShort(text) {
    if (text.length > shortLimit) return false;
    // Tabs stretch to four spaces; a few signs draw far wider than a letter.
    const tabs = text.split("\t").length - 1;
    return text.length + 3 * tabs <= shortLimit && !/[\uFDFA-\uFDFD\u2E3A\u2E3B\uA9C1-\uA9C5\u102A]/u.test(text);
}

function makeRow() {
    const row = document.createElement("div");
    row.className = "row";
    const src = document.createElement("div");
    src.className = "src";
    src.setAttribute("aria-hidden", "true");
    const ans = document.createElement("div");
    ans.className = "ans";
    ans.setAttribute("role", "button");
    ans.tabIndex = -1;
    row.append(src, ans);
    return row;
}

function setRowText(k, text) {
    const d = drawn[k];
    d.text = text;
    // An empty line still needs its height.
    rows[k].firstChild.textContent = text === "" ? "\u200B" : text;
    d.added = 0;
    const short = isShort(text);
    if (short !== d.short) {
        d.short = short;
        rows[k].classList.toggle("short", short);
    }
}

// Brings the rows in line with the sheet's lines: the unchanged lines at the start and at the end
// keep their rows; only those between are rewritten, inserted or removed.
function syncRows(texts) {
    const oldCount = drawn.length;
    let head = 0;
    while (head < oldCount && head < texts.length && drawn[head].text === texts[head]) head += 1;
    let tail = 0;
    while (tail < oldCount - head && tail < texts.length - head && drawn[oldCount - 1 - tail].text === texts[texts.length - 1 - tail]) tail += 1;
    const removed = oldCount - head - tail;
    const added = texts.length - head - tail;
    const kept = Math.min(removed, added);
    for (let k = head; k < head + kept; k++) setRowText(k, texts[k]);
    if (removed > kept) {
        for (let k = head + kept; k < head + removed; k++) rows[k].remove();
        rows.splice(head + kept, removed - kept);
        drawn.splice(head + kept, removed - kept);
    } else if (added > kept) {
        insertRows(head + kept, texts.slice(head + kept, head + added));
    }
}

const ESCAPES = { "&": "&amp;", "<": "&lt;", ">": "&gt;" };
const escapeHtml = (text) => text.replace(/[&<>]/g, (c) => ESCAPES[c]);

// New rows for `texts` before row `at`: many at once are written as one piece of markup, which the
// browser builds far faster than element by element.
function insertRows(at, texts) {
    const lines = state.sheet.lines;
    let html = "";
    const freshDrawn = [];
    for (let k = 0; k < texts.length; k++) {
        const text = texts[k];
        const line = lines[at + k];
        // The answer goes in with the row, so a pasted sheet is built in one piece.
        const answer = answerText(line, null);
        const cls = answerClass(line);
        const short = isShort(text);
        const label = answer ? ` aria-label="${escapeHtml(lineLabel(at + k + 1, answer)).replace(/"/g, "&quot;")}"` : "";
        html +=
            `<div class="row${short ? " short" : ""}"><div class="src" aria-hidden="true">` +
            `${text === "" ? "\u200B" : escapeHtml(text)}</div><div class="${cls}" role="button" tabindex="-1"${label}>` +
            `${escapeHtml(answer)}</div></div>`;
        freshDrawn.push({ text, answer, cls, short, v: line.kind === "value" ? line.value : null, places: state.places, added: 0 });
    }
    const before = rows[at - 1] ?? null;
    if (before) before.insertAdjacentHTML("afterend", html);
    else rowsBox.insertAdjacentHTML("afterbegin", html);
    const fresh = [];
    let row = before ? before.nextElementSibling : rowsBox.firstElementChild;
    for (let k = 0; k < texts.length; k++) {
        fresh.push(row);
        row = row.nextElementSibling;
    }
    rows.splice(at, 0, ...fresh);
    drawn.splice(at, 0, ...freshDrawn);
}

function drawAnswers(lines) {
    for (let k = 0; k < lines.length; k++) {
        const line = lines[k];
        const d = drawn[k];
        const answer = answerText(line, d);
        const cls = answerClass(line);
        const ans = rows[k].lastChild;
        if (answer !== d.answer) {
            d.answer = answer;
            ans.textContent = answer;
            ans.setAttribute("aria-label", answer ? lineLabel(k + 1, answer) : "");
        }
        if (cls !== d.cls && !ans.classList.contains("copied")) {
            d.cls = cls;
            ans.className = cls;
        }
        d.v = line.kind === "value" ? line.value : null;
        d.places = state.places;
        const closes = line.added ?? 0;
        if (closes !== d.added) {
            d.added = closes;
            const src = rows[k].firstChild;
            src.textContent = d.text === "" ? "\u200B" : d.text;
            if (closes) {
                // The brackets the line was closed with, drawn where they would be typed.
                const mark = document.createElement("span");
                mark.className = "added";
                mark.textContent = ")".repeat(closes);
                src.append(mark);
            }
        }
    }
}

// "Line 3: 12.00" in the page's language, without a text look-up for each of thousands of rows.
let lineLabelParts = null;
function lineLabel(n, answer) {
    lineLabelParts ??= t("Line {0}: {1}", "\u0000", "\u0001").split(/\u0000|\u0001/);
    const [a, b, c] = lineLabelParts;
    return a + n + b + answer + c;
}

// A line's hint is made when the pointer comes to its answer: it names the whole answer, so one too
// long for its column can still be read, and why a line is marked.
function hintRow(ans) {
    const k = rows.indexOf(ans.parentElement);
    const line = state.sheet?.lines[k];
    if (line) ans.title = answerHint(line, drawn[k].answer);
}

function sheetAnswerText(sheet) {
    return sheet.answer.map(fmt).join(" · ");
}

function drawSummary(sheet) {
    const result = $("result");
    const text = sheetAnswerText(sheet);
    result.textContent = text;
    $("answer").title = text ? `${text} · ${t("Copy the sheet's answer")} (Ctrl+Enter)` : t("Copy the sheet's answer");
    $("answer-label").textContent = sheet.answer.length > 1 ? t("Subtotals") : sheet.count >= 2 ? t("Total") : t("Answer");
    const stats = $("stats");
    stats.hidden = sheet.count < 2;
    if (sheet.count >= 2) {
        $("stat-count").textContent = String(sheet.count);
        for (const [id, v] of [["stat-average", sheet.average], ["stat-min", sheet.min], ["stat-max", sheet.max]]) {
            const el = $(id);
            el.textContent = fmt(v);
            el.title = el.textContent;
        }
    }
    drawMessage();
}

function isBlankSheet() {
    return !/\S/.test(input.value);
}

function drawMessage() {
    drawStatus();
    if (state.painting && !state.working) {
        // Seen by the application (the test run waits while it is there), shown to nobody.
        const mark = document.createElement("span");
        mark.className = "mark";
        mark.setAttribute("aria-hidden", "true");
        mark.textContent = " " + WORKING_MARK;
        message.append(mark);
    }
}

// A sheet handed over by the application is worked on until the frame that shows it has been drawn:
// a picture taken as soon as the answer can be read must show the sheet, not the one before it.
let painting = 0;
function holdUntilPainted() {
    const id = ++painting;
    state.painting = true;
    drawMessage();
    const done = () => {
        if (painting !== id || !state.painting) return;
        state.painting = false;
        drawMessage();
    };
    requestAnimationFrame(() => setTimeout(() => requestAnimationFrame(() => setTimeout(done, 0)), 0));
    // A page that is not drawn at all (hidden) gets no frames: it is not held for ever.
    setTimeout(done, PAINT_LIMIT_MS);
}

function drawStatus() {
    message.classList.remove("problem");
    message.replaceChildren();
    if (state.working) {
        message.append(t("Reading the picture…"));
        if (!message.textContent.includes(WORKING_MARK)) {
            const mark = document.createElement("span");
            mark.className = "mark";
            mark.setAttribute("aria-hidden", "true");
            mark.textContent = " " + WORKING_MARK;
            message.append(mark);
        }
        return;
    }
    if (state.notice) {
        message.textContent = state.notice;
        return;
    }
    const sheet = state.sheet;
    if (!sheet) return;
    // A sheet with nothing to add up says so at once, so that nobody waits for an answer.
    if (!sheet.numbers) {
        if (!isBlankSheet()) {
            message.textContent = t("No line holds a number to add up.");
            return;
        }
        message.textContent = t("Nothing to add up yet: type or paste numbers, one per line.");
        // An empty sheet also tells how to bring numbers in from elsewhere.
        if (hostInfo.shortcut !== "") {
            const [before, after] = t("{0} adds up what you have copied, from any application.", "\u0000").split("\u0000");
            const key = document.createElement("kbd");
            key.textContent = hostInfo.shortcut;
            message.append(" ", before, key, after);
        }
        return;
    }
    const problem = sheet.firstProblem;
    if (problem) {
        const line = sheet.lines[problem.line];
        const reason =
            problem.code === "stated"
                ? answerHint(line, fmt(line.value))
                : errorText(problem.code, problem.args ?? []);
        let text = t("Line {0}: {1}", problem.line + 1, reason);
        if (sheet.problems > 1) text = t("{0} (and {1} more marked lines)", text, sheet.problems - 1);
        message.textContent = text;
        message.classList.add("problem");
    }
}

function render() {
    const text = input.value;
    if (text !== state.text) {
        state.text = text;
        state.sheet = evaluateSheet(text, { cache: state.cache });
        state.cache = state.sheet.cache;
        state.lines = splitLines(text);
        syncRows(state.lines);
        keepSheet(text);
    }
    drawAnswers(state.sheet.lines);
    drawSummary(state.sheet);
}

// Keeps the caret's line in view: the text area itself never scrolls, the page around it does.
function followCaret() {
    const before = input.value.slice(0, input.selectionEnd);
    let index = 0;
    for (let k = before.indexOf("\n"); k >= 0; k = before.indexOf("\n", k + 1)) index += 1;
    const row = rows[Math.min(index, rows.length - 1)];
    if (!row) return;
    const top = row.offsetTop;
    const height = row.offsetHeight;
    const view = scroller.clientHeight;
    if (top - height < scroller.scrollTop) scroller.scrollTop = Math.max(0, top - height);
    else if (top + 2 * height > scroller.scrollTop + view) scroller.scrollTop = top + 2 * height - view;
}

// ---- keeping the sheet ----------------------------------------------------------------------------

let saveTimer = 0;
let savedText = null;

function keepSheet(text) {
    if (savedText === null) {
        savedText = text; // what we started from is already saved
        return;
    }
    clearTimeout(saveTimer);
    saveTimer = setTimeout(flushSheet, SAVE_DELAY_MS);
}

function flushSheet() {
    clearTimeout(saveTimer);
    if (state.text === null) return;
    try {
        window.sessionStorage.setItem(SESSION_KEY, state.text);
    } catch {
        // Without session storage a reload falls back on the host's copy.
    }
    if (state.text !== savedText) {
        savedText = state.text;
        saveSetting("sheet", state.text);
    }
}

// ---- changing the sheet ---------------------------------------------------------------------------
//
// The browser's own editing is slow with many lines (it inserts a long text line by line, taking
// seconds for a few hundred), so text of more than one line goes in directly, and the page keeps its
// own undo step for it: Ctrl+Z right after brings the old text back, Ctrl+Shift+Z or Ctrl+Y the new.

const undo = { done: [], undone: [] };
const UNDO_STEPS = 20;

function setText(text, selectionStart, selectionEnd, replaceStart = 0, replaceEnd = input.value.length) {
    const before = input.value;
    const beforeSelection = [input.selectionStart, input.selectionEnd];
    const piece = text.slice(replaceStart, text.length - (before.length - replaceEnd));
    let done = false;
    if (!/[\r\n\u2028\u2029]/.test(piece) && !/[\r\n\u2028\u2029]/.test(before.slice(replaceStart, replaceEnd))) {
        // One line or less changes: the browser's editing is quick and keeps its own undo.
        input.setSelectionRange(replaceStart, replaceEnd);
        try {
            done = document.execCommand("insertText", false, piece);
        } catch {
            done = false;
        }
        done = done && input.value === text;
    }
    if (!done) {
        input.value = text;
        undo.done.push({ before, after: text, beforeSelection, afterSelection: [selectionStart, selectionEnd] });
        if (undo.done.length > UNDO_STEPS) undo.done.shift();
        undo.undone = [];
    }
    input.setSelectionRange(selectionStart, selectionEnd);
}

// Ctrl+Z and Ctrl+Shift+Z for the page's own steps; false when the browser's own undo applies.
function stepBack(redo) {
    const from = redo ? undo.undone : undo.done;
    const step = from.at(-1);
    if (!step || input.value !== (redo ? step.before : step.after)) {
        if (step) from.length = 0; // the text moved on: the step no longer fits
        return false;
    }
    from.pop();
    (redo ? undo.done : undo.undone).push(step);
    input.value = redo ? step.after : step.before;
    const [start, end] = redo ? step.afterSelection : step.beforeSelection;
    input.setSelectionRange(start, end);
    state.notice = "";
    render();
    followCaret();
    return true;
}

// Replaces the whole sheet as an edit, so that Undo brings the old sheet back.
function replaceSheet(text) {
    input.focus({ preventScroll: true });
    setText(text, text.length, text.length);
    state.notice = "";
    render();
    followCaret();
}

function insertAtCaret(text) {
    const current = input.value;
    const start = input.selectionStart;
    const end = input.selectionEnd;
    const next = current.slice(0, start) + text + current.slice(end);
    setText(next, start + text.length, start + text.length, start, end);
    state.notice = "";
    render();
    followCaret();
}

function appendText(text) {
    if (!text.trim()) {
        say(t("The clipboard holds no text."));
        return;
    }
    const current = input.value;
    const joiner = current === "" || current.endsWith("\n") ? "" : "\n";
    input.focus({ preventScroll: true });
    const next = current + joiner + text;
    setText(next, next.length, next.length, current.length, current.length);
    state.notice = "";
    render();
    followCaret();
}

function say(text) {
    state.notice = text;
    drawMessage();
}

// ---- copying --------------------------------------------------------------------------------------

function flash(el) {
    el.classList.add("copied");
    setTimeout(() => {
        el.classList.remove("copied");
        render();
    }, FLASH_MS);
}

function copy(text, el) {
    if (!text) return;
    if (!copyText(text) && navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
    if (el) flash(el);
    say(t("Copied {0}", text.length > 40 ? text.slice(0, 40) + "…" : text));
}

function lineAnswer(index) {
    const line = state.sheet.lines[index];
    return line && line.kind === "value" ? fmt(line.value) : "";
}

function caretLine() {
    return splitLines(input.value.slice(0, input.selectionStart)).length - 1;
}

function copyAll() {
    const out = state.lines.map((text, i) => {
        const answer = lineAnswer(i);
        return answer ? `${text}\t${answer}` : text;
    });
    const sheet = state.sheet;
    if (sheet.count >= 2 || sheet.answer.length > 1) {
        out.push(`${sheet.answer.length > 1 ? t("Subtotals") : t("Total")}\t${sheetAnswerText(sheet)}`);
    }
    copy(out.join("\n").replace(/\s+$/, ""), null);
}

// ---- pictures -------------------------------------------------------------------------------------

let readings = 0;

async function readPictures(images) {
    hideOffer();
    if (!hostInfo.nativeOcr) {
        say(t("Reading text from pictures is not available here."));
        return;
    }
    const id = ++readings;
    state.working = id;
    state.notice = "";
    drawMessage();
    const text = await recognise(images);
    if (state.working !== id) return; // a newer reading took over
    state.working = 0;
    if (text.trim()) replaceSheet(text);
    else say(t("No text was found in the picture."));
}

function offerPictures(images) {
    const usable = images.filter((x) => typeof x === "string" && x.startsWith("data:image/"));
    if (usable.length === 0) return;
    if (!hostInfo.nativeOcr) {
        say(t("Reading text from pictures is not available here."));
        return;
    }
    state.offered = usable;
    const box = $("offer-pictures");
    box.replaceChildren(
        ...usable.slice(0, 3).map((src) => {
            const img = document.createElement("img");
            img.src = src;
            img.alt = "";
            return img;
        }),
    );
    $("offer-text").textContent =
        usable.length === 1 ? t("Read the text in this picture?") : t("Read the text in these {0} pictures?", usable.length);
    $("offer").hidden = false;
    $("offer-read").focus();
}

function hideOffer() {
    const wasOpen = !$("offer").hidden;
    $("offer").hidden = true;
    state.offered = [];
    $("offer-pictures").replaceChildren();
    if (wasOpen) input.focus();
}

function filesToDataUrls(files) {
    const images = [...files].filter((f) => f.type.startsWith("image/"));
    return Promise.all(
        images.map(
            (file) =>
                new Promise((resolve) => {
                    const reader = new FileReader();
                    reader.onload = () => resolve(typeof reader.result === "string" ? reader.result : null);
                    reader.onerror = () => resolve(null);
                    reader.readAsDataURL(file);
                }),
        ),
    ).then((urls) => urls.filter(Boolean));
}

async function readFiles(files) {
    const urls = await filesToDataUrls(files);
    if (urls.length) readPictures(urls);
}

// ---- messages from the application ----------------------------------------------------------------

function receive(msg) {
    if (typeof msg.text === "string") {
        hideOffer();
        replaceSheet(msg.text);
        holdUntilPainted();
    } else if (typeof msg.image === "string") {
        offerPictures([msg.image]);
    } else if (Array.isArray(msg.pictures)) {
        offerPictures(msg.pictures);
    } else if (msg.empty === true) {
        say(t("The clipboard is empty."));
    }
}

// ---- wiring ---------------------------------------------------------------------------------------

function wire() {
    input.addEventListener("input", () => {
        state.notice = "";
        render();
        followCaret();
    });
    input.addEventListener("keydown", (e) => {
        const mod = e.ctrlKey || e.metaKey;
        const key = e.key.toLowerCase();
        if (mod && e.shiftKey && key === "c") {
            e.preventDefault();
            const index = caretLine();
            copy(lineAnswer(index), rows[index]?.lastChild);
        } else if (mod && !e.altKey && (key === "z" || key === "y")) {
            if (stepBack(key === "y" || e.shiftKey)) e.preventDefault();
        }
    });
    document.addEventListener("keydown", (e) => {
        const mod = e.ctrlKey || e.metaKey;
        if (e.key === "Escape" && !$("offer").hidden) {
            e.preventDefault();
            hideOffer();
        } else if (mod && e.key === "Enter") {
            e.preventDefault();
            if (e.shiftKey) copyAll();
            else copy($("result").textContent, $("answer"));
        } else if (mod && e.shiftKey && (e.key === "V" || e.key === "v")) {
            e.preventDefault();
            pasteFromHost();
        }
    });
    input.addEventListener("paste", (e) => {
        const data = e.clipboardData;
        if (!data) return;
        const text = data.getData("text/plain");
        if (text) {
            // Several lines go in at once instead of through the browser's slow line-by-line editing.
            if (/[\r\n\u2028\u2029]/.test(text)) {
                e.preventDefault();
                insertAtCaret(text);
            }
            return;
        }
        if ([...data.files].some((f) => f.type.startsWith("image/"))) {
            e.preventDefault();
            readFiles(data.files);
        }
    });
    rowsBox.addEventListener("mouseover", (e) => {
        const ans = e.target.closest && e.target.closest(".ans");
        if (ans) hintRow(ans);
    });
    rowsBox.addEventListener("click", (e) => {
        const ans = e.target.closest(".ans");
        if (!ans) return;
        copy(lineAnswer(rows.indexOf(ans.parentElement)), ans);
    });
    $("answer").addEventListener("click", () => copy($("result").textContent, $("answer")));
    $("paste").addEventListener("click", pasteFromHost);
    $("append").addEventListener("click", async () => appendText(await readClipboardText()));
    $("copy-all").addEventListener("click", copyAll);
    $("clear").addEventListener("click", () => replaceSheet(""));
    $("places").addEventListener("change", (e) => {
        state.places = Number(e.target.value);
        saveSetting("places", state.places);
        render();
    });
    $("picture").hidden = !hostInfo.nativeOcr;
    $("picture").addEventListener("click", () => $("picture-input").click());
    $("picture-input").addEventListener("change", (e) => {
        readFiles(e.target.files);
        e.target.value = "";
    });
    $("offer-read").addEventListener("click", () => readPictures(state.offered));
    $("offer-dismiss").addEventListener("click", hideOffer);

    // Dropped files never navigate the page away; dropped pictures are read.
    document.addEventListener("dragover", (e) => {
        if (e.dataTransfer && [...e.dataTransfer.types].includes("Files")) e.preventDefault();
    });
    document.addEventListener("drop", (e) => {
        if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
        e.preventDefault();
        readFiles(e.dataTransfer.files);
    });
    // Links leave the page only through the application, over https.
    document.addEventListener("click", (e) => {
        const link = e.target.closest && e.target.closest("a[href]");
        if (!link) return;
        e.preventDefault();
        openLink(link.href);
    });

    window.addEventListener("pagehide", flushSheet);
    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") flushSheet();
    });
    new ResizeObserver(() => {
        // A new width changes which lines can wrap.
        if (measureShortLimit()) {
            for (let k = 0; k < rows.length; k++) {
                drawn[k].short = isShort(drawn[k].text);
                rows[k].classList.toggle("short", drawn[k].short);
            }
        }
        followCaret();
    }).observe(scroller);
}

async function pasteFromHost() {
    if (hostInfo.present) {
        askPaste();
        return;
    }
    // Outside the application (a plain browser) the page reads the clipboard itself.
    try {
        const text = await navigator.clipboard.readText();
        receive(text.trim() ? { text } : { empty: true });
    } catch {
        receive({ empty: true });
    }
}

applyLanguage();
restoreSettings();
wire();
rowsBox.append(makeRow());
rows.push(rowsBox.firstChild);
drawn.push({ text: null, answer: "", cls: "ans", short: false, v: null, added: 0 });
measureShortLimit();
render();
connect(receive);
input.focus({ preventScroll: true });
