#pragma once

// The translate page's state: the two languages (kept in the user defaults as "mirvo.translateFrom",
// default "auto", and "mirvo.translateTo", default "ar", read when the page is made and written when
// they change), the typed text, the last outcome and the short messages. One translation runs at a time; a
// newer one, or clearing the box, makes the reply of the older one arrive to nothing. The outcome keeps the
// text it translates, so "Save to history" never pairs a translation with text it does not translate.

#include "MirvoApp/Base/Debounce.h"
#include "MirvoCore/Exchange/Translate.h"
#include "MirvoCore/Exchange/TranslationService.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppModel;
class Scheduler;
class Speaker;

/// What the person set on the translate page: the languages by their codes (the stored ones when the
/// page is made) and the typed text.
struct TranslateInputs {
    /// "auto" detects the language.
    QString fromCode = QStringLiteral("auto");
    QString toCode = QStringLiteral("ar");
    QString text;

    friend bool operator==(const TranslateInputs&, const TranslateInputs&) = default;
};

class TranslateModel final : public QObject {
    Q_OBJECT

public:
    /// Translates `text` from `from` ("auto" to detect) into `to` somewhere else, and hands the
    /// result to `done` on the main thread (never after `context` is gone).
    using Translator = std::function<void(const QString& text, const QString& from, const QString& to,
                                          QObject* context, std::function<void(TranslationResult)> done)>;
    /// The service's work on a thread of the pool, its answer queued back to the main thread.
    static Translator onWorker(const TranslationService& service);

    static constexpr double flashDuration = 1.6;

    TranslateModel(AppModel& model, Translator translator, std::shared_ptr<Scheduler> scheduler,
                   QObject* parent = nullptr);
    ~TranslateModel() override;

    const TranslateInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(TranslateInputs&)`, stores a language that changed and tells
    /// the page.
    template <class Change> void edit(Change&& change) {
        const TranslateInputs before = inputs_;
        std::forward<Change>(change)(inputs_);
        storeLanguages(before);
        emit changed();
    }

    /// The source language: the chosen one, or detection when the code names none.
    TranslationLanguage source() const;
    /// The target language: the chosen one, or Arabic when the code names none.
    TranslationLanguage target() const;
    bool detecting() const { return source().code == Translate::detect().code; }

    bool working() const { return working_; }
    bool canTranslate() const;
    bool canSpeakInput() const;
    bool canClear() const { return !inputs_.text.isEmpty(); }
    bool canSwap() const;
    /// "Choose the language you are typing in first" under detection, else "Read the typed text aloud".
    QString speakHelp() const;

    const std::optional<TranslationResult>& result() const { return result_; }
    /// "via Google Translate", with " · detected English" under detection.
    QString caption() const;

    /// The message shown beside the buttons, already in the interface language.
    const std::optional<QString>& flash() const { return flash_; }

    void translate();
    void swap();
    void clear();
    void speakInput();
    void speakTranslation();
    void copy();
    void saveToHistory();

    /// Reads aloud; tests replace it.
    std::unique_ptr<Speaker>& speaker() { return speaker_; }
    /// Where translations go: the run's translation service; tests replace it.
    Translator& translator() { return translator_; }

signals:
    void changed();

private:
    /// Writes to the user defaults each language that differs from `before`.
    void storeLanguages(const TranslateInputs& before);
    void show(const QString& message);
    void speak(const QString& text, const QString& code);

    AppModel& model_;
    Translator translator_;
    std::shared_ptr<Scheduler> scheduler_;
    std::unique_ptr<Speaker> speaker_;
    TranslateInputs inputs_;
    bool working_ = false;
    std::uint64_t request_ = 0;
    std::optional<TranslationResult> result_;
    QString translatedSource_;
    std::optional<QString> flash_;
    Debounce flashReset_{scheduler_, this};
};
