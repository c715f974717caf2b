#include "SoundServer.h"

#include "Support/PageFixture.h"
#include "Support/WaitUntil.h"

#include "MirvoApp/Base/LibraryLoader.h"
#include "MirvoApp/Base/MediaLoader.h"
#include "MirvoApp/Base/MediaServices.h"
#include "MirvoApp/NoteEditor/AudioNote.h"
#include "MirvoApp/NoteEditor/NoteAttaching.h"
#include "MirvoApp/NoteEditor/NoteFlash.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoApp/Views/Translate/Speaker.h"

#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The server first: nothing in the process may talk to a sound server before it runs.
[[maybe_unused]] const bool sound = SoundTest::useSoundServer();
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

using AppTest::waitUntil;
using SoundTest::server;

/// Every attachment in the note's text blocks, in order.
std::vector<RichTextFormat::Attachment> attachments(const Note& note) {
    std::vector<RichTextFormat::Attachment> found;
    for (const NoteBlock& block : note.blocks) {
        const RichText* text = block.richValue();
        if (!text || !text->rtf) {
            continue;
        }
        if (const auto document = RichTextFormat::read(*text->rtf)) {
            found.insert(found.end(), document->attachments.begin(), document->attachments.end());
        }
    }
    return found;
}

/// Waits for `elapsed` to reach `ms` while the events run (the recorder's, the page's).
void runFor(const QElapsedTimer& elapsed, qint64 ms) {
    ASSERT_TRUE(waitUntil([&] { return elapsed.elapsed() >= ms; }, int(ms) + 10'000));
}

class Sound : public PageTest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(dlsym(RTLD_DEFAULT, mirvoMediaServicesName), nullptr)
            << "linked in: this would prove nothing";
        media = MediaLoader::services();
        ASSERT_NE(media, nullptr);
        notes = std::make_unique<NotesController>(*model, scheduler);
        notes->list().load(false);
        notes->newNote();
        // The page's own recorder: the microphone through the sound library, stamped by the wall clock.
        attaching = std::make_unique<NoteAttaching>(*notes, format);
    }

    void TearDown() override {
        attaching.reset();
        notes.reset();
        PageFixture::TearDown();
    }

    QString flash() const { return notes->flash().text().value_or(QString()); }

    /// Presses Record and waits for the page's answer.
    QString startRecording() {
        bool answered = false;
        const auto connection =
            QObject::connect(&notes->flash(), &NoteFlash::changed, [&answered] { answered = true; });
        attaching->toggleRecording();
        waitUntil([&answered] { return answered; }, 20'000);
        QObject::disconnect(connection);
        return flash();
    }

    /// The one attachment of the open note, written to a file of its own.
    QString attachedFile(RichTextFormat::Attachment* attachment) {
        const auto all = attachments(*notes->draft().note());
        EXPECT_EQ(all.size(), 1U);
        if (all.empty()) {
            return {};
        }
        *attachment = all.front();
        const QString written = files.filePath(QStringLiteral("attached.m4a"));
        QFile file(written);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(attachment->bytes.data(), qint64(attachment->bytes.size()));
        return written;
    }

    /// The attached recording: a named MPEG-4 AAC file, mono at 44.1 kHz, as long as the recording ran
    /// (within 0.2 s), holding the microphone's tone; and nothing left in the recordings' folder.
    void expectAttachedTone(double seconds) {
        RichTextFormat::Attachment attachment;
        const QString file = attachedFile(&attachment);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral(R"(^Mirvo recording \d{4}-\d\d-\d\d at \d\d\.\d\d\.\d\d\.m4a$)"))
                        .match(QString::fromStdString(attachment.name))
                        .hasMatch())
            << attachment.name;
        ASSERT_GT(attachment.bytes.size(), 8U);
        EXPECT_EQ(attachment.bytes.substr(4, 4), "ftyp") << "not an MPEG-4 file";
        EXPECT_EQ(attachment.mime, "audio/mp4");
        const auto aac = SoundTest::aacConfig(attachment.bytes);
        ASSERT_TRUE(aac.has_value()) << "no AAC stream";
        EXPECT_EQ(aac->objectType, 2) << "not AAC LC";
        EXPECT_EQ(aac->sampleRate, SoundTest::rate);
        EXPECT_EQ(aac->channels, 1) << "not mono";

        const SoundTest::Decoded decoded = SoundTest::decode(file);
        ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        EXPECT_EQ(decoded.sampleRate, SoundTest::rate);
        EXPECT_NEAR(decoded.seconds(), seconds, 0.2);
        // The tone all through: from just after the start to just before the end.
        const std::size_t edge = std::size_t(decoded.sampleRate) / 10;
        ASSERT_GT(decoded.samples.size(), 4 * edge);
        const std::vector<float> middle(decoded.samples.begin() + std::ptrdiff_t(edge),
                                        decoded.samples.end() - std::ptrdiff_t(edge));
        EXPECT_NEAR(SoundTest::toneFrequency(middle, decoded.sampleRate), SoundTest::toneHz, 3.0);
        EXPECT_TRUE(QDir(AudioNote::privateFolder()).isEmpty(QDir::Files | QDir::Hidden))
            << QDir(AudioNote::privateFolder()).entryList(QDir::Files).join(u' ').toStdString();
    }

    MediaServices* media = nullptr;
    RichTextController format;
    std::unique_ptr<NotesController> notes;
    std::unique_ptr<NoteAttaching> attaching;
    QTemporaryDir files;
};

// Record Audio…, two seconds, then Stop, or the page goes away while recording (the notes page's
// destructor finishes the recording): either way the recording is in the note as it was made.
TEST_F(Sound, ARecordingIsAttachedWithTheToneWhetherStoppedOrLeftRunning) {
    const struct {
        const char* name;
        std::function<void(NoteAttaching&)> end;
    } cases[] = {
        {"Stop", [](NoteAttaching& page) { page.toggleRecording(); }},
        {"the page goes", [](NoteAttaching& page) { page.finishRecording(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notes->newNote();
        ASSERT_EQ(startRecording().toStdString(), "Recording \u2014 press Stop when done");
        ASSERT_TRUE(attaching->isRecording());
        // From the moment the page said "Recording": what the user says from then on is kept.
        QElapsedTimer running;
        running.start();
        runFor(running, 2000);
        const double seconds = double(running.elapsed()) / 1000;
        c.end(*attaching);
        EXPECT_FALSE(attaching->isRecording());
        EXPECT_EQ(flash(), QStringLiteral("Recording attached"));
        expectAttachedTone(seconds);
    }
}

// A microphone unplugged: recording is refused as without one; plugged back, it records again in the
// same run.
TEST_F(Sound, AMicrophonePluggedBackRecordsAgain) {
    ASSERT_FALSE(QMediaDevices::audioInputs().isEmpty());
    ASSERT_TRUE(server().unplugMicrophone());
    ASSERT_TRUE(waitUntil([] { return QMediaDevices::audioInputs().isEmpty(); }, 20'000));
    EXPECT_EQ(startRecording(), QStringLiteral("Mirvo needs permission to use the microphone"));
    EXPECT_FALSE(attaching->isRecording());

    ASSERT_TRUE(server().plugMicrophone());
    ASSERT_TRUE(waitUntil([] { return !QMediaDevices::audioInputs().isEmpty(); }, 20'000));
    ASSERT_EQ(startRecording(), QStringLiteral("Recording \u2014 press Stop when done"));
    QElapsedTimer running;
    running.start();
    runFor(running, 1500);
    const double seconds = double(running.elapsed()) / 1000;
    attaching->toggleRecording();
    EXPECT_EQ(flash(), QStringLiteral("Recording attached"));
    expectAttachedTone(seconds);
}

// The timer's chime is heard on the speakers.
TEST_F(Sound, TheChimeSoundsOnTheSpeakers) {
    ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty());
    ASSERT_TRUE(server().listenToOutput());
    QPointer<QObject> chime = media->chime(QUrl(QStringLiteral("qrc:/sounds/timer-end.wav")));
    ASSERT_NE(chime, nullptr) << "beeped instead";
    // The effect deletes itself once played.
    EXPECT_TRUE(waitUntil([&chime] { return chime.isNull(); }, 20'000));
    waitUntil([] { return SoundTest::soundingSeconds(server().outputSoFar()) > 0; }, 5000);
    EXPECT_GT(SoundTest::soundingSeconds(server().takeOutput()), 0.2);
}

// Reading aloud reads the whole of a sentence of some five seconds, in English and in Arabic, through
// the engine the translate page uses.
TEST_F(Sound, ReadingAloudReadsWholeSentencesInEnglishAndArabic) {
    const struct {
        const char* code;
        QString text;
    } cases[] = {
        {"en", QStringLiteral("This sentence is read aloud from its first word to its very last one, so that "
                              "nothing of what was written is lost on the way.")},
        {"ar",
         QStringLiteral("تقرأ هذه الجملة بصوت عال من أول كلمة فيها إلى آخر كلمة، حتى لا يضيع شيء مما كتب "
                        "في الطريق.")},
    };
    Speaker speaker;
    QStringList failures;
    speaker.failed = [&failures](const QString& message) { failures.append(message); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Speaker::voiceFor(QString::fromLatin1(c.code), speaker.installed()).has_value())
            << speaker.installed().join(u' ').toStdString();
        ASSERT_TRUE(server().listenToOutput());
        EXPECT_EQ(speaker.say(c.text, QString::fromLatin1(c.code)), std::nullopt);
        // Done once speech has been heard and then a second and a half of quiet.
        const bool ended = waitUntil(
            [] {
                const auto heard = server().outputSoFar();
                const std::size_t tail = SoundTest::rate * 3 / 2;
                return SoundTest::soundingSeconds(heard) > 0 && heard.size() > tail &&
                       SoundTest::soundingSeconds({heard.end() - std::ptrdiff_t(tail), heard.end()}) == 0;
            },
            40'000);
        const double spoken = SoundTest::soundingSeconds(server().takeOutput());
        EXPECT_TRUE(ended);
        EXPECT_GT(spoken, 3.0);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u' ').toStdString();
    }
}

} // namespace
