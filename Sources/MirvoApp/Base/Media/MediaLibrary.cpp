// The sound and speech library's side of Base/MediaServices.h, over Qt Multimedia and Qt TextToSpeech.

#include "MirvoApp/Base/Media/AudioFormat.h"
#include "MirvoApp/Base/MediaServices.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioInput>
#include <QEventLoop>
#include <QLocale>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaRecorder>
#include <QSoundEffect>
#include <QTextToSpeech>
#include <QTimer>
#include <QUrl>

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

    bool begin(const QString& path) override {
        if (!format_) {
            return false;
        }
        input_ = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
        recorder_ = std::make_unique<QMediaRecorder>();
        session_.setAudioInput(input_.get());
        session_.setRecorder(recorder_.get());
        QMediaFormat format(format_->file);
        format.setAudioCodec(format_->codec);
        recorder_->setMediaFormat(format);
        recorder_->setAudioSampleRate(44100);
        recorder_->setAudioChannelCount(1);
        recorder_->setQuality(QMediaRecorder::HighQuality);
        recorder_->setOutputLocation(QUrl::fromLocalFile(path));
        recorder_->record();
        if (recorder_->error() != QMediaRecorder::NoError) {
            end();
            return false;
        }
        return true;
    }

    void end() override {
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
        session_.setRecorder(nullptr);
        session_.setAudioInput(nullptr);
        recorder_.reset();
        input_.reset();
    }

private:
    std::optional<AudioFormatChoice> format_;
    QMediaCaptureSession session_;
    std::unique_ptr<QAudioInput> input_;
    std::unique_ptr<QMediaRecorder> recorder_;
};

class Speech final : public SpeechEngine {
public:
    // Made at the first use: starting the speech engine is not free, and most visits never speak.
    Speech() : engine_(std::make_unique<QTextToSpeech>()) {
        if (engine_->state() == QTextToSpeech::Error) {
            engine_ = std::make_unique<QTextToSpeech>(QStringLiteral("flite"));
        }
    }

    QStringList voices() override {
        QStringList names;
        for (const QLocale& locale : engine_->availableLocales()) {
            names.append(locale.bcp47Name());
        }
        return names;
    }

    void say(const QString& text, const QString& voice) override {
        if (engine_->state() == QTextToSpeech::Speaking) {
            engine_->stop();
        }
        engine_->setLocale(QLocale(voice));
        engine_->say(text);
    }

private:
    std::unique_ptr<QTextToSpeech> engine_;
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
};

} // namespace

extern "C" MediaServices* mirvo_media_services() {
    // Never destroyed: effects it made may still play while the process ends.
    static auto* services = new Services;
    return services;
}
