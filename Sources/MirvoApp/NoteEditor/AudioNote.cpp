#include "MirvoApp/NoteEditor/AudioNote.h"

#include "MirvoApp/Base/MediaLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Stands in for the microphone while the sound and speech library cannot be opened.
class NoCapture final : public AudioCapture {
public:
    bool hasInput() const override { return false; }
    QString extension() const override { return QStringLiteral("m4a"); }
    bool begin(const QString&) override { return false; }
    void end() override {}
};

} // namespace

std::unique_ptr<AudioCapture> makeMultimediaCapture() {
    if (MediaServices* media = MediaLoader::services()) {
        return media->makeCapture();
    }
    return std::make_unique<NoCapture>();
}

AudioNote::AudioNote(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : AudioNote(makeMultimediaCapture(), std::move(scheduler), privateFolder(), parent) {}

AudioNote::AudioNote(std::unique_ptr<AudioCapture> capture, std::shared_ptr<Scheduler> scheduler,
                     QString folder, QObject* parent)
    : QObject(parent), capture_(std::move(capture)), scheduler_(std::move(scheduler)),
      folder_(std::move(folder)) {}

AudioNote::~AudioNote() {
    // A recording still running is finished and left in the private folder rather than lost.
    if (recording_) {
        capture_->end();
    }
}

void AudioNote::start(std::function<void(bool began)> done) {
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
    const QDateTime moment = localNow(*scheduler_);
    const QString extension = capture_->extension();
    // Made exclusively, 0600, under a name nobody can guess: the recorder then writes into this file.
    QTemporaryFile file(folder_ + QStringLiteral("/recording-XXXXXX.") + extension);
    file.setAutoRemove(false);
    if (!file.open()) {
        return false;
    }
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
    capture_->end();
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
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        QDir().mkpath(base);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            return {};
        }
    }
    // Only a real folder of this user's, closed to others, may hold voice notes.
    struct stat made {};
    if (::lstat(native.constData(), &made) != 0 || !S_ISDIR(made.st_mode) || made.st_uid != ::geteuid()) {
        return {};
    }
    if ((made.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        return {};
    }
    return folder;
}
