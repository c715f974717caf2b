#pragma once

// Every test of this folder runs in one QApplication on the offscreen platform with the real web
// engine, a temporary config folder and English, unless MIRVO_TEST_ARABIC=1 (the Arabic child run).
// Waiting is for events, with a generous limit that only a hang reaches; nothing is timed.

#include "MirvoApp/Host/CalculatorHost.h"
#include "Support/AppEnvironment.h"
#include "Support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <functional>

class CalculatorWebPage;
class QWebEngineView;

namespace HostTest {

using AppTest::arabicRun;
/// The folder of the fixture page.
QString fixtureRoot();
/// The temporary config folder of this process (the user defaults live below it).
QString configFolder();

using AppTest::waitUntil;
/// The host's web view (made by this call when needed) and its page, as the library made them.
QWebEngineView* viewOf(CalculatorHost& host);
CalculatorWebPage* pageOf(CalculatorHost& host);
/// Makes the host's web view and waits for the page's first "ready".
bool loadPage(CalculatorHost& host);
/// The value of a script run in the page.
QVariant evaluate(CalculatorHost& host, const QString& script);
/// The page's recorded `received` messages (fixture page only).
QJsonArray received(CalculatorHost& host);
/// The page's recorded replies to "readText" and "ocr" (fixture page only).
QJsonArray replies(CalculatorHost& host);
/// Posts a message from the page, as the page would, and waits until the host has handled it.
bool post(CalculatorHost& host, const QJsonObject& message);

} // namespace HostTest
