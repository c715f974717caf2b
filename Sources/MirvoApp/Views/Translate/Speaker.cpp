#include "MirvoApp/Views/Translate/Speaker.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/MediaLoader.h"
#include "MirvoApp/Base/MediaServices.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Exchange/Translate.h"

Speaker::Speaker() {
    MediaLoader::preload();
    installed = [this] {
        SpeechEngine* speech = engine();
        return speech ? speech->voices() : QStringList();
    };
}

Speaker::~Speaker() = default;

SpeechEngine* Speaker::engine() {
    // Made on first use: starting the speech engine is not free, and most visits never speak.
    if (!engine_) {
        if (MediaServices* media = MediaLoader::services()) {
            engine_ = media->makeSpeech();
        }
    }
    return engine_.get();
}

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

std::optional<QString> Speaker::say(const QString& text, const QString& code) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const auto voice = voiceFor(code, installed());
    SpeechEngine* speech = voice ? engine() : nullptr;
    if (!speech) {
        // The language's name as the interface shows names: English, or the Arabic display name.
        QString name = toQString(Translate::name(toStdString(code)));
        if (Loc::arabic()) {
            if (const auto arabic = Translate::arabicDisplayName(toStdString(code))) {
                name = toQString(*arabic);
            }
        }
        return Localizer::fill(Loc::t("This computer has no %@ voice installed"), {name});
    }
    speech->say(trimmed, *voice);
    return std::nullopt;
}
