#include "MirvoApp/Host/WebScripts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace WebScripts {

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString bridge(const QByteArray& hostJSON, const QByteArray& webChannelLibrary) {
    // The description is JSON, which is also a JavaScript expression. The handler object is created
    // before the page's scripts run; the channel connects asynchronously, so messages wait in
    // `queue` until it is up and are then sent in the order they were posted.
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
    function connect() {
        if (!(window.qt && window.qt.webChannelTransport) || typeof QWebChannel !== "function") return false;
        new QWebChannel(window.qt.webChannelTransport, function (channel) {
            target = channel.objects.pendra;
            var waiting = queue;
            queue = [];
            for (var i = 0; i < waiting.length; i++) target.message = waiting[i];
        });
        return true;
    }
    if (!connect()) document.addEventListener("DOMContentLoaded", connect, { once: true });
})();
)JS";
    return QString::fromUtf8(webChannelLibrary) + QStringLiteral("\nwindow.PENDRA_HOST = ") +
           QString::fromUtf8(hostJSON) + QStringLiteral(";\n") + QString::fromUtf8(handler);
}

QString errorForwarder() {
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
    return QStringLiteral("typeof window.pendraReceive === \"function\" ? (window.pendraReceive(") +
           QString::fromUtf8(text) + QStringLiteral("), true) : false");
}

QString reply(const QString& function, qint64 id, const QString& text) {
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    if (array.isEmpty()) {
        array = QByteArrayLiteral("[\"\"]");
    }
    return QStringLiteral("window.") + function + u'(' + QString::number(id) + QStringLiteral(", ") +
           QString::fromUtf8(array) + QStringLiteral("[0])");
}

} // namespace WebScripts
