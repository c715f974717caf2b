/*
 * Picks an installed voice for a language and hands text to a speech engine that is made late. A
 * worker thread opens the library and wakes speech, then the main thread makes the engine; woken_
 * links the two, and engine() waits on it. The shared alive_ flag lets callbacks that arrive after
 * the speaker is gone stop before they touch it.
 */
#include "MirvoApp/Views/Translate/Speaker.h"

#include "MirvoApp/Base/LibraryLoader.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/MediaLoader.h"
#include "MirvoApp/Base/MediaServices.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Exchange/Translate.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <future>

Speaker::Speaker() {
    installed = [this] {
        SpeechEngine* speech = engine();
        return speech ? speech->voices() : QStringList();
    };
    engineFor = [this] { return engine(); };
}

// A valid future marks the work as started, not finished, so repeated calls return at once.
void Speaker::prepare() {
    if (woken_.valid()) {
        return;
    }
    // std::promise cannot be copied; shared ownership lets the worker's closure hold it and fulfil
    // it even if the speaker goes first.
    auto woken = std::make_shared<std::promise<void>>();
    woken_ = woken->get_future().share();
    QThreadPool::globalInstance()->start([alive = alive_, woken, this] {
        auto* entry =
            LibraryLoader::entryPoint<MirvoMediaServices>(MediaLoader::fileName(), mirvoMediaServicesName);
        if (entry) {
            entry()->wakeSpeech();
        }
        // Fulfilled even when the library was not found, since engine() would otherwise wait for
        // ever.
        woken->set_value();
        QCoreApplication* app = QCoreApplication::instance();
        if (!entry || !app) {
            return;
        }
        // Queued to the application's thread, where the speaker is used, so *alive is checked and
        // engine_ filled there and not on the worker.
        QMetaObject::invokeMethod(
            app,
            [alive, this] {
                if (*alive) {
                    engine();
                }
            },
            Qt::QueuedConnection);
    });
}

bool Speaker::prepared() const {
    return woken_.valid();
}

Speaker::~Speaker() {
    *alive_ = false;
}

SpeechEngine* Speaker::engine() {
    // Made on the main thread, once the library is open and the engine awake: a press while the daemon
    // is still starting waits for it rather than starting a second one, which would fail.
    if (!engine_) {
        prepare();
        woken_.wait();
        // Without services engine_ stays null, and the next call tries again.
        if (MediaServices* media = MediaLoader::services()) {
            engine_ = media->makeSpeech();
        }
    }
    return engine_.get();
}

// Underscores count as hyphens and case is ignored in the first pass, so "zh_TW" fits "zh-TW"; the
// installed spelling is what comes back. If "pt-BR" has no such match, the second pass looks for
// names starting with "pt" and takes the first, say "pt_PT".
std::optional<QString> Speaker::voiceFor(const QString& code, const QStringList& installed) {
    auto same = [](QString a, const QString& b) {
        return a.replace(u'_', u'-').compare(b, Qt::CaseInsensitive) == 0;
    };
    for (const QString& name : installed) {
        if (same(name, code)) {
            return name;
        }
    }
    const QStringList pieces = code.split(u'-', Qt::SkipEmptyParts);
    const QString base = pieces.isEmpty() ? code : pieces.first();
    for (const QString& name : installed) {
        if (name.startsWith(base)) {
            return name;
        }
    }
    return std::nullopt;
}

QString Speaker::noVoice(const QString& code) {
    // The language's name as the interface shows names: English, or the Arabic display name.
    QString name = toQString(Translate::name(toStdString(code)));
    if (Loc::arabic()) {
        if (const auto arabic = Translate::arabicDisplayName(toStdString(code))) {
            name = toQString(*arabic);
        }
    }
    return Localizer::fill(Loc::t("This computer has no %@ voice installed"), {name});
}

std::optional<QString> Speaker::say(const QString& text, const QString& code) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const auto voice = voiceFor(code, installed());
    // The engine is asked for only once a voice fits, so a missing voice is reported without
    // waiting for the library.
    SpeechEngine* speech = voice ? engineFor() : nullptr;
    if (!speech) {
        return noVoice(code);
    }
    // *alive is tested first, because reading failed already needs a living speaker.
    speech->say(trimmed, *voice, [alive = alive_, this, code] {
        if (*alive && failed) {
            failed(noVoice(code));
        }
    });
    return std::nullopt;
}
