/*
 * Builds the JavaScript that links page and host. bridge() must run first, as it defines the
 * handler and the one-time hand-over that channel() uses to connect it. From then on page messages
 * travel as property writes, while send() and reply() build the calls that go the other way.
 * errorForwarder() posts through the same handler, so its reports also wait in the queue until the
 * channel is up.
 */
#include "MirvoApp/Host/WebScripts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace WebScripts {

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The hand-over property is configurable so that the channel script can delete it; in strict mode,
// deleting a fixed property would throw. The target is set before the queue is drained, so later
// messages go straight to it. A message of undefined travels as the JSON text null.
QString bridge(const QByteArray& hostJSON) {
    // The description is JSON, which is also a JavaScript expression. The handler object is created
    // before the page's scripts run; messages wait in `queue` until the channel script hands over the
    // channel's object, and are then sent in the order they were posted. The hand-over goes through a
    // property of the window that is removed as it is used, so it serves once.
    static const char* const handler = R"JS(
(function () {
    "use strict";
    var queue = [];
    var target = null;
    function carry(json) {
        if (target) target.message = json;
        else queue.push(json);
    }
    var pendra = Object.freeze({
        postMessage: function (message) {
            // Like the platform's handler, what cannot be carried is refused loudly.
            var json = JSON.stringify(message === undefined ? null : message);
            carry(json);
        }
    });
    window.webkit = Object.freeze({ messageHandlers: Object.freeze({ pendra: pendra }) });
    Object.defineProperty(window, "pendraChannel", {
        configurable: true,
        value: function (object) {
            if (target || !object) return;
            target = object;
            var waiting = queue;
            queue = [];
            for (var i = 0; i < waiting.length; i++) target.message = waiting[i];
        }
    });
})();
)JS";
    return QStringLiteral("window.PENDRA_HOST = ") + QString::fromUtf8(hostJSON) + QStringLiteral(";\n") +
           QString::fromUtf8(handler);
}

QString channel(const QByteArray& webChannelLibrary) {
    // The hand-over function is kept in a local variable and removed from the window before the
    // transport is checked, so it is gone even when no connection can be made. The library must
    // come first in the joined text, because this part looks for QWebChannel as it runs.
    static const char* const connect = R"JS(
(function () {
    "use strict";
    var up = window.pendraChannel;
    if (typeof up !== "function") return;
    delete window.pendraChannel;
    if (!(window.qt && window.qt.webChannelTransport) || typeof QWebChannel !== "function") return;
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
        up(channel.objects.pendra);
    });
})();
)JS";
    return QString::fromUtf8(webChannelLibrary) + QStringLiteral("\n") + QString::fromUtf8(connect);
}

QString errorForwarder() {
    // The handler is looked up at each report, inside the try, so a missing handler is swallowed
    // too. A rejection reports the reason's stack when it has one, else the reason as text.
    return QStringLiteral(R"JS(
(function () {
    "use strict";
    function post(text) {
        try {
            window.webkit.messageHandlers.pendra.postMessage({ cmd: "error", text: String(text) });
        } catch (e) {
            // A failing report must not raise a new error.
        }
    }
    window.addEventListener("error", function (event) {
        post(event.message + " @ " + event.filename + ":" + event.lineno);
    });
    window.addEventListener("unhandledrejection", function (event) {
        var reason = event.reason;
        post("promise: " + (reason && reason.stack ? reason.stack : String(reason)));
    });
})();
)JS");
}

std::optional<QString> send(const QJsonObject& message) {
    const QByteArray text = json(message);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // The comma operator discards what pendraReceive returns, so the script's value is true
    // whenever the call completes.
    return QStringLiteral("typeof window.pendraReceive === \"function\" ? (window.pendraReceive(") +
           QString::fromUtf8(text) + QStringLiteral("), true) : false");
}

QString reply(const QString& function, qint64 id, const QString& text) {
    // A QJsonDocument holds an array or an object, not a bare string, so the text is wrapped in an
    // array and taken out by [0]. With function "f", id 7 and text a"b the result is window.f(7,
    // ["a\"b"][0]).
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The fallback passes an empty string, so the page function is still called for this id.
    if (array.isEmpty()) {
        array = QByteArrayLiteral("[\"\"]");
    }
    return QStringLiteral("window.") + function + u'(' + QString::number(id) + QStringLiteral(", ") +
           QString::fromUtf8(array) + QStringLiteral("[0])");
}

} // namespace WebScripts
