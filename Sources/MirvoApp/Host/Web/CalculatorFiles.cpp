/*
 * Serves the page's files to the web engine under a custom scheme. registerScheme declares the
 * scheme; requestStarted then hands each decoded path to respond and turns its result into a reply
 * or a not-found failure.
 */
#include "MirvoApp/Host/Web/CalculatorFiles.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QtGlobal>

QByteArray CalculatorFiles::scheme() {
    return QByteArrayLiteral("pendra");
}

void CalculatorFiles::registerScheme() {
    // An unknown name yields a scheme with an empty name, so equality means already registered.
    if (QWebEngineUrlScheme::schemeByName(scheme()).name() == scheme()) {
        return;
    }
    QWebEngineUrlScheme pendra(scheme());
    pendra.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    pendra.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    pendra.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(pendra);
}

CalculatorFiles::CalculatorFiles(QString root, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), root_(std::move(root)) {}

void CalculatorFiles::requestStarted(QWebEngineUrlRequestJob* job) {
    auto response = respond(root_, job->requestUrl().path(QUrl::FullyDecoded));
    if (!response) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Older web engines send only the content type; the page is written not to need the rest.
    QMultiMap<QByteArray, QByteArray> extra;
    for (const auto& [name, value] : response->headers) {
        // The content type goes through reply() below.
        if (name != "Content-Type" && name != "Content-Length") {
            extra.insert(name, value);
        }
    }
    job->setAdditionalResponseHeaders(extra);
#endif
    // The engine reads the body after this function returns, so the job owns the buffer and
    // deletes it with itself.
    auto* body = new QBuffer(job);
    body->setData(response->body);
    body->open(QIODevice::ReadOnly);
    job->reply(response->contentType, body);
}
