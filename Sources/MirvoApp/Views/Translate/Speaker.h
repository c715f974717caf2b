#pragma once

// Reads a text aloud in a language with the voices installed on this computer (Qt's text to speech:
// speech-dispatcher, or flite). Speaking needs no connection. When no voice fits the language nothing is
// spoken and a message comes back for the page to show; so too when the sound and speech library
// (Base/MediaServices.h) cannot be opened, and, later, when the engine gives up on a text instead of
// reading it, so that a reading never ends in silence without a word.

#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>

class SpeechEngine;

class Speaker {
public:
    /// Opens nothing yet: the sound and speech library and its speech engine cost memory for as long as
    /// the program runs, so they wait until there is something to read (`prepare`).
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    /// Opens the sound and speech library and wakes the speech engine on a worker thread (starting its
    /// daemon takes seconds), then makes the engine, so that the first reading does not wait for either;
    /// once, and at the latest at the first reading.
    void prepare();
    /// Whether `prepare` has run.
    bool prepared() const;

    /// Nothing when the text was handed over or there was nothing to read; else the message to show, in
    /// the interface language.
    /// A new text stops the one being read.
    std::optional<QString> say(const QString& text, const QString& code);

    /// Of the installed voices' languages (BCP 47 names such as "zh-TW"), the one for `code`: the exact
    /// language first, then the first whose name begins with the base language ("zh" of "zh-CN").
    static std::optional<QString> voiceFor(const QString& code, const QStringList& installed);
    /// "This computer has no Korean voice installed", with the language's name as the interface shows it.
    static QString noVoice(const QString& code);

    /// The languages of the installed voices; tests put their own here.
    std::function<QStringList()> installed;
    /// Gets the message to show when the engine gives up on the text handed over last (on the main
    /// thread, after `say` returned): the message of a missing voice, since that is what the user meets.
    std::function<void(const QString& message)> failed;
    /// The engine the texts go to; tests put their own here. Null until first needed.
    std::function<SpeechEngine*()> engineFor;

private:
    SpeechEngine* engine();
    std::unique_ptr<SpeechEngine> engine_;
    // Ready once the worker has woken the engine (or found no library).
    std::shared_future<void> woken_;
    // Cleared when the speaker goes, so that the worker's late answer finds nobody to make an engine for.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
