// The sound and speech library's side of Base/MediaServices.h, over Qt Multimedia and Qt TextToSpeech.

#include "MirvoApp/Base/Media/AudioFileWriter.h"
#include "MirvoApp/Base/Media/AudioFormat.h"
#include "MirvoApp/Base/MediaServices.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QLocale>
#include <QMediaDevices>
#include <QMetaObject>
#include <QSoundEffect>
#include <QTextToSpeech>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

/// The microphone through Qt's own PulseAudio capture (QAudioSource), written to the file by a pipeline
/// of our own (AudioFileWriter.h).
class MultimediaCapture final : public AudioCapture {
public:
    MultimediaCapture() : format_(chooseAudioFormat(&AudioFileWriter::canWrite)) {}

    ~MultimediaCapture() override { end(); }

    bool hasInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }

    QString extension() const override { return format_ ? format_->extension : QStringLiteral("m4a"); }

    bool begin(const QString& path, std::function<void(bool)> flowing) override {
        end();
        if (!format_) {
            return false;
        }
        // The default microphone now: one plugged in since the last recording, or plugged back.
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            return false;
        }
        // The sound server mixes the microphone down and resamples it to what the file holds; a device
        // that refuses that gives its own format, which the writer converts.
        QAudioFormat input;
        input.setSampleRate(sampleRate);
        input.setChannelCount(channels);
        input.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(input)) {
            input = device.preferredFormat();
        }
        // The recording has begun for the user only once sound reaches the file, so nothing said after
        // "Recording" is lost; the microphone may take a moment, or longer (the first recording of a run
        // waits for the sound server's first block). A microphone that gives nothing ends it.
        const unsigned run = ++run_;
        flowing_ = std::move(flowing);
        writer_ = AudioFileWriter::open(
            path, *format_, input, channels, sampleRate, &watch_, [this, run] { report(run, true); },
            [this, run] { report(run, false); });
        if (!writer_) {
            flowing_ = nullptr;
            return false;
        }
        microphone_ = std::make_unique<QAudioSource>(device, input);
        sound_ = microphone_->start();
        if (!sound_ || failing()) {
            flowing_ = nullptr;
            end();
            return false;
        }
        QObject::connect(sound_, &QIODevice::readyRead, &watch_, [this] { take(); });
        // Queued, so that what the answer sets off never ends the capture inside its own signal.
        QObject::connect(
            microphone_.get(), &QAudioSource::stateChanged, &watch_,
            [this, run] {
                if (failing()) {
                    report(run, false);
                }
            },
            Qt::QueuedConnection);
        silence_.setSingleShot(true);
        silence_.setInterval(silenceLimitMs);
        QObject::connect(&silence_, &QTimer::timeout, &watch_, [this, run] { report(run, false); });
        silence_.start();
        return true;
    }

    void end() override {
        silence_.stop();
        QObject::disconnect(&silence_, nullptr, &watch_, nullptr);
        flowing_ = nullptr;
        ++run_;
        if (microphone_) {
            QObject::disconnect(microphone_.get(), nullptr, &watch_, nullptr);
            // What the microphone gave up to now, to the last block.
            take();
            microphone_->stop();
        }
        sound_ = nullptr;
        microphone_.reset();
        if (writer_) {
            writer_->finish();
            writer_.reset();
        }
    }

private:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 1;
    static constexpr int silenceLimitMs = 6000;

    bool failing() const {
        const QAudio::Error error = microphone_ ? microphone_->error() : QAudio::NoError;
        return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
    }

    /// Hands what the microphone has given to the file.
    void take() {
        if (sound_ && writer_) {
            const QByteArray sound = sound_->readAll();
            if (!sound.isEmpty()) {
                writer_->write(sound);
            }
        }
    }

    /// The answer for the recording `run`, once; a recording that gives no sound is ended first.
    void report(unsigned run, bool flowing) {
        if (run != run_ || !flowing_) {
            return;
        }
        auto done = std::exchange(flowing_, nullptr);
        silence_.stop();
        if (!flowing) {
            end();
        }
        done(flowing);
    }

    std::optional<AudioFormatChoice> format_;
    std::function<void(bool)> flowing_;
    unsigned run_ = 0;
    QTimer silence_;
    // Receives the microphone's, the writer's and the timer's signals, so that ending cuts them all at
    // once; made before the writer, whose threads post to it, and the microphone, and so outlives them.
    QObject watch_;
    std::unique_ptr<AudioFileWriter> writer_;
    std::unique_ptr<QAudioSource> microphone_;
    // The microphone's stream, owned by it.
    QIODevice* sound_ = nullptr;
};

class Speech final : public SpeechEngine {
public:
    // speech-dispatcher first: its espeak-ng voices read texts of any length in English and Arabic,
    // where Qt 6.4's flite engine stops with "Audio streaming error." after about two and a half
    // seconds of speech and reads no Arabic. flite stands in where speech-dispatcher does not answer.
    Speech() : engine_(std::make_unique<QTextToSpeech>(QStringLiteral("speechd"))) {
        if (engine_->state() == QTextToSpeech::Error) {
            engine_ = std::make_unique<QTextToSpeech>(QStringLiteral("flite"));
        }
        QObject::connect(engine_.get(), &QTextToSpeech::stateChanged, engine_.get(),
                         [this](QTextToSpeech::State state) {
                             if (state == QTextToSpeech::Error) {
                                 if (auto failed = std::exchange(failed_, nullptr)) {
                                     failed();
                                 }
                             }
                         });
    }

    QStringList voices() override {
        QStringList names;
        for (const QLocale& locale : engine_->availableLocales()) {
            names.append(locale.bcp47Name());
        }
        return names;
    }

    void say(const QString& text, const QString& voice, std::function<void()> failed) override {
        // The text being read is stopped: its end, or an error it meets, is no longer news.
        failed_ = nullptr;
        if (engine_->state() == QTextToSpeech::Speaking) {
            engine_->stop();
        }
        engine_->setLocale(QLocale(voice));
        failed_ = std::move(failed);
        engine_->say(text);
        if (engine_->state() == QTextToSpeech::Error) {
            // Answered at once (the engine is gone): still later, as promised.
            if (auto now = std::exchange(failed_, nullptr)) {
                QMetaObject::invokeMethod(engine_.get(), std::move(now), Qt::QueuedConnection);
            }
        }
    }

private:
    std::unique_ptr<QTextToSpeech> engine_;
    std::function<void()> failed_;
};

class Services final : public MediaServices {
public:
    QObject* chime(const QUrl& source) override {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            QApplication::beep();
            return nullptr;
        }
        // Deletes itself once played, so a second run-out while the first still sounds plays again.
        auto* effect = new QSoundEffect(qApp);
        effect->setSource(source);
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying()) {
                effect->deleteLater();
            }
        });
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error) {
                QApplication::beep();
                effect->deleteLater();
            }
        });
        effect->play();
        return effect;
    }

    std::unique_ptr<AudioCapture> makeCapture() override { return std::make_unique<MultimediaCapture>(); }

    std::unique_ptr<SpeechEngine> makeSpeech() override { return std::make_unique<Speech>(); }

    void wakeSpeech() override { QTextToSpeech woken(QStringLiteral("speechd")); }
};

} // namespace

extern "C" MediaServices* mirvo_media_services() {
    // Never destroyed: effects it made may still play while the process ends.
    static auto* services = new Services;
    return services;
}
