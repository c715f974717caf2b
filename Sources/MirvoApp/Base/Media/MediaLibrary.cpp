// The sound and speech library's side of Base/MediaServices.h, over Qt Multimedia and Qt TextToSpeech.

#include "MirvoApp/Base/Media/AudioFormat.h"
#include "MirvoApp/Base/Media/EncoderRestriction.h"
#include "MirvoApp/Base/MediaServices.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioInput>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaRecorder>
#include <QMetaObject>
#include <QMimeType>
#include <QSoundEffect>
#include <QTextToSpeech>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

class MultimediaCapture final : public AudioCapture {
public:
    MultimediaCapture()
        : format_(chooseAudioFormat([](QMediaFormat::FileFormat file, QMediaFormat::AudioCodec codec) {
              return QMediaFormat(file).supportedAudioCodecs(QMediaFormat::Encode).contains(codec);
          })) {}

    ~MultimediaCapture() override { end(); }

    bool hasInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }

    QString extension() const override { return format_ ? format_->extension : QStringLiteral("m4a"); }

    QString fileExtension() const override {
        // The suffix Qt's recorder puts on a path that lacks it: "mp4" for MPEG-4, whose type is video's.
        const QString suffix = format_ ? QMediaFormat(format_->file).mimeType().preferredSuffix() : QString();
        return suffix.isEmpty() ? extension() : suffix;
    }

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
        path_ = path;
        input_ = std::make_unique<QAudioInput>(device);
        recorder_ = std::make_unique<QMediaRecorder>();
        session_.setAudioInput(input_.get());
        session_.setRecorder(recorder_.get());
        QMediaFormat format(format_->file);
        format.setAudioCodec(format_->codec);
        recorder_->setMediaFormat(format);
        recorder_->setAudioSampleRate(sampleRate);
        recorder_->setAudioChannelCount(channels);
        recorder_->setQuality(QMediaRecorder::HighQuality);
        recorder_->setOutputLocation(QUrl::fromLocalFile(path));
        // The microphone may take a moment, or much longer (the first recording of a run waits for the
        // sound server's first block): the recording has begun for the user only once sound reaches the
        // file, so nothing said after "Recording" is lost. A microphone that gives nothing ends it.
        flowing_ = std::move(flowing);
        const unsigned run = ++run_;
        // Queued, so that what the answer sets off never ends the recorder inside its own signal.
        QObject::connect(
            recorder_.get(), &QMediaRecorder::durationChanged, &watch_,
            [this, run](qint64 duration) {
                if (duration > 0) {
                    report(run, true);
                }
            },
            Qt::QueuedConnection);
        QObject::connect(
            recorder_.get(), &QMediaRecorder::errorOccurred, &watch_, [this, run] { report(run, false); },
            Qt::QueuedConnection);
        silence_.setSingleShot(true);
        silence_.setInterval(silenceLimitMs);
        QObject::connect(&silence_, &QTimer::timeout, &watch_, [this, run] { report(run, false); });
        {
            const EncoderRestriction restriction(channels, sampleRate);
            recorder_->record();
        }
        if (recorder_->error() != QMediaRecorder::NoError ||
            recorder_->recorderState() != QMediaRecorder::RecordingState) {
            flowing_ = nullptr;
            end();
            return false;
        }
        silence_.start();
        return true;
    }

    void end() override {
        silence_.stop();
        QObject::disconnect(&silence_, nullptr, &watch_, nullptr);
        flowing_ = nullptr;
        ++run_;
        if (recorder_) {
            QObject::disconnect(recorder_.get(), nullptr, &watch_, nullptr);
        }
        if (recorder_ && recorder_->recorderState() != QMediaRecorder::StoppedState) {
            // The file is finished only once the recorder says it has stopped; a back end that never
            // says so must not hang the page.
            QEventLoop wait;
            QObject::connect(recorder_.get(), &QMediaRecorder::recorderStateChanged, &wait,
                             [&wait](QMediaRecorder::RecorderState state) {
                                 if (state == QMediaRecorder::StoppedState) {
                                     wait.quit();
                                 }
                             });
            QTimer::singleShot(3000, &wait, &QEventLoop::quit);
            recorder_->stop();
            if (recorder_->recorderState() != QMediaRecorder::StoppedState) {
                wait.exec();
            }
        }
        if (recorder_) {
            keepAtPath(recorder_->actualLocation().toLocalFile());
        }
        session_.setRecorder(nullptr);
        session_.setAudioInput(nullptr);
        recorder_.reset();
        input_.reset();
        path_.clear();
    }

private:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 1;
    static constexpr int silenceLimitMs = 6000;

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

    /// Where the recorder wrote elsewhere than it was told (a suffix of its own), the recording is moved
    /// to the path it was given, private as that file was made.
    void keepAtPath(const QString& written) const {
        if (path_.isEmpty() || written.isEmpty() || written == path_ || !QFileInfo(written).isFile()) {
            return;
        }
        QFile::remove(path_);
        if (QFile::rename(written, path_)) {
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    std::optional<AudioFormatChoice> format_;
    QMediaCaptureSession session_;
    std::unique_ptr<QAudioInput> input_;
    std::unique_ptr<QMediaRecorder> recorder_;
    QString path_;
    std::function<void(bool)> flowing_;
    unsigned run_ = 0;
    QTimer silence_;
    // Receives the recorder's and the timer's signals, so that ending cuts them all at once.
    QObject watch_;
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
