// The calculator page: a notepad whose lines are worked out as they are typed, each answer level
// with its line, and a bar with the sheet's answer below.

import { evaluateSheetSafely } from "./engine.js";
import { formatValue } from "./format.js";
import { createColumn, writeFigure } from "./column.js";
import { createEditor } from "./editor.js";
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
import { SHEET_LINES, SHEET_CHARS, fitLines, plainBreaks, countLines } from "./limits.js";

const $ = (id) => document.getElementById(id);
const input = $("input");
const rowsBox = $("rows");
const scroller = $("scroller");
const message = $("aimsg");
// The sheet's text: one element per line (editor.js), with the text area's value and selection.
const editor = createEditor(input, {
    onChange() {
        state.notice = "";
        render(true);
    },
    onMove: () => followCaret(true),
});

const DEFAULT_PLACES = 2;
const SAVE_DELAY_MS = 600;
// Typing that never pauses for SAVE_DELAY_MS is still written this often, so that a crash or a kill
// takes at most this much of it.
const LONGEST_UNSAVED_MS = 2000;
const FLASH_MS = 500;
const PAINT_LIMIT_MS = 1000;
const SESSION_KEY = "pendra.sheet";
// Where the held end of the sheet starts in the host's copy, while it is held.
const SESSION_HELD = "pendra.sheet.held";
const HEAD_KEY = "sheet.head";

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
    // The end of a kept sheet too long to show (limits.js): left as it was and saved after the lines
    // shown, until the whole sheet is replaced. `heldFrom` is where it starts in the host's copy.
    held: "",
    heldFrom: -1,
    heldLines: 0,
    // What the last replacement of the whole sheet let go of that was held, with the text it
    // followed: Undo back to that text holds it again.
    released: null,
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
    input.dataset.placeholder = examples();
    input.setAttribute("aria-placeholder", examples());
    document.querySelector(".tools").setAttribute("aria-label", t("Calculator"));
}

function restoreSettings() {
    const places = Number.parseInt(hostInfo.settings.places, 10);
    if (Number.isInteger(places) && places >= 0 && places <= 10) state.places = places;
    const select = $("places");
    for (let n = 0; n <= 10; n++) select.add(new Option(String(n), String(n), false, n === state.places));

    // The host hands over the settings it had when the page was first made; a reload within the
    // same run finds the newer sheet in the session, with where its held end starts in the host's.
    const stored = typeof hostInfo.settings.sheet === "string" ? hostInfo.settings.sheet : "";
    const head = typeof hostInfo.settings[HEAD_KEY] === "string" ? hostInfo.settings[HEAD_KEY] : null;
    let sheet = null;
    let heldFrom = -1;
    try {
        sheet = window.sessionStorage.getItem(SESSION_KEY);
        const from = Number(window.sessionStorage.getItem(SESSION_HELD) ?? -1);
        if (sheet !== null && Number.isInteger(from) && from >= 0 && from <= stored.length) heldFrom = from;
    } catch {
        // No session storage under this scheme: the host's copy is the one to use.
    }
    if (sheet === null) {
        const edited = readHead(head, stored);
        if (edited) {
            ({ sheet, from: heldFrom } = edited);
        } else {
            // A sheet kept from before that is too long to show: its first lines are shown and the
            // rest is held as it is, so that opening it changes nothing of what is kept.
            const { cut } = fitLines(stored);
            sheet = stored.slice(0, cut);
            if (cut < stored.length) heldFrom = cut;
        }
    }
    hold(heldFrom >= 0 ? stored.slice(heldFrom) : "", heldFrom);
    // What is kept now, as far as the page can tell: a reload finds the session's sheet saved.
    saved.sheet = heldFrom >= 0 || sheet === null ? stored : sheet;
    saved.head = head !== null || heldFrom >= 0;
    storedSheet = stored;
    input.value = sheet;
}

// The lines shown of a held sheet, once edited, are kept apart from the sheet as it was kept, under
// HEAD_KEY: where the held end starts in the kept sheet, ":", and the lines. The kept sheet itself is
// not written again while its end is held, so an edit saves a screenful of lines, not megabytes.
// A head that does not fit the kept sheet (left from another sheet) is not used.
function readHead(head, stored) {
    const m = head === null ? null : /^(\d+):/.exec(head);
    const from = m ? Number(m[1]) : -1;
    if (!(from >= 0 && from <= stored.length)) return null;
    return { sheet: head.slice(m[0].length), from };
}

function hold(held, from) {
    state.held = held;
    state.heldFrom = held ? from : -1;
    state.heldLines = held ? countLines(held) - (held.startsWith("\n") ? 1 : 0) : 0;
    drawHeld();
}

const count = (n) => n.toLocaleString("en-US");

function drawHeld() {
    const note = $("held");
    note.hidden = !state.held;
    note.textContent = state.held ?
        t("Only the first {0} lines are shown and added up: a sheet shows at most {1} lines and {2} characters. The {3} lines after them are kept with the sheet as they are; Clear or Paste replaces them too.",
            count(editor.lineCount()), count(SHEET_LINES), count(SHEET_CHARS), count(state.heldLines)) :
        "";
}

// ---- drawing --------------------------------------------------------------------------------------
//
// Each line of the text area has an answer beside it in the answer column (column.js), which builds
// rows only for the lines in view and places them by the lines' heights, so a long sheet costs little
// more to paste or edit than a screenful.

const fmt = (v) => formatValue(v, state.places, t);

// A line's answer as shown, made once per value and places: unchanged lines keep their value
// objects between evaluations.
const formatted = new WeakMap(); // value -> { places, text }
function answerText(line) {
    if (line.kind === "error") return errorText(line.error, line.args);
    if (line.kind !== "value") return "";
    const known = formatted.get(line.value);
    if (known && known.places === state.places) return known.text;
    const text = fmt(line.value);
    formatted.set(line.value, { places: state.places, text });
    return text;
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

// What the row of line k shows.
function describe(k) {
    const line = state.sheet.lines[k];
    const answer = answerText(line);
    return { answer, cls: answerClass(line), label: answer ? lineLabel(k + 1, answer) : "", added: line.added ?? 0 };
}

const column = createColumn({
    body: $("lines"),
    measure: $("measure"),
    scroller,
    describe,
    sized: (k, h) => editor.setLineHeight(k, h),
    floor: (k, h) => editor.setLineFloor(k, h),
});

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
    const line = state.sheet?.lines[ans.parentElement.lineIndex];
    if (line) ans.title = answerHint(line, answerText(line));
}

function sheetAnswerText(sheet) {
    return sheet.answer.map(fmt).join(" · ");
}

// Writes an element's text only when it changes: a keystroke changes few of the bar's figures,
// and every element written is laid out again.
function setText(el, text) {
    if (el.textContent !== text) el.textContent = text;
}

// The same for a figure, which wraps between its digit groups where it is too wide for its place.
function setFigure(el, text) {
    if (el.textContent !== text) writeFigure(el, text);
}

function drawSummary(sheet) {
    const result = $("result");
    const parts = sheet.answer.map(fmt);
    const text = parts.join(" · ");
    // Each subtotal stays whole on its line; the row of them wraps between subtotals, so none is cut.
    const spans = result.children;
    if (spans.length === parts.length && result.childNodes.length === Math.max(0, 2 * parts.length - 1)) {
        parts.forEach((part, i) => setFigure(spans[i], part));
    } else {
        result.replaceChildren();
        parts.forEach((part, i) => {
            if (i > 0) result.append(" · ");
            const span = document.createElement("span");
            writeFigure(span, part);
            result.append(span);
        });
    }
    const title = text ? `${text} · ${t("Copy the sheet's answer")} (Ctrl+Enter)` : t("Copy the sheet's answer");
    if ($("answer").title !== title) $("answer").title = title;
    setText($("answer-label"), sheet.answer.length > 1 ? t("Subtotals") : sheet.count >= 2 ? t("Total") : t("Answer"));
    const stats = $("stats");
    stats.hidden = sheet.count < 2;
    if (sheet.count >= 2) {
        setText($("stat-count"), String(sheet.count));
        for (const [id, v] of [["stat-average", sheet.average], ["stat-min", sheet.min], ["stat-max", sheet.max]]) {
            const el = $(id);
            setFigure(el, fmt(v));
            if (el.title !== el.textContent) el.title = el.textContent;
        }
    }
    drawMessage();
}

function isBlankSheet() {
    return !/\S/.test(editor.value);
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

// Works out and draws the sheet; after an edit (`follow`) the caret's line is brought into view
// too, and the answer rows are drawn once, where the view ends up.
function render(follow = false) {
    const text = editor.value;
    input.classList.toggle("empty", text === "");
    if (text !== state.text) {
        if (state.released && text === state.released.before) {
            hold(state.released.held, state.released.from);
            state.released = null;
        }
        state.text = text;
        state.lines = editor.lines;
        state.sheet = evaluateSheetSafely(text, { cache: state.cache, rows: state.lines });
        state.cache = state.sheet.cache;
        column.settle(state.lines);
        editor.settleSizes();
        keepSheet();
        if (state.held) drawHeld();
    }
    drawSummary(state.sheet);
    if (follow) followCaret(true);
    else column.redraw();
}

// Keeps the caret's line in view: the text area itself never scrolls, the page around it does. Where
// the line lies comes from the column's own figures and the editor's own lines, so nothing reads
// the page's layout before every change is written; the scroll, written last, is the one read.
function followCaret(afterChange = false) {
    if (column.count() === 0) {
        column.redraw();
        return;
    }
    const { top, height, view } = column.place(editor.caretLine({ afterChange }));
    const from = view.top;
    let target = from;
    if (top - height < from) target = Math.max(0, top - height);
    else if (top + 2 * height > from + view.height) target = top + 2 * height - view.height;
    column.scrolled(target);
    if (target === from) return;
    scroller.scrollTop = target;
    // The page keeps the scroll within the sheet.
    if (scroller.scrollTop !== target) column.scrolled(scroller.scrollTop);
}

// ---- keeping the sheet ----------------------------------------------------------------------------

let saveTimer = 0;
let unsavedSince = -1; // when the oldest change not yet written was made; -1 when there is none
let started = false; // the first text is what we started from: already kept
let edited = false; // nothing is written before the first change
let storedSheet = ""; // the sheet as the host had it kept, where the held end comes from
// What the page last wrote of the sheet: the kept sheet, and the head kept beside it (the text, or
// false when there is none, true when there may be one).
const saved = { sheet: "", head: false };

function keepSheet() {
    if (!started) {
        started = true;
        return;
    }
    edited = true;
    const now = performance.now();
    if (unsavedSince < 0) unsavedSince = now;
    clearTimeout(saveTimer);
    saveTimer = setTimeout(flushSheet, Math.max(0, Math.min(SAVE_DELAY_MS, unsavedSince + LONGEST_UNSAVED_MS - now)));
}

function flushSheet() {
    clearTimeout(saveTimer);
    unsavedSince = -1;
    if (state.text === null) return;
    try {
        window.sessionStorage.setItem(SESSION_KEY, state.text);
        if (state.held) window.sessionStorage.setItem(SESSION_HELD, String(state.heldFrom));
        else window.sessionStorage.removeItem(SESSION_HELD);
    } catch {
        // Without session storage a reload falls back on the host's copy.
    }
    if (!edited) return;
    // In an order that leaves the whole sheet kept, old or new, should the program stop between two
    // writes.
    if (state.held) {
        // The sheet the end is held from (written again only after a replacement let it go and Undo
        // took it back), then the lines shown.
        if (saved.sheet !== storedSheet) {
            saved.sheet = storedSheet;
            saveSetting("sheet", storedSheet);
        }
        const head = `${state.heldFrom}:${state.text}`;
        if (saved.head !== head) {
            saved.head = head;
            saveSetting(HEAD_KEY, head);
        }
        return;
    }
    if (saved.head !== false) {
        saved.head = false;
        saveSetting(HEAD_KEY, null);
    }
    if (saved.sheet !== state.text) {
        saved.sheet = state.text;
        saveSetting("sheet", state.text);
    }
}

// The application ends: the sheet is written now, and what is kept is handed back whole (each key
// with its text, null for a key taken out), since writes already on their way may arrive after it.
function keepNow() {
    flushSheet();
    if (!edited || state.text === null) return {};
    return { sheet: saved.sheet, [HEAD_KEY]: typeof saved.head === "string" ? saved.head : null };
}

// ---- changing the sheet ---------------------------------------------------------------------------
//
// Every change the page makes is one step of the editor's undo: Ctrl+Z brings the old text back,
// Ctrl+Shift+Z or Ctrl+Y the new.

function changed() {
    state.notice = "";
    render(true);
}

// Replaces the whole sheet as an edit, so that Undo brings the old sheet back. A held end goes too:
// the sheet is replaced as a whole.
function replaceSheet(text) {
    const before = editor.value;
    const { taken, note } = admit(text, 0, before.length);
    // The same text again (Clear on a sheet whose lines shown were all deleted) changes nothing the
    // page would see or Undo could take back, yet the held end goes: that is kept at once, and no
    // later edit back to that text may hold it again.
    const letGo = Boolean(state.held) && taken === before;
    if (state.held) {
        state.released = letGo ? null : { held: state.held, from: state.heldFrom, before };
        hold("", -1);
    }
    input.focus({ preventScroll: true });
    editor.edit(0, before.length, taken);
    changed();
    if (letGo) keepSheet();
    if (note) say(note);
}

function insertAtCaret(text) {
    const { start, end } = editor.selection();
    const { taken, note } = admit(text, start, end);
    editor.edit(start, end, taken);
    changed();
    if (note) say(note);
}

// What of `text`, put in place of start..end after a line break of its own when `newLine`, the
// sheet takes (limits.js): whole lines up to the sheet's size, and the words that say what was left
// out. Where text follows on the line, the lines taken keep their last break, so that nothing joins
// what follows into another number.
function admit(text, start, end, newLine = false) {
    text = plainBreaks(text);
    const whole = (newLine ? "\n" : "") + text;
    const current = editor.value;
    const replaced = current.slice(start, end);
    const breaks = SHEET_LINES - (editor.lineCount() - countLines(replaced) + 1);
    const chars = SHEET_CHARS - (current.length - replaced.length);
    if (fitLines(whole, breaks + 1, chars).cut === whole.length) return { taken: whole, note: "" };
    const follows = end < current.length && current[end] !== "\n";
    const fit = follows ? fitLines(whole, breaks, chars - 1) : fitLines(whole, breaks + 1, chars);
    const taken = fit.taken - (newLine ? 1 : 0);
    const limits = [count(SHEET_LINES), count(SHEET_CHARS)];
    if (taken <= 0) return { taken: "", note: t("Nothing was added: a sheet holds at most {0} lines and {1} characters.", ...limits) };
    const lines = countLines(text) - (text.endsWith("\n") ? 1 : 0);
    const note = t("Only the first {0} of the {1} lines were added: a sheet holds at most {2} lines and {3} characters.",
        count(taken), count(lines), ...limits);
    return { taken: whole.slice(0, follows ? fit.cut + 1 : fit.cut), note };
}

function appendText(text) {
    if (!text.trim()) {
        say(t("The clipboard holds no text."));
        return;
    }
    const current = editor.value;
    const joiner = current === "" || current.endsWith("\n") ? "" : "\n";
    const { taken, note } = admit(text, current.length, current.length, joiner !== "");
    input.focus({ preventScroll: true });
    editor.edit(current.length, current.length, taken);
    changed();
    if (note) say(note);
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
    } else if (msg.silent === true) {
        say(t("The clipboard did not answer."));
    }
}

// ---- wiring ---------------------------------------------------------------------------------------

function wire() {
    input.addEventListener("keydown", (e) => {
        const mod = e.ctrlKey || e.metaKey;
        const key = e.key.toLowerCase();
        if (mod && e.shiftKey && key === "c") {
            e.preventDefault();
            const index = editor.caretLine();
            copy(lineAnswer(index), column.rowOf(index)?.lastChild);
        } else if (mod && !e.altKey && (key === "z" || key === "y")) {
            e.preventDefault();
            if (key === "y" || e.shiftKey ? editor.redo() : editor.undo()) changed();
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
            // Pasted text goes in as plain text, through the editor's lines.
            e.preventDefault();
            insertAtCaret(text);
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
        copy(lineAnswer(ans.parentElement.lineIndex), ans);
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
        if (!e.dataTransfer) return;
        if (e.dataTransfer.files.length === 0) {
            dropText(e);
            return;
        }
        e.preventDefault();
        readFiles(e.dataTransfer.files);
    });
    // Lines dragged within the sheet are moved by the browser; text dragged in from elsewhere goes
    // in as a paste does, up to the sheet's size.
    input.addEventListener("dragstart", () => {
        draggingLines = true;
    });
    input.addEventListener("dragend", () => {
        draggingLines = false;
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
    scroller.addEventListener("scroll", () => column.viewMoved(scroller.scrollTop), { passive: true });
    new ResizeObserver(() => {
        // A new width changes which lines wrap; a new height, which lines are in view.
        column.resized();
        editor.settleSizes();
        followCaret();
    }).observe(scroller);
}

let draggingLines = false;

function dropText(e) {
    const text = e.dataTransfer.getData("text/plain");
    if (draggingLines || !text || !input.contains(e.target)) return;
    e.preventDefault();
    // The caret goes where the text was let go.
    const at = document.caretRangeFromPoint?.(e.clientX, e.clientY);
    input.focus({ preventScroll: true });
    if (at && input.contains(at.startContainer)) {
        const sel = document.getSelection();
        sel.removeAllRanges();
        sel.addRange(at);
    }
    insertAtCaret(text);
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
render();
connect(receive, keepNow);
input.focus({ preventScroll: true });
// Told to take the focus before its window has it (at start, or before the window comes back), the
// sheet gets no caret from the browser, though typing goes there: the caret is placed again as the
// window takes the focus, so that the sheet shows where typing goes.
window.addEventListener("focus", () => {
    if (document.activeElement === input) input.setSelectionRange(input.selectionStart, input.selectionEnd);
});
