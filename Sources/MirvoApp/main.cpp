#include "MirvoApp/Shell/AppModel.h"
#include "MirvoApp/Shell/Loc.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvo Oskel"));
    Loc::installTranslator(app);
    QApplication::setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    AppModel model(AppModel::launchStore());
    // Nothing is shown yet: the main window is built on top of this model.
    return 0;
}
