// The calculator page: a notepad whose lines are worked out as they are typed, each answer level
// with its line, and a bar with the sheet's answer below.

import { evaluateSheet, formatValue } from "./engine.js";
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
const SESSION_KEY = "pendra.sheet";

const state = {
    places: DEFAULT_PLACES,
    sheet: null, // the last evaluation
    text: null, // the text it was made from
    notice: "", // a passing word to the user, cleared by the next edit
    working: 0, // the id of the picture reading we wait for, 0 when none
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

function answerText(line) {
    if (line.kind === "value") return formatValue(line.value, line.pct, state.places, line.dp);
    if (line.kind === "error") return errorText(line.error);
    return "";
}

function answerHint(line) {
    if (line.kind !== "value") return "";
    if (line.mismatch) return t("The lines above add up to {0}", formatValue(line.mismatch, false, state.places, line.dp));
    if (line.pct) return t("Not counted: a percentage");
    if (line.used) return t("Used by a line below");
    if (line.numbers > 1) return t("Last of {0} numbers on this line", line.numbers);
    return t("Copy this line's answer") + " (Ctrl+Shift+C)";
}

function drawRows(texts, lines) {
    while (rowsBox.children.length > lines.length) rowsBox.lastChild.remove();
    while (rowsBox.children.length < lines.length) {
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
        rowsBox.append(row);
    }
    lines.forEach((line, i) => {
        const row = rowsBox.children[i];
        const [src, ans] = row.children;
        // An empty line still needs its height.
        const text = texts[i] === "" ? "\u200B" : texts[i];
        if (src.textContent !== text) src.textContent = text;
        const value = answerText(line);
        if (ans.textContent !== value) ans.textContent = value;
        const classes = ["ans"];
        if (line.kind === "error") classes.push("error");
        if (line.kind === "value") {
            if (line.pct) classes.push("pct");
            else if (line.total) classes.push("total");
            else if (line.used) classes.push("used");
            if (line.mismatch) classes.push("mismatch");
        }
        const className = classes.join(" ");
        if (ans.className !== className && !ans.classList.contains("copied")) ans.className = className;
        const hint = answerHint(line);
        if (ans.title !== hint) ans.title = hint;
        ans.setAttribute("aria-label", value ? t("Line {0}: {1}", i + 1, value) : "");
    });
}

function drawSummary(sheet) {
    const answer = sheet.answer;
    $("result").textContent = answer ? formatValue(answer.value, answer.pct, state.places, answer.dp) : "";
    $("answer-label").textContent = sheet.count >= 2 ? t("Total") : t("Answer");
    const stats = $("stats");
    stats.hidden = sheet.count < 2;
    if (sheet.count >= 2) {
        $("stat-count").textContent = String(sheet.count);
        $("stat-average").textContent = formatValue(sheet.average, false, state.places, sheet.dp);
        $("stat-min").textContent = formatValue(sheet.min, false, state.places, sheet.dp);
        $("stat-max").textContent = formatValue(sheet.max, false, state.places, sheet.dp);
    }
    drawMessage();
}

// An empty sheet tells how to bring numbers in from elsewhere.
function drawTip() {
    const tip = $("tip");
    const show = input.value === "" && hostInfo.shortcut !== "" && message.textContent === "";
    tip.hidden = !show;
    if (!show) return;
    const [before, after] = t("{0} adds up what you have copied, from any application.", "\u0000").split("\u0000");
    const key = document.createElement("kbd");
    key.textContent = hostInfo.shortcut;
    tip.replaceChildren(before, key, after);
}

function drawMessage() {
    drawStatus();
    drawTip();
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
    const problem = state.sheet && state.sheet.firstError;
    if (problem) {
        message.textContent = t("Line {0}: {1}", problem.line + 1, errorText(problem.code));
        message.classList.add("problem");
    }
}

function render() {
    const text = input.value;
    if (text !== state.text) {
        state.text = text;
        state.sheet = evaluateSheet(text);
        keepSheet(text);
    }
    drawRows(text.split(/\r\n|\r|\n|\u2028|\u2029/), state.sheet.lines);
    drawSummary(state.sheet);
}

// Keeps the caret's line in view: the text area itself never scrolls, the page around it does.
function followCaret() {
    const before = input.value.slice(0, input.selectionEnd);
    const index = before.split(/\r\n|\r|\n|\u2028|\u2029/).length - 1;
    const row = rowsBox.children[index];
    if (!row) return;
    const src = row.children[0];
    const top = src.offsetTop;
    const bottom = top + src.offsetHeight;
    const view = scroller.clientHeight;
    const margin = src.offsetHeight;
    if (top - margin < scroller.scrollTop) scroller.scrollTop = Math.max(0, top - margin);
    else if (bottom + margin > scroller.scrollTop + view) scroller.scrollTop = bottom + margin - view;
}

// ---- keeping the sheet ----------------------------------------------------------------------------

let saveTimer = 0;
let savedText = null;

function keepSheet(text) {
    try {
        window.sessionStorage.setItem(SESSION_KEY, text);
    } catch {
        // Without session storage a reload falls back on the host's copy.
    }
    if (savedText === null) {
        savedText = text; // what we started from is already saved
        return;
    }
    clearTimeout(saveTimer);
    saveTimer = setTimeout(flushSheet, SAVE_DELAY_MS);
}

function flushSheet() {
    clearTimeout(saveTimer);
    if (state.text !== null && state.text !== savedText) {
        savedText = state.text;
        saveSetting("sheet", state.text);
    }
}

// ---- changing the sheet ---------------------------------------------------------------------------

// Replaces the whole sheet as an edit, so that Undo brings the old sheet back.
function replaceSheet(text) {
    input.focus();
    input.select();
    let done = false;
    try {
        done = document.execCommand("insertText", false, text);
    } catch {
        done = false;
    }
    if (!done || input.value !== text) input.value = text;
    input.setSelectionRange(text.length, text.length);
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
    input.focus();
    input.setSelectionRange(current.length, current.length);
    const addition = joiner + text;
    let done = false;
    try {
        done = document.execCommand("insertText", false, addition);
    } catch {
        done = false;
    }
    if (!done || input.value !== current + addition) input.value = current + addition;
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
    return line && line.kind === "value" ? formatValue(line.value, line.pct, state.places, line.dp) : "";
}

function caretLine() {
    return input.value.slice(0, input.selectionStart).split(/\r\n|\r|\n|\u2028|\u2029/).length - 1;
}

function copyAll() {
    const texts = input.value.split(/\r\n|\r|\n|\u2028|\u2029/);
    const out = texts.map((text, i) => {
        const answer = lineAnswer(i);
        return answer ? `${text}\t${answer}` : text;
    });
    if (state.sheet.count >= 2) out.push(`${t("Total")}\t${formatValue(state.sheet.total, false, state.places, state.sheet.dp)}`);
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
        if (mod && e.shiftKey && (e.key === "C" || e.key === "c")) {
            e.preventDefault();
            const index = caretLine();
            copy(lineAnswer(index), rowsBox.children[index]?.children[1]);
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
        if (!data || data.getData("text/plain")) return;
        if ([...data.files].some((f) => f.type.startsWith("image/"))) {
            e.preventDefault();
            readFiles(data.files);
        }
    });
    rowsBox.addEventListener("click", (e) => {
        const ans = e.target.closest(".ans");
        if (!ans) return;
        const index = [...rowsBox.children].indexOf(ans.parentElement);
        copy(lineAnswer(index), ans);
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
    new ResizeObserver(() => followCaret()).observe(scroller);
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
connect(receive);
input.focus();
