#include "MirvoApp/Controls/Bell.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

namespace Bell {

void ring(QWidget* window) {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        QApplication::beep();
    } else {
        // Deletes itself once played, so a second run-out while the first still sounds plays again.
        auto* chime = new QSoundEffect(qApp);
        chime->setSource(QUrl(QStringLiteral("qrc:/sounds/timer-end.wav")));
        QObject::connect(chime, &QSoundEffect::playingChanged, chime, [chime] {
            if (!chime->isPlaying()) {
                chime->deleteLater();
            }
        });
        QObject::connect(chime, &QSoundEffect::statusChanged, chime, [chime] {
            if (chime->status() == QSoundEffect::Error) {
                QApplication::beep();
                chime->deleteLater();
            }
        });
        chime->play();
    }
    if (window) {
        // 0: until the user activates the window.
        QApplication::alert(window, 0);
    }
}

} // namespace Bell
