// The page's side of the conversation with the application: requests go to the message handler
// "pendra"; answers come back through window.pendraReceive, window.pendraText and window.pendraOcr.

const host = typeof window !== "undefined" && window.PENDRA_HOST && typeof window.PENDRA_HOST === "object"
    ? window.PENDRA_HOST
    : null;

export const hostInfo = {
    present: host !== null,
    settings: host && host.settings && typeof host.settings === "object" ? { ...host.settings } : {},
    nativeOcr: host ? host.nativeOcr === true : false,
    shortcut: host && typeof host.shortcut === "string" ? host.shortcut : "",
    appName: host && typeof host.appName === "string" ? host.appName : "",
};

function handler() {
    try {
        return window.webkit?.messageHandlers?.pendra ?? null;
    } catch {
        return null;
    }
}

export function post(message) {
    const h = handler();
    if (!h) return false;
    try {
        h.postMessage(message);
        return true;
    } catch {
        return false;
    }
}

let nextId = 1;
const waiting = new Map(); // id -> resolve, for "readText" and "ocr"

function settle(id, text) {
    const resolve = waiting.get(id);
    if (!resolve) return;
    waiting.delete(id);
    resolve(typeof text === "string" ? text : "");
}

function request(cmd, fields) {
    const id = nextId++;
    return new Promise((resolve) => {
        waiting.set(id, resolve);
        if (!post({ cmd, id, ...fields })) settle(id, "");
    });
}

// The clipboard's plain text ("" when it holds none).
export function readClipboardText() {
    return request("readText", {});
}

// Text read from pictures given as data URLs, one line of text per picture.
export function recognise(images) {
    return request("ocr", { images });
}

export const copyText = (text) => post({ cmd: "copy", text: String(text) });
export const askPaste = () => post({ cmd: "paste" });
// A value of null removes the setting.
export const saveSetting = (key, value) => post({ cmd: "set", key, value: value === null ? undefined : String(value) });

// Outside links leave only through the application, and only over https.
export function openLink(url) {
    let parsed;
    try {
        parsed = new URL(url);
    } catch {
        return false;
    }
    return parsed.protocol === "https:" && post({ cmd: "open", url: parsed.href });
}

// Installs the functions the application calls, then says "ready". `receive` gets the message
// object of window.pendraReceive; `keep`, called through window.pendraKeep as the application ends,
// writes what is waiting to be written and returns the settings it keeps, by key.
export function connect(receive, keep = () => ({})) {
    window.pendraReceive = (message) => {
        if (message && typeof message === "object") receive(message);
    };
    window.pendraKeep = () => keep();
    window.pendraText = (id, text) => settle(id, text);
    window.pendraOcr = (id, text) => settle(id, text);
    post({ cmd: "ready" });
}
