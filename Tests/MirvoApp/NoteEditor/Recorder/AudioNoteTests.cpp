/*
 * Tests voice recording: AudioNote drives a capture, names the result by a scheduler's clock and
 * keeps the file in a private folder. In most tests a fake capture takes the microphone's place,
 * and a log shared with the test both sets its behaviour and notes the calls it gets. A start is
 * answered later through a callback, once events have run, and stop() returns the recording or
 * nothing. The remaining tests cover the folder, the choice of format, the time stamp and the real
 * capture of the machine.
 */
#include "Support/AppEnvironment.h"
#include "Support/WaitUntil.h"

#include "MirvoApp/Base/Media/AudioFormat.h"
#include "MirvoApp/NoteEditor/AudioNote.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace {

// Initialised before main runs, so the environment is in place before the first test. Only the
// call matters; the value is not read.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

/// A microphone that may be missing, refuse to start or give no sound, and that writes a few bytes when
/// it records.
struct FakeCapture final : AudioCapture {
    // What the flowing callback hears: true for flows, false for silent, and no call at all for
    // never.
    enum class Sound { flows, never, silent };
    // Shared, because AudioNote takes ownership of the capture while the test still has to steer
    // it and read what happened.
    struct Log {
        bool input = true;
        bool starts = true;
        bool writes = true;
        Sound sound = Sound::flows;
        std::vector<QString> begun;
        int ended = 0;
    };
    explicit FakeCapture(std::shared_ptr<Log> shared) : log(std::move(shared)) {}

    bool hasInput() const override { return log->input; }
    QString extension() const override { return QStringLiteral("m4a"); }
    // The return value says only whether the capture started. Whether sound came is told
    // separately through flowing, and a capture that does not start never calls it.
    bool begin(const QString& path, std::function<void(bool)> flowing) override {
        log->begun.push_back(path);
        if (log->starts && log->writes) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("voice");
        }
        if (log->starts && log->sound != Sound::never) {
            const bool flows = log->sound == Sound::flows;
            // Queued, so the answer comes from the event loop after begin() has returned. Both
            // values are captured by copy, as the locals are gone by then.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [flowing, flows] { flowing(flows); }, Qt::QueuedConnection);
        }
        return log->starts;
    }
    void end() override { ++log->ended; }

    std::shared_ptr<Log> log;
};

// lstat describes a link itself, not what it points to. The mask leaves only the permission bits.
int mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return int(info.st_mode & 0777);
}

class Recorder : public testing::Test {
protected:
    std::shared_ptr<FakeCapture::Log> log = std::make_shared<FakeCapture::Log>();
    // 1 May 2024, 14:03:22 on the wall clock.
    std::shared_ptr<ManualScheduler> scheduler =
        std::make_shared<ManualScheduler>(QDateTime(QDate(2024, 5, 1), QTime(14, 3, 22)).toSecsSinceEpoch());
    // Declared after the log and the scheduler, since members are initialised in that order and
    // this one uses both.
    AudioNote note{std::make_unique<FakeCapture>(log), scheduler, AudioNote::privateFolder()};

    /// Starts and waits for the answer, which never comes before start() returns.
    std::optional<bool> start() {
        std::optional<bool> answer;
        note.start([&answer](bool began) { answer = began; });
        EXPECT_FALSE(answer.has_value());
        // The queued answer gets its turn here. If none comes, the result stays empty, which is
        // different from a refusal.
        AppTest::settle();
        return answer;
    }
};

TEST_F(Recorder, RecordsIntoAPrivateFileAndHandsItBackWithItsName) {
    ASSERT_FALSE(note.stop().has_value()) << "nothing recorded yet";
    EXPECT_FALSE(note.isRecording());

    EXPECT_EQ(start(), true);
    EXPECT_TRUE(note.isRecording());
    ASSERT_EQ(log->begun.size(), 1U);
    const QString path = log->begun.front();
    const QString folder = QFileInfo(path).absolutePath();
    EXPECT_EQ(folder, AudioNote::privateFolder());
    EXPECT_EQ(mode(folder), 0700);
    // FakeCapture sets no permissions when it opens the file, so it is AudioNote that has to keep
    // others out.
    EXPECT_EQ(mode(path), 0600);
    // The file has the recordings' extension.
    EXPECT_EQ(QFileInfo(path).suffix(), QStringLiteral("m4a"));

    const auto recording = note.stop();
    ASSERT_TRUE(recording.has_value());
    EXPECT_FALSE(note.isRecording());
    EXPECT_EQ(log->ended, 1);
    EXPECT_EQ(recording->path, path);
    EXPECT_EQ(recording->displayName, QStringLiteral("Mirvo recording 2024-05-01 at 14.03.22.m4a"));
    // stop() leaves the file to its caller, so each test removes what it was given.
    EXPECT_TRUE(QFileInfo::exists(path));
    QFile::remove(path);

    // The next is stamped with the moment it begins.
    scheduler->advance(65.5);
    ASSERT_EQ(start(), true);
    const auto later = note.stop();
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->displayName, QStringLiteral("Mirvo recording 2024-05-01 at 14.04.27.m4a"));
    QFile::remove(later->path);
}

TEST_F(Recorder, ASecondStartWhileRecordingIsRefusedAndTheFirstGoesOn) {
    ASSERT_EQ(start(), true);
    EXPECT_EQ(start(), false);
    EXPECT_TRUE(note.isRecording());
    // The refused start never reached the capture, so it could not disturb the running file.
    EXPECT_EQ(log->begun.size(), 1U);
    const auto recording = note.stop();
    ASSERT_TRUE(recording.has_value());
    EXPECT_EQ(recording->path, log->begun.front());
    QFile::remove(recording->path);
}

TEST_F(Recorder, TwoRecordingsInOneSecondKeepTheirOwnFiles) {
    ASSERT_EQ(start(), true);
    const auto first = note.stop();
    ASSERT_EQ(start(), true);
    const auto second = note.stop();
    ASSERT_TRUE(first && second);
    // The clock stands still between the two, so the names shown are equal and only the paths can
    // keep the files apart.
    EXPECT_EQ(first->displayName, second->displayName);
    EXPECT_NE(first->path, second->path);
    EXPECT_TRUE(QFileInfo::exists(first->path));
    QFile::remove(first->path);
    QFile::remove(second->path);
}

TEST_F(Recorder, NothingIsLeftBehindWhenRecordingCannotBeginOrRecordsNothing) {
    using Sound = FakeCapture::Sound;
    const struct {
        const char* name;
        bool input, starts, writes;
        Sound sound;
        // The answer expected from start(); no value means that none may come.
        std::optional<bool> began;
    } cases[] = {
        {"no microphone", false, true, true, Sound::flows, false},
        {"the recorder will not start", true, false, true, Sound::flows, false},
        {"started but wrote nothing", true, true, false, Sound::flows, true},
        // The microphone gives nothing: the recording ends by itself and the page hears it did not begin.
        {"no sound from the microphone", true, true, true, Sound::silent, false},
        // Stopped before any sound came: nobody is told it began, and nothing is kept.
        {"stopped before the microphone gave sound", true, true, false, Sound::never, std::nullopt},
    };
    for (const auto& c : cases) {
        // The log is overwritten in place because the note's capture holds the same one. A single
        // note runs through all the cases, so each must leave it ready to start again.
        SCOPED_TRACE(c.name);
        *log = FakeCapture::Log{.input = c.input,
                                .starts = c.starts,
                                .writes = c.writes,
                                .sound = c.sound,
                                .begun = {},
                                .ended = 0};
        std::optional<bool> answer;
        note.start([&answer](bool began) { answer = began; });
        AppTest::settle();
        EXPECT_EQ(answer, c.began);
        // Without an answer the note is still waiting for sound, and that counts as recording.
        EXPECT_EQ(note.isRecording(), c.began.value_or(true));
        // Having begun is not enough: where no bytes were written, stop() returns nothing. In the
        // silent case the fake did write "voice", and that file must be gone as well.
        EXPECT_FALSE(note.stop().has_value());
        EXPECT_FALSE(note.isRecording());
        for (const QString& path : log->begun) {
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        }
    }
}

TEST(RecorderFolder, IsClosedToOthersAndNeverALink) {
    const QString folder = AudioNote::privateFolder();
    ASSERT_FALSE(folder.isEmpty());
    // The folder exists by now, so the next call has to tighten the mode of a folder it finds, not
    // just of one it creates.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_EQ(AudioNote::privateFolder(), folder);
    EXPECT_EQ(mode(folder), 0700);

    // Someone put a link where the folder goes: recordings must not follow it.
    QTemporaryDir elsewhere;
    // The real folder must go first, as a link cannot be made under a name in use.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    // An empty path is the refusal. A note given that path must answer false and write nothing
    // through the link.
    EXPECT_TRUE(AudioNote::privateFolder().isEmpty());
    AudioNote note{std::make_unique<FakeCapture>(std::make_shared<FakeCapture::Log>()),
                   std::make_shared<ManualScheduler>(), AudioNote::privateFolder()};
    std::optional<bool> began;
    note.start([&began](bool b) { began = b; });
    AppTest::settle();
    EXPECT_EQ(began, false);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    // Removes the link, not its target, so that later tests can have a real folder again.
    ASSERT_TRUE(QFile::remove(folder));
}

TEST(RecorderFormat, PrefersAacInMpeg4ThenTheOpenFormats) {
    using File = QMediaFormat::FileFormat;
    using Codec = QMediaFormat::AudioCodec;
    const struct {
        const char* name;
        std::vector<std::pair<File, Codec>> encodable;
        const char* extension;
    } cases[] = {
        {"everything",
         {{File::Wave, Codec::Wave}, {File::MPEG4, Codec::AAC}, {File::Ogg, Codec::Opus}},
         "m4a"},
        {"no AAC", {{File::Wave, Codec::Wave}, {File::Ogg, Codec::Vorbis}, {File::FLAC, Codec::FLAC}}, "ogg"},
        {"AAC only in another container", {{File::Matroska, Codec::AAC}, {File::Wave, Codec::Wave}}, "wav"},
        {"nothing", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for the encoders of a machine. WAV is listed first in two cases and still not
        // chosen, so the order of the list does not decide. Container and codec must match as a
        // pair: AAC in Matroska does not count as AAC in MPEG-4.
        const auto chosen = chooseAudioFormat([&](File file, Codec codec) {
            return std::find(c.encodable.begin(), c.encodable.end(), std::pair{file, codec}) !=
                   c.encodable.end();
        });
        if (!c.extension) {
            EXPECT_FALSE(chosen.has_value());
            continue;
        }
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->extension.toStdString(), c.extension);
    }
}

TEST(RecorderStamp, IsTheWallClockInTheSystemZone) {
    const QDateTime utc(QDate(2024, 5, 1), QTime(10, 3, 22), QTimeZone::utc());
    // The expected text goes through the same conversion to local time, so the test holds in
    // whatever zone the machine is set to.
    EXPECT_EQ(AudioNote::stamp(utc), QLocale::c().toString(utc.toLocalTime(), "yyyy-MM-dd 'at' HH.mm.ss"));
    // A time given without a zone is already local and stays as it is; 9:05:07 shows the padding
    // with zeros.
    EXPECT_EQ(AudioNote::stamp(QDateTime(QDate(2024, 12, 31), QTime(9, 5, 7))),
              QStringLiteral("2024-12-31 at 09.05.07"));
}

// The real recorder of the program on this machine: without a microphone it refuses, as the page
// expects, and leaves no file; with one, a short recording comes back in a file that is not empty.
TEST(RecorderOnThisMachine, RecordsOrRefusesCleanly) {
    const bool aac = QMediaFormat(QMediaFormat::MPEG4)
                         .supportedAudioCodecs(QMediaFormat::Encode)
                         .contains(QMediaFormat::AudioCodec::AAC);
    // The extension must be m4a exactly when this machine can encode AAC in MPEG-4.
    EXPECT_EQ(makeMultimediaCapture()->extension() == QStringLiteral("m4a"), aac);

    AudioNote note{defaultScheduler()};
    std::optional<bool> began;
    note.start([&began](bool b) { began = b; });
    // With a microphone the answer waits for its first sound.
    ASSERT_TRUE(AppTest::waitUntil([&began] { return began.has_value(); }));
    if (QMediaDevices::audioInputs().isEmpty()) {
        EXPECT_FALSE(*began);
        EXPECT_FALSE(note.isRecording());
        EXPECT_TRUE(QDir(AudioNote::privateFolder()).isEmpty(QDir::Files));
        return;
    }
    // A listed microphone may still give no sound or fail to start; then there is no recording to
    // check.
    if (*began) {
        // Waits half a second in an event loop, as a plain sleep would hold up the events of this
        // thread while recording.
        QEventLoop wait;
        QTimer::singleShot(500, &wait, &QEventLoop::quit);
        wait.exec();
        const auto recording = note.stop();
        ASSERT_TRUE(recording.has_value());
        EXPECT_GT(QFileInfo(recording->path).size(), 0);
        QFile::remove(recording->path);
    }
}

} // namespace
