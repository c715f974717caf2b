#include "Support/AppEnvironment.h"
#include "Support/WaitUntil.h"

#include "MirvoApp/Base/LibraryLoader.h"
#include "MirvoApp/Base/MediaLoader.h"
#include "MirvoApp/Base/MediaServices.h"
#include "MirvoApp/NoteEditor/AudioNote.h"
#include "MirvoApp/Views/Translate/Speaker.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTextToSpeech>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

class MediaRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(dlsym(RTLD_DEFAULT, mirvoMediaServicesName), nullptr)
            << "linked in: this would prove nothing";
        // As the program does when a page or a timer announces a use.
        MediaLoader::preload();
        QThreadPool::globalInstance()->waitForDone();
    }

    void SetUp() override {
        QString error;
        media = MediaLoader::services(&error);
        ASSERT_NE(media, nullptr) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
    }

    MediaServices* media = nullptr;
};

TEST_F(MediaRun, TheLibraryIsTheFileBesideTheProgram) {
    Dl_info info{};
    ASSERT_NE(::dladdr(LibraryLoader::find(MediaLoader::fileName(), mirvoMediaServicesName).entry, &info), 0);
    EXPECT_EQ(QFile::decodeName(info.dli_fname),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libmirvo-media.so")));
}

// Where no output device answers (as here) the system's beep stands in and no effect is made; with one,
// the timer's sound plays from the program's resources.
TEST_F(MediaRun, TheChimePlaysTheTimersSoundOrBeeps) {
    const QUrl source(QStringLiteral("qrc:/sounds/timer-end.wav"));
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/sounds/timer-end.wav")));
    QObject* chime = media->chime(source);
    if (QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_EQ(chime, nullptr);
        return;
    }
    auto* effect = qobject_cast<QSoundEffect*>(chime);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->source(), source);
    EXPECT_EQ(effect->parent(), qApp);
    EXPECT_NE(effect->status(), QSoundEffect::Error);
}

// The recorder's real capture: the same input and format this process's Qt Multimedia reports, and a
// recording that begins only with a microphone.
TEST_F(MediaRun, TheRecorderFindsTheMicrophoneAndTheFormatOfThisMachine) {
    const auto capture = media->makeCapture();
    const bool input = !QMediaDevices::audioInputs().isEmpty();
    EXPECT_EQ(capture->hasInput(), input);
    const bool aac = QMediaFormat(QMediaFormat::MPEG4)
                         .supportedAudioCodecs(QMediaFormat::Encode)
                         .contains(QMediaFormat::AudioCodec::AAC);
    EXPECT_EQ(capture->extension() == QStringLiteral("m4a"), aac);

    // The real recorder, asked directly (the page asks only with a microphone): it starts or refuses,
    // and a started one ends without hanging, into the file made for it.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("direct.") + capture->extension());
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    if (capture->begin(file, [](bool) {})) {
        capture->end();
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
    capture->end();

    AudioNote note{defaultScheduler()};
    std::optional<bool> began;
    note.start([&began](bool b) { began = b; });
    // With a microphone the answer waits for its first sound.
    ASSERT_TRUE(AppTest::waitUntil([&began] { return began.has_value(); }));
    if (!input) {
        EXPECT_FALSE(*began);
        EXPECT_TRUE(QDir(AudioNote::privateFolder()).isEmpty(QDir::Files));
    }
    if (const auto recording = note.stop()) {
        QFile::remove(recording->path);
    }
}

// Speech through the library lists the voices a QTextToSpeech of this process finds (speech-dispatcher,
// else flite), and the translate page's speaker reads with them.
TEST_F(MediaRun, SpeechHasTheVoicesOfThisMachine) {
    auto direct = std::make_unique<QTextToSpeech>(QStringLiteral("speechd"));
    if (direct->state() == QTextToSpeech::Error) {
        direct = std::make_unique<QTextToSpeech>(QStringLiteral("flite"));
    }
    QStringList expected;
    for (const QLocale& locale : direct->availableLocales()) {
        expected.append(locale.bcp47Name());
    }
    const auto speech = media->makeSpeech();
    EXPECT_EQ(speech->voices(), expected);

    Speaker speaker;
    EXPECT_EQ(speaker.installed(), expected);
    const auto said = speaker.say(QStringLiteral("Hello"), QStringLiteral("en"));
    EXPECT_EQ(said.has_value(), !Speaker::voiceFor(QStringLiteral("en"), expected).has_value());
}

} // namespace
