#include "MirvoApp/Host/AutomationEntry.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/MonthPicker.h"
#include "MirvoApp/Host/Automation.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QTimer>

namespace AutomationEntry {

namespace {

OskelTest::WebPage calculatorWebPage(CalculatorHost& host) {
    QPointer<CalculatorHost> weakHost(&host);
    OskelTest::WebPage webPage;
    webPage.showCalculator = [weakHost] {
        if (weakHost) {
            weakHost->showCalculator();
        }
    };
    webPage.send = [weakHost](const QJsonObject& message) {
        if (weakHost) {
            weakHost->send(message);
        }
    };
    webPage.evaluate = [weakHost](const QString& script, std::function<void(const QVariant&)> done) {
        if (!weakHost) {
            done({});
            return;
        }
        weakHost->runScript(script, std::move(done));
    };
    webPage.snapshot = [weakHost] { return AutomationEntry::webPicture(weakHost); };
    return webPage;
}

} // namespace

QImage webPicture(const QPointer<CalculatorHost>& host) {
    return host && host->hasWeb() ? Automation::picture(host->madeWeb()) : QImage();
}

bool testRun(CalculatorHost& host, const QString& input, Automation::Quit quit,
             std::shared_ptr<Scheduler> scheduler) {
    auto started = std::make_shared<bool>(false);
    auto begin = [&host, input, quit, scheduler, started] {
        *started = true;
        (new OskelTest::Run(input, calculatorWebPage(host), scheduler, quit, &host))->start();
    };
    if (!OskelTest::readInput(input)) {
        // No answer can come of it, so the run ends (with its failure status) as soon as the event loop
        // runs, instead of after the page has loaded.
        QTimer::singleShot(0, &host, begin);
        return false;
    }
    // Every "ready" starts a run: a page reloaded after its process ended has lost the text it was
    // given, so it is handed the text again instead of leaving the first run to wait out its time.
    QObject::connect(&host, &CalculatorHost::webPageReady, &host, begin);
    // Without the host's library the page never loads: the launch ends at once, not at the limit.
    QObject::connect(&host, &CalculatorHost::webUnavailable, &host, [started, quit](const QString& reason) {
        if (!*started) {
            quit(OskelTest::exitCode(OskelTest::Outcome::timedOut),
                 QStringLiteral("the calculator page cannot start: ") + reason);
        }
    });
    // A page that never loads never starts a run, and nothing would end the launch.
    scheduler->after(OskelTest::giveUpAfter, &host, [started, quit] {
        if (!*started) {
            quit(OskelTest::exitCode(OskelTest::Outcome::timedOut),
                 QStringLiteral("the calculator page did not load within %1 s").arg(OskelTest::giveUpAfter));
        }
    });
    return true;
}

QWidget* monthGrid(const Calendar& calendar) {
    const Instant today = CalendarKit::startOfDay(defaultScheduler()->now(), calendar);
    auto* grid = new MonthPicker(today, calendar, QColor::fromRgbF(0.85F, 0.25F, 0.33F));
    grid->setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    grid->setBackgroundRole(QPalette::Window);
    grid->setAutoFillBackground(true);
    return grid;
}

} // namespace AutomationEntry
