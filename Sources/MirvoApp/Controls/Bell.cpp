#include "MirvoApp/Controls/Bell.h"

#include "MirvoApp/Base/MediaLoader.h"
#include "MirvoApp/Base/MediaServices.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

namespace Bell {

void ring(QWidget* window) {
    // The sound library is normally open by now (`prepare`); a run-out that finds it missing beeps.
    if (MediaServices* media = MediaLoader::services()) {
        media->chime(QUrl(QStringLiteral("qrc:/sounds/timer-end.wav")));
    } else {
        QApplication::beep();
    }
    if (window) {
        // 0: until the user activates the window.
        QApplication::alert(window, 0);
    }
}

void prepare() {
    MediaLoader::preload();
}

} // namespace Bell
