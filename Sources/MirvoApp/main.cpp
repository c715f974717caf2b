#include "MirvoApp/Shell/Loc.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvo Oskel"));
    Loc::installTranslator(app);
    QApplication::setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    // Nothing is shown yet: the main window is built on top of the application model.
    return 0;
}
