// A stand-in for the application, set up before the page's own scripts run. The query string says
// what it is like: lang=ar, ocr=1 (it can read pictures), sheet=… or lines=… and places=… (saved settings),
// send=… (text handed over once the page is ready), image=… (a picture handed over then),
// clip=… (the clipboard's text).
(function () {
    const q = new URLSearchParams(location.search);
    const settings = { lang: q.get("lang") === "ar" ? "ar" : "en" };
    if (q.has("sheet")) settings.sheet = q.get("sheet");
    // lines=N: the numbers 1 to N, one a line, as the kept sheet.
    if (q.has("lines")) settings.sheet = Array.from({ length: Number(q.get("lines")) }, (_, i) => String(i + 1)).join("\n");
    if (q.has("places")) settings.places = q.get("places");
    window.PENDRA_HOST = {
        platform: "linux",
        brand: "mirvo",
        appName: "Mirvo Oskel",
        version: "1.0",
        shortcut: "Ctrl+Alt+T",
        settings,
        nativeOcr: q.get("ocr") === "1",
    };
    const harness = (window.__harness = {
        posted: [],
        clipboard: q.get("clip") ?? "",
        ocrText: q.get("ocrtext") ?? "Bread 2.49\nMilk 3.19",
        holdOcr: q.get("holdocr") === "1",
        pendingOcr: [],
        readies: 0,
        initial: JSON.parse(JSON.stringify(settings)), // the settings as the page was given them
        send(message) {
            window.pendraReceive && window.pendraReceive(message);
        },
    });
    function reply(fn, id, text) {
        setTimeout(() => window[fn](id, JSON.parse(JSON.stringify([text]))[0]), 0);
    }
    window.webkit = {
        messageHandlers: {
            pendra: {
                postMessage(message) {
                    harness.posted.push(JSON.parse(JSON.stringify(message)));
                    switch (message.cmd) {
                        case "ready":
                            harness.readies += 1;
                            harness.definedAtReady = [typeof window.pendraReceive, typeof window.pendraText, typeof window.pendraOcr, typeof window.pendraKeep];
                            if (q.has("send")) setTimeout(() => harness.send({ text: q.get("send") }), 0);
                            if (q.has("image")) setTimeout(() => harness.send({ image: q.get("image") }), 0);
                            break;
                        case "readText":
                            reply("pendraText", message.id, harness.clipboard);
                            break;
                        case "paste":
                            setTimeout(() => harness.send(harness.clipboard.trim() ? { text: harness.clipboard } : { empty: true }), 0);
                            break;
                        case "copy":
                            harness.clipboard = message.text;
                            break;
                        case "ocr":
                            if (harness.holdOcr) harness.pendingOcr.push(message.id);
                            else reply("pendraOcr", message.id, harness.ocrText);
                            break;
                    }
                },
            },
        },
    };
})();
