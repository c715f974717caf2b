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
    bool begin(const QString&, std::function<void(bool)>) override { return false; }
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
    // Refused at once (later, as promised) while a recording runs, without a microphone, or when the
    // recorder cannot begin; else answered once sound reaches the file.
    if (isRecording() || !capture_->hasInput() || !begin(done)) {
        QMetaObject::invokeMethod(
            this,
            [done = std::move(done)] {
                if (done) {
                    done(false);
                }
            },
            Qt::QueuedConnection);
    }
}

bool AudioNote::begin(const std::function<void(bool began)>& done) {
    if (folder_.isEmpty()) {
        return false;
    }
    const QDateTime moment = localNow(*scheduler_);
    const QString extension = capture_->extension();
    // Made exclusively, 0600, under a name nobody can guess; the recorder writes into this file.
    QTemporaryFile file(folder_ + QStringLiteral("/recording-XXXXXX.") + extension);
    file.setAutoRemove(false);
    if (!file.open()) {
        return false;
    }
    const QString path = file.fileName();
    file.close();
    const unsigned run = ++run_;
    const bool began = capture_->begin(path, [this, run, done](bool flowing) {
        // Late, for a recording already stopped: nobody waits for it.
        if (run != run_ || !recording_) {
            return;
        }
        if (!flowing) {
            // Nothing came from the microphone: the recording was ended and holds nothing.
            const QString empty = recording_->path;
            recording_.reset();
            QFile::remove(empty);
            emit recordingChanged(false);
        }
        if (done) {
            done(flowing);
        }
    });
    if (!began) {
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
    ++run_;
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
