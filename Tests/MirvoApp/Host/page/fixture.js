// A stand-in for the calculator page: it records what the host hands it and says "ready" once its
// functions exist, as the real page does.
window.received = [];
window.replies = [];
window.pendraReceive = function (message) {
    window.received.push(message);
};
window.pendraText = function (id, text) {
    window.replies.push({ fn: "pendraText", id: id, text: text });
};
window.pendraOcr = function (id, text) {
    window.replies.push({ fn: "pendraOcr", id: id, text: text });
};
window.post = function (message) {
    window.webkit.messageHandlers.pendra.postMessage(message);
};
// What the page's own scripts find as they run: the message handler, and whether the web channel's
// library has come yet.
window.found = {
    handler: typeof window.webkit?.messageHandlers?.pendra?.postMessage,
    channel: typeof window.QWebChannel,
};
window.loads = (Number(sessionStorage.getItem("loads")) || 0) + 1;
sessionStorage.setItem("loads", String(window.loads));
window.post({ cmd: "ready" });
window.chosen = null;
document.addEventListener("DOMContentLoaded", function () {
    document.getElementById("pictures").addEventListener("change", function (event) {
        window.chosen = Array.from(event.target.files).map(function (file) {
            return file.name + " " + file.type;
        });
    });
});
