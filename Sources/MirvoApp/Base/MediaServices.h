#pragma once

// Sound and speech: the timer's chime, the notes page's voice recorder and reading aloud on the
// translate page. They need Qt Multimedia and Qt TextToSpeech, which pull in the sound system and its
// codecs (PulseAudio, sndfile, FLAC, Vorbis, Opus, mpg123, lame, Qt Network and more); the program
// keeps them out of its start-up link set in a library of its own, libmirvo-media.so (Base/Media/),
// opened on first use or just before (Base/MediaLoader.h). The program sees this interface alone.
//
// Header only, and the library includes nothing else of the program: the library is linked with no
// undefined symbol, so it can be opened into any process that holds Qt.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class QUrl;

/// How a recording is made: the only part that touches the sound system, so tests put a fake here.
class AudioCapture {
public:
    virtual ~AudioCapture() = default;

    /// Whether there is an input to record from: with none, recording is refused as not allowed.
    virtual bool hasInput() const = 0;
    /// The extension of the recordings' names ("m4a" where AAC in MPEG-4 can be encoded).
    virtual QString extension() const = 0;
    /// Starts writing to `path` (the file exists, empty); false when recording could not begin. Else
    /// `flowing` runs later, once, on the main thread: true as soon as sound reaches the file, false when
    /// none has within a few seconds (the recording has then been ended). Never after `end()`.
    virtual bool begin(const QString& path, std::function<void(bool flowing)> flowing) = 0;
    /// Ends the recording and finishes its file at the path it was given.
    virtual void end() = 0;
};

/// Reads texts aloud with the voices installed on this computer.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    /// The languages of the installed voices (BCP 47 names such as "zh-TW"); none when no speech
    /// engine answers.
    virtual QStringList voices() = 0;
    /// Reads `text` in the voice of `voice` (one of `voices()`), stopping the text being read. `failed`
    /// runs later on the main thread when the engine gives up on it instead of reading it.
    virtual void say(const QString& text, const QString& voice, std::function<void()> failed) = 0;
};

class MediaServices {
public:
    /// Plays `source` once on the default output, or gives the system's beep where no output device
    /// answers or the sound cannot be played. The effect playing it (a QSoundEffect, a child of the
    /// application object that deletes itself once played), or null when the beep was given instead.
    /// On the main thread.
    virtual QObject* chime(const QUrl& source) = 0;

    /// The default microphone: 44.1 kHz mono at high quality, AAC in MPEG-4 where the installed back end
    /// can encode it, else the first of Opus or Vorbis in Ogg, FLAC or WAV that it can.
    virtual std::unique_ptr<AudioCapture> makeCapture() = 0;

    /// Qt's text to speech through speech-dispatcher (espeak-ng's voices read whole texts in English and
    /// Arabic), or flite where speech-dispatcher does not answer. On the main thread; it answers at once
    /// when `wakeSpeech()` has run shortly before.
    virtual std::unique_ptr<SpeechEngine> makeSpeech() = 0;
    /// Connects to speech-dispatcher once and lets go, which starts its daemon where it is not running:
    /// seconds, so on a worker thread, ahead of the first reading. The daemon then waits a few seconds
    /// for the next connection, the engine `makeSpeech()` makes.
    virtual void wakeSpeech() = 0;

protected:
    /// The library keeps its one object for the life of the process.
    ~MediaServices() = default;
};

/// The library's one entry point, `extern "C" MediaServices* mirvo_media_services()`, looked up by
/// that name; the object it returns lives as long as the process.
using MirvoMediaServices = MediaServices* (*)();
inline constexpr const char* mirvoMediaServicesName = "mirvo_media_services";
