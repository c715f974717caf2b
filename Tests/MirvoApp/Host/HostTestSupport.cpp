/*
 * Turns the engine's asynchronous work into calls a test can make in sequence: load a page, run a
 * script, post a message. Each helper starts the work and then waits in waitUntil for a signal or
 * callback to set a local result. The page is reached through the view that host.web() returns,
 * and recorded messages travel back as JSON text.
 */
#include "HostTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Host/Web/CalculatorWebPage.h"
#include "MirvoApp/Host/WebScripts.h"
#include "Support/AppEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Initialised for its side effect, ahead of main; the value itself is not needed.
[[maybe_unused]] const bool environment = AppTest::useEnvironment({.webEngine = true});

} // namespace

namespace HostTest {

QString fixtureRoot() {
    return QStringLiteral(MIRVO_TEST_DATA "/page");
}

QString configFolder() {
    return AppTest::scratch() + QStringLiteral("/config");
}

QWebEngineView* viewOf(CalculatorHost& host) {
    return qobject_cast<QWebEngineView*>(host.web());
}

CalculatorWebPage* pageOf(CalculatorHost& host) {
    QWebEngineView* view = viewOf(host);
    return view ? qobject_cast<CalculatorWebPage*>(view->page()) : nullptr;
}

bool loadPage(CalculatorHost& host) {
    bool ready = false;
    // Connected before web() starts the load, so the signal cannot be missed, and disconnected
    // afterwards because the lambda refers to a local.
    const auto connection =
        QObject::connect(&host, &CalculatorHost::webPageReady, [&ready] { ready = true; });
    host.web();
    const bool arrived = waitUntil([&] { return ready; });
    QObject::disconnect(connection);
    return arrived;
}

QVariant evaluate(CalculatorHost& host, const QString& script) {
    // Shared, so that an answer arriving after a failed wait writes nowhere it should not.
    auto result = std::make_shared<std::optional<QVariant>>();
    pageOf(host)->runJavaScript(script, QWebEngineScript::MainWorld,
                                [result](const QVariant& value) { *result = value; });
    waitUntil([&] { return result->has_value(); });
    // After a failed wait this is an invalid QVariant, which reads as an empty string or 0.
    return result->value_or(QVariant());
}

namespace {

// An array the page has not made yet reads as empty, so callers can poll its size from the start.
QJsonArray arrayOf(CalculatorHost& host, const QString& name) {
    const QString json =
        evaluate(host, QStringLiteral("JSON.stringify(window.%1 || [])").arg(name)).toString();
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

} // namespace

QJsonArray received(CalculatorHost& host) {
    return arrayOf(host, QStringLiteral("received"));
}

QJsonArray replies(CalculatorHost& host) {
    return arrayOf(host, QStringLiteral("replies"));
}

bool post(CalculatorHost& host, const QJsonObject& message) {
    bool handled = false;
    const auto connection = QObject::connect(&host, &CalculatorHost::handled, [&handled] { handled = true; });
    // The trailing `true` makes the script's value a plain one, whatever window.post returns. The
    // signal may already arrive while evaluate waits, hence the earlier connection.
    evaluate(host, QStringLiteral("window.post(%1), true").arg(QString::fromUtf8(WebScripts::json(message))));
    const bool done = waitUntil([&] { return handled; });
    QObject::disconnect(connection);
    return done;
}

} // namespace HostTest
