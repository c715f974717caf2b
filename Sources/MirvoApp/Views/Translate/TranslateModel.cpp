/*
 * Holds the state of the translate page and carries out its actions. Input changes go through
 * edit(), which stores changed languages and emits changed(); translate() sends the text to the
 * translator and takes the reply in a callback. A request number decides whether that reply still
 * counts, and clear() raises it as well. Speaking, copying and saving work from the stored result
 * or inputs, and their short messages share show(), which clears them again after a delay.
 */
#include "MirvoApp/Views/Translate/TranslateModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Views/Translate/Speaker.h"
#include "MirvoCore/Store/Store.h"

#include <QMetaObject>
#include <QThreadPool>

namespace {

const QString fromKey = QStringLiteral("mirvo.translateFrom");
const QString toKey = QStringLiteral("mirvo.translateTo");

// The fallback stands in only for a key that was never set; a stored empty string comes back as it
// is.
QString stored(const QString& key, const QString& fallback) {
    const QVariant value = UserDefaults::value(key);
    return value.isValid() ? value.toString() : fallback;
}

} // namespace

// The service is captured by reference, so it must outlive the returned translator and any job
// still running on the pool.
TranslateModel::Translator TranslateModel::onWorker(const TranslationService& service) {
    return [&service](const QString& text, const QString& from, const QString& to, QObject* context,
                      std::function<void(TranslationResult)> done) {
        QPointer<QObject> guard(context);
        // The strings are converted here, on the caller's thread, and the job owns its copies, so
        // later edits to the inputs do not reach it.
        QThreadPool::globalInstance()->start([&service, guard, done = std::move(done),
                                              text = toStdString(text), from = toStdString(from),
                                              to = toStdString(to)] {
            TranslationResult result = service.translate(text, from, to);
            if (!guard) {
                return;
            }
            // Posted to the context's own thread, so done changes the model where its other
            // methods run. The guard is looked at again there, since the context may go while the
            // call is queued.
            QMetaObject::invokeMethod(
                guard.data(),
                [guard, done, result = std::move(result)] {
                    if (guard) {
                        done(result);
                    }
                },
                Qt::QueuedConnection);
        });
    };
}

TranslateModel::TranslateModel(AppModel& model, Translator translator, std::shared_ptr<Scheduler> scheduler,
                               QObject* parent)
    : QObject(parent), model_(model), translator_(std::move(translator)), scheduler_(std::move(scheduler)),
      speaker_(std::make_unique<Speaker>()) {
    // A reading the engine gave up on is said, not left as silence.
    speaker_->failed = [this](const QString& message) { show(message); };
    // Speak is pressed on text: the speech engine wakes with the first letter typed, not with the page,
    // which a visit without reading aloud would leave holding the sound and speech library.
    connect(this, &TranslateModel::changed, this, [this] {
        // This runs on each changed(), but prepare() returns at once after its first call. The
        // null check allows for a speaker replaced through speaker().
        if (!inputs_.text.isEmpty() && speaker_) {
            speaker_->prepare();
        }
    });
    // Assigned directly and not through edit(), so loading the settings neither writes them back
    // nor emits changed(). The defaults of TranslateInputs serve as fallbacks.
    inputs_.fromCode = stored(fromKey, inputs_.fromCode);
    inputs_.toCode = stored(toKey, inputs_.toCode);
    // A stored code that names no language stands for the language it gives, as the pickers show it;
    // the setting itself is left as it is until a language is chosen.
    inputs_.fromCode = toQString(source().code);
    inputs_.toCode = toQString(target().code);
}

// Defined here, where Speaker is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TranslateModel::~TranslateModel() = default;

TranslationLanguage TranslateModel::source() const {
    return Translate::language(toStdString(inputs_.fromCode)).value_or(Translate::detect());
}

TranslationLanguage TranslateModel::target() const {
    const auto language = Translate::language(toStdString(inputs_.toCode));
    // Detection is not a target.
    if (!language || language->code == Translate::detect().code) {
        return Translate::languages()[1];
    }
    return *language;
}

// Compares with the inputs from before the edit, so typing text writes no setting, while a swap
// can write both.
void TranslateModel::storeLanguages(const TranslateInputs& before) {
    if (inputs_.fromCode != before.fromCode) {
        UserDefaults::setValue(fromKey, inputs_.fromCode);
    }
    if (inputs_.toCode != before.toCode) {
        UserDefaults::setValue(toKey, inputs_.toCode);
    }
}

bool TranslateModel::canTranslate() const {
    return !working_ && !inputs_.text.trimmed().isEmpty();
}

// Under detection there is no language code to choose a voice by, so typed text cannot be read
// until a language is picked.
bool TranslateModel::canSpeakInput() const {
    return !inputs_.text.isEmpty() && !detecting();
}

// Detection cannot become a target, so a swap under it needs an outcome first. A failed outcome
// counts too; swap() then uses the first language of the list.
bool TranslateModel::canSwap() const {
    return !(detecting() && !result_);
}

QString TranslateModel::speakHelp() const {
    return Loc::t(detecting() ? "Choose the language you are typing in first" : "Read the typed text aloud");
}

// Empty before the first outcome and after a failed one. The detected language is added only while
// the source is still set to detection, so picking a language removes it.
QString TranslateModel::caption() const {
    if (!result_) {
        return {};
    }
    const auto* translated = std::get_if<TranslationResult::Translated>(&result_->value);
    if (!translated) {
        return {};
    }
    QString text = Loc::t("via ") + toQString(translated->provider);
    if (translated->detected && detecting()) {
        text += Loc::t(" · detected ") + Loc::t(Translate::name(*translated->detected));
    }
    return text;
}

// Does not look at working_: a second call while one is running starts a newer request that
// replaces it. The previous result stays until the new answer arrives.
void TranslateModel::translate() {
    if (inputs_.text.trimmed().isEmpty()) {
        return;
    }
    // Copied now, because the box can be edited while the translation is on its way.
    const QString text = inputs_.text;
    // Numbers the request for the check in the callback. If request 1 is running and clear()
    // raises the counter to 2, the answer carrying 1 is dropped. It leaves working_ alone, which
    // by then belongs to the newer state.
    const std::uint64_t request = ++request_;
    working_ = true;
    emit changed();
    translator_(text, toQString(source().code), toQString(target().code), this,
                [this, request, text](TranslationResult result) {
                    // A newer request, or a cleared box, has made this answer stale.
                    if (request != request_) {
                        return;
                    }
                    result_ = std::move(result);
                    translatedSource_ = text;
                    working_ = false;
                    emit changed();
                });
}

// Turns the translation into the new input. For example, with "auto" to "ar", detected "en" and a
// translated text, the source becomes "ar", the target "en" and the box holds the Arabic text. The
// translation and the detected language are copied out first, because result_ may be reset before
// they are used.
void TranslateModel::swap() {
    std::optional<QString> translation;
    std::optional<TranslationLanguage> detected;
    if (result_) {
        if (const auto* translated = std::get_if<TranslationResult::Translated>(&result_->value)) {
            translation = toQString(translated->text);
            if (translated->detected) {
                detected = Translate::language(*translated->detected);
            }
        }
    }
    // Both languages are read before edit() starts overwriting the codes they come from.
    const TranslationLanguage from = source();
    const QString newSource = toQString(target().code);
    QString newTarget;
    if (from.code != Translate::detect().code) {
        newTarget = toQString(from.code);
    } else {
        newTarget = toQString(detected && detected->code != Translate::detect().code
                                  ? detected->code
                                  : Translate::languages()[0].code);
    }
    // With a translation to move, the old result is dropped before edit() emits changed(), so the
    // page does not show it beside itself as input. Without one, the typed text and the outcome
    // stay.
    const bool keepsTranslation = translation && !translation->isEmpty();
    if (keepsTranslation) {
        result_.reset();
    }
    edit([&](TranslateInputs& inputs) {
        inputs.fromCode = newSource;
        inputs.toCode = newTarget;
        if (keepsTranslation) {
            inputs.text = *translation;
        }
    });
}

// The state is reset before edit() sends the single changed(), so listeners see an empty box, no
// result and no work in progress together.
void TranslateModel::clear() {
    result_.reset();
    // A translation still on its way belongs to the text just cleared.
    ++request_;
    working_ = false;
    edit([](TranslateInputs& inputs) { inputs.text.clear(); });
}

// A message returned here means the reading could not start; an engine that gives up later reports
// through the speaker's failed callback, which ends in show() too.
void TranslateModel::speak(const QString& text, const QString& code) {
    if (const auto message = speaker_->say(text, code)) {
        show(*message);
    }
}

void TranslateModel::speakInput() {
    speak(inputs_.text, toQString(source().code));
}

void TranslateModel::speakTranslation() {
    if (result_) {
        if (const auto text = result_->text()) {
            speak(toQString(*text), toQString(target().code));
        }
    }
}

void TranslateModel::copy() {
    if (result_) {
        if (const auto text = result_->text()) {
            Clipboard::copyText(toQString(*text));
            show(Loc::t("Copied"));
        }
    }
}

// Does nothing without a translated text, so a failed outcome is not saved.
void TranslateModel::saveToHistory() {
    const auto text = result_ ? result_->text() : std::nullopt;
    if (!text) {
        return;
    }
    HistoryEntry entry;
    entry.createdAt = scheduler_->now();
    entry.module = std::string(Module(Module::translate).rawValue());
    entry.title = source().name + " → " + target().name;
    entry.summary = *text;
    // The text that was sent, not the box: if "Hello" was translated and the box now says "Hello
    // there", the entry keeps "Hello".
    entry.detail = toStdString(translatedSource_);
    model_.store().addHistory(entry);
    show(Loc::t("Saved to history"));
}

// Restarting the timer gives a new message its full time: with a duration of 1.6, a message shown
// 1.0 after another goes at 2.6, not at 1.6. changed() is emitted both when the message appears
// and when it is cleared.
void TranslateModel::show(const QString& message) {
    flash_ = message;
    flashReset_.restart(flashDuration, [this] {
        flash_.reset();
        emit changed();
    });
    emit changed();
}
