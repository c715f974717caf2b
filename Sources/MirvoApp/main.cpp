#include "MirvoApp/Shell/AppModel.h"
#include "MirvoApp/Shell/Loc.h"
#include "MirvoCore/Dates/CalendarConfig.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvo Oskel"));
    // The core's own names (weekdays, months, units, weekend summaries) follow the interface language;
    // it is fixed for the run, so the switch is set once, before anything computes a name.
    CalendarKit::arabicNames = Loc::arabic();
    Loc::installTranslator(app);
    QApplication::setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    AppModel model(AppModel::launchStore());
    // Nothing is shown yet: the main window is built on top of this model.
    return 0;
}
