#pragma once

// The calculator-page half of the automation switches: the test run on the page's host, the page's
// picture and the month grid as the screenshot switch shows it. The program ties them to its window in
// Shell/CalculatorWiring.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Host/Automation.h"
#include "MirvoCore/Dates/Calendar.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CalculatorHost;
class QWidget;

namespace AutomationEntry {

/// The test run of "-MirvoOskelTest INPUT" on `host`: each time the page says "ready", a run sends it
/// the file's text, waits for its answer, writes the answer and a picture beside the file and calls
/// `quit` with the exit status. A file that cannot be read calls `quit` with a failure status as soon
/// as the event loop runs; a page that has not said "ready" within the run's limit ends the launch
/// with the timeout status. Whether the file could be read.
bool testRun(CalculatorHost& host, const QString& input, Automation::Quit quit,
             std::shared_ptr<Scheduler> scheduler = defaultScheduler());

/// The calculator page as shown now; a null picture before its web view is made.
QImage webPicture(const QPointer<CalculatorHost>& host);

/// The month grid as the picture shows it: today in `calendar`, in the red of the pictures, on the
/// window background, laid out in the interface's direction.
QWidget* monthGrid(const Calendar& calendar);

} // namespace AutomationEntry
