#include "MirvoApp/Views/Translate/Speaker.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Exchange/Translate.h"

#include <QLocale>
#include <QTextToSpeech>

Speaker::Speaker() {
    installed = [this] {
        QStringList names;
        if (QTextToSpeech* speech = engine()) {
            for (const QLocale& locale : speech->availableLocales()) {
                names.append(locale.bcp47Name());
            }
        }
        return names;
    };
}

Speaker::~Speaker() = default;

QTextToSpeech* Speaker::engine() {
    // Made on first use: starting the speech engine is not free, and most visits never speak.
    if (!engine_) {
        engine_ = std::make_unique<QTextToSpeech>();
        if (engine_->state() == QTextToSpeech::Error) {
            engine_ = std::make_unique<QTextToSpeech>(QStringLiteral("flite"));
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
    if (!voice) {
        // The language's name as the interface shows names: English, or the Arabic display name.
        QString name = toQString(Translate::name(toStdString(code)));
        if (Loc::arabic()) {
            if (const auto arabic = Translate::arabicDisplayName(toStdString(code))) {
                name = toQString(*arabic);
            }
        }
        return Localizer::fill(Loc::t("This computer has no %@ voice installed"), {name});
    }
    QTextToSpeech* speech = engine();
    if (speech->state() == QTextToSpeech::Speaking) {
        speech->stop();
    }
    speech->setLocale(QLocale(*voice));
    speech->say(trimmed);
    return std::nullopt;
}
