#include "MirvoApp/Shell/InterfaceStart.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/ControlStyle.h"
#include "MirvoApp/Controls/PaintThreads.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QApplication>

namespace InterfaceStart {

void apply(QApplication& app) {
    ControlStyle::install();
    // Shapes are filled on the GUI thread itself rather than handed to other threads in pieces.
    PaintThreads::keepOnGuiThread();
    // The core's own names (weekdays, months, units, weekend summaries) follow the interface language;
    // it is fixed for the run, so the switch is set once, before anything computes a name.
    CalendarKit::arabicNames = Loc::arabic();
    Loc::installTranslator(app);
    QApplication::setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace InterfaceStart
