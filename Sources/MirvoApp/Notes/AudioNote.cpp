/*
 * Records a voice note into a private file and hands that file over when recording stops. start()
 * reports its outcome through a queued callback, after begin() has made the file, started the
 * capture on it and filled recording_. That field is the shared state: it is set only once the
 * capture runs, and stop() empties it before returning the path and the display name. The capture
 * is reached through an interface, so the recording logic does not depend on the multimedia back
 * end.
 */
#include "MirvoApp/Notes/AudioNote.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaRecorder>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <array>
#include <cerrno>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

// The order of the list is the order of preference, and the first pair accepted wins. If AAC in
// MPEG-4 is refused but Opus in Ogg is accepted, the result is Ogg with "ogg", and the later
// entries are never asked about.
std::optional<AudioFormatChoice>
chooseAudioFormat(const std::function<bool(QMediaFormat::FileFormat, QMediaFormat::AudioCodec)>& canEncode) {
    using File = QMediaFormat::FileFormat;
    using Codec = QMediaFormat::AudioCodec;
    const std::array<AudioFormatChoice, 5> preferred{{
        {File::MPEG4, Codec::AAC, QStringLiteral("m4a")},
        {File::Ogg, Codec::Opus, QStringLiteral("ogg")},
        {File::Ogg, Codec::Vorbis, QStringLiteral("ogg")},
        {File::FLAC, Codec::FLAC, QStringLiteral("flac")},
        {File::Wave, Codec::Wave, QStringLiteral("wav")},
    }};
    for (const AudioFormatChoice& choice : preferred) {
        if (canEncode(choice.file, choice.codec)) {
            return choice;
        }
    }
    return std::nullopt;
}

namespace {

class MultimediaCapture final : public AudioCapture {
public:
    // The format is settled once here, so the extension given to the file and the format given to
    // the recorder come from the same choice.
    MultimediaCapture()
        : format_(chooseAudioFormat([](QMediaFormat::FileFormat file, QMediaFormat::AudioCodec codec) {
              // The question is put for one container at a time: a codec counts only if it can be
              // encoded inside that container.
              return QMediaFormat(file).supportedAudioCodecs(QMediaFormat::Encode).contains(codec);
          })) {}

    ~MultimediaCapture() override { end(); }

    bool hasInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }

    // Without a usable format this still names a file, but begin() then refuses and AudioNote
    // removes that file again.
    QString extension() const override { return format_ ? format_->extension : QStringLiteral("m4a"); }

    bool begin(const QString& path) override {
        if (!format_) {
            return false;
        }
        input_ = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
        recorder_ = std::make_unique<QMediaRecorder>();
        // The session keeps plain pointers to objects owned here, which is why end() detaches them
        // before destroying them.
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
        // An error already present when record() returns undoes the whole setup, so a false result
        // leaves no recorder or input behind.
        if (recorder_->error() != QMediaRecorder::NoError) {
            end();
            return false;
        }
        return true;
    }

    // May be called at any time, also twice or before begin(): with no recorder the wait is
    // skipped and the resets do nothing.
    void end() override {
        if (recorder_ && recorder_->recorderState() != QMediaRecorder::StoppedState) {
            // The file is finished only once the recorder says it has stopped; a back end that never
            // says so must not hang the page.
            QEventLoop wait;
            // Connected before stop() is called, so that the change to the stopped state cannot be
            // missed.
            QObject::connect(recorder_.get(), &QMediaRecorder::recorderStateChanged, &wait,
                             [&wait](QMediaRecorder::RecorderState state) {
                                 if (state == QMediaRecorder::StoppedState) {
                                     wait.quit();
                                 }
                             });
            QTimer::singleShot(3000, &wait, &QEventLoop::quit);
            recorder_->stop();
            // A recorder that stops within the call has already quit the loop, and quitting a loop
            // that is not running has no effect; entering it then would wait out the full three
            // seconds.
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

} // namespace

std::unique_ptr<AudioCapture> makeMultimediaCapture() {
    return std::make_unique<MultimediaCapture>();
}

AudioNote::AudioNote(QObject* parent)
    : AudioNote(
          makeMultimediaCapture(), [] { return QDateTime::currentDateTime(); }, privateFolder(), parent) {}

AudioNote::AudioNote(std::unique_ptr<AudioCapture> capture, Clock now, QString folder, QObject* parent)
    : QObject(parent), capture_(std::move(capture)), now_(std::move(now)), folder_(std::move(folder)) {}

AudioNote::~AudioNote() {
    // A recording still running is finished and left in the private folder rather than lost.
    if (recording_) {
        // Goes straight to the capture instead of through stop(), which would emit a signal during
        // destruction and delete an empty file.
        capture_->end();
    }
}

void AudioNote::start(std::function<void(bool began)> done) {
    // The checks run from left to right, so no file is made while a recording runs or when there
    // is no input. The outcome is fixed here, but the callback gets it on a later turn of the
    // event loop, after recordingChanged(true).
    const bool began = !isRecording() && capture_->hasInput() && begin();
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), began] {
            if (done) {
                done(began);
            }
        },
        Qt::QueuedConnection);
}

bool AudioNote::begin() {
    if (folder_.isEmpty()) {
        return false;
    }
    // Taken before the capture starts, so the display name carries the starting time.
    const QDateTime moment = now_();
    const QString extension = capture_->extension();
    // Made exclusively, 0600, under a name nobody can guess: the recorder then writes into this file.
    QTemporaryFile file(folder_ + QStringLiteral("/recording-XXXXXX.") + extension);
    // The file must outlive this local object, which would otherwise delete it on leaving the
    // function.
    file.setAutoRemove(false);
    if (!file.open()) {
        return false;
    }
    // The placeholder letters are replaced when the file is opened, so the name is read only after
    // that.
    const QString path = file.fileName();
    file.close();
    if (!capture_->begin(path)) {
        QFile::remove(path);
        return false;
    }
    recording_ = Recording{path, QStringLiteral("Mirvo recording ") + stamp(moment) + u'.' + extension};
    emit recordingChanged(true);
    return true;
}

std::optional<AudioNote::Recording> AudioNote::stop() {
    if (!recording_) {
        return std::nullopt;
    }
    // Must come before the size check below, because the recorder may still be writing until this
    // returns.
    capture_->end();
    // Moved out and cleared before the signal, so a listener that asks already finds no recording.
    Recording done = std::move(*recording_);
    recording_.reset();
    emit recordingChanged(false);
    // The file was made before recording began: an empty one holds nothing to attach.
    const QFileInfo info(done.path);
    if (!info.isFile() || info.size() == 0) {
        QFile::remove(done.path);
        return std::nullopt;
    }
    return done;
}

QString AudioNote::stamp(const QDateTime& moment) {
    // The C locale keeps the digits and layout the same in every user language; five past nine in
    // the morning ends in "at 09.05.00".
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
}

QString AudioNote::privateFolder() {
    // Qt makes sure the runtime folder belongs to the user and is closed to everyone else.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }
    if (base.isEmpty()) {
        return {};
    }
    const QString folder = base + QStringLiteral("/mirvo-recordings");
    const QByteArray native = QFile::encodeName(folder);
    // The folder is created closed from the start. One that already exists is accepted for now and
    // has to pass the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        // The first attempt also fails when the base folder is missing, so that is created and the
        // attempt repeated once.
        QDir().mkpath(base);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            return {};
        }
    }
    // Only a real folder of this user's, closed to others, may hold voice notes.
    struct stat made {};
    // lstat does not follow a symbolic link, so a link under this name fails the folder test even
    // if it leads to a folder.
    if (::lstat(native.constData(), &made) != 0 || !S_ISDIR(made.st_mode) || made.st_uid != ::geteuid()) {
        return {};
    }
    // An existing folder with mode 0755, say, is tightened to 0700; if that fails, the empty
    // result makes begin() refuse to record.
    if ((made.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        return {};
    }
    return folder;
}
