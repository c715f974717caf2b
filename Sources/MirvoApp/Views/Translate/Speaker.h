#pragma once

// Reads a text aloud in a language with the voices installed on this computer (Qt's text to speech:
// speech-dispatcher, or flite). Speaking needs no connection. When no voice fits the language nothing is
// spoken and a message comes back for the page to show; so too when the sound and speech library
// (Base/MediaServices.h) cannot be opened.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SpeechEngine;

class Speaker {
public:
    /// Starts opening the sound and speech library on a worker thread, so the first reading does not
    /// wait for it.
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    /// Nothing when the text was handed over or there was nothing to read; else the message to show, in
    /// the interface language.
    /// A new text stops the one being read.
    std::optional<QString> say(const QString& text, const QString& code);

    /// Of the installed voices' languages (BCP 47 names such as "zh-TW"), the one for `code`: the exact
    /// language first, then the first whose name begins with the base language ("zh" of "zh-CN").
    static std::optional<QString> voiceFor(const QString& code, const QStringList& installed);

    /// The languages of the installed voices; tests put their own here.
    std::function<QStringList()> installed;

private:
    SpeechEngine* engine();
    std::unique_ptr<SpeechEngine> engine_;
};
