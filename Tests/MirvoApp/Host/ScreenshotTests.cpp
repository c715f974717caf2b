// Pictures of the calculator page inside the program's own window, for a person to look at. Taken
// only when MIRVO_SHOTS names a folder; on a real display (or Xvfb) the web page is drawn too.

#include "HostTestSupport.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Shell/CalculatorWiring.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace HostTest;

namespace {

TEST(Pictures, TheCalculatorPageInTheMainWindow) {
    const QString folder = qEnvironmentVariable("MIRVO_SHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MIRVO_SHOTS is not set";
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    QTemporaryDir dir;
    AppModel model(std::make_shared<Store>(dir.filePath(QStringLiteral("m.sqlite")).toStdString()));
    model.setSelection(Module::calculator);
    RunServices services(model.sharedStore(), model.scheduler());
    CalculatorHost host;
    ClockState stopwatch(model.scheduler());
    PageContext context{model, model.scheduler(), services, stopwatch};
    context.calculator = &host;
    MainWindow window(context);
    CalculatorWiring::windowShown(host, &model, {});
    window.show();
    ASSERT_TRUE(waitUntil([&] { return host.ready(); }));

    QFile receipt(QStringLiteral(MIRVO_SOURCE_DIR "/Tests/web/harness/") +
                  (Loc::arabic() ? QStringLiteral("receipt-ar.txt") : QStringLiteral("receipt.txt")));
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    host.send({{QStringLiteral("text"), QString::fromUtf8(receipt.readAll()).trimmed()}});
    ASSERT_TRUE(waitUntil([&] {
        return !evaluate(host, QStringLiteral("document.querySelector('#result').innerText"))
                    .toString()
                    .isEmpty();
    }));
    // Time for the page to draw its answers before the picture.
    waitUntil([] { return false; }, 1500);

    const QString language = Loc::arabic() ? QStringLiteral("ar") : QStringLiteral("en");
    const QString platform = QGuiApplication::platformName();
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    EXPECT_TRUE(shot.save(QStringLiteral("%1/host-%2-%3-window.png").arg(folder, language, platform)));
    EXPECT_TRUE(
        host.web()->grab().save(QStringLiteral("%1/host-%2-%3-page.png").arg(folder, language, platform)));
}

} // namespace
