#include "Support/AppEnvironment.h"
#include "Support/DecodedSound.h"
#include "Support/WaitUntil.h"

#include "MirvoApp/Base/Media/AudioFileWriter.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using File = QMediaFormat::FileFormat;
using Codec = QMediaFormat::AudioCodec;

QAudioFormat formatOf(int rate, int channels, QAudioFormat::SampleFormat samples) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(samples);
    return format;
}

/// `seconds` of a 440 Hz tone at half of full scale in `format`, every channel alike.
QByteArray tone(const QAudioFormat& format, double seconds) {
    const int frames = int(seconds * format.sampleRate());
    QByteArray bytes(qsizetype(frames) * format.bytesPerFrame(), Qt::Uninitialized);
    for (int frame = 0; frame < frames; ++frame) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * frame / format.sampleRate());
        for (int channel = 0; channel < format.channelCount(); ++channel) {
            char* at =
                bytes.data() + qsizetype(frame) * format.bytesPerFrame() + channel * format.bytesPerSample();
            if (format.sampleFormat() == QAudioFormat::Float) {
                const auto sample = float(value);
                std::memcpy(at, &sample, sizeof sample);
            } else {
                const auto sample = qint16(std::lround(value * 32767));
                std::memcpy(at, &sample, sizeof sample);
            }
        }
    }
    return bytes;
}

class RecorderFile : public testing::Test {
protected:
    std::unique_ptr<AudioFileWriter> open(const AudioFormatChoice& choice, const QAudioFormat& input) {
        return AudioFileWriter::open(
            path, choice, input, 1, 44100, &context, [this] { written = QFileInfo(path).size(); },
            [this] { ++failures; });
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("recording"));
    QObject context;
    // The file's size when the writer said sound had reached it.
    std::optional<qint64> written;
    int failures = 0;
};

// Each format the recorder may choose, fed as the microphone feeds it (a twentieth of a second at a
// time, one block ending inside a frame), holds the whole tone, resampled and mixed down to 44.1 kHz
// mono where the microphone gives another format.
TEST_F(RecorderFile, EveryFormatItMayChooseHoldsTheWholeToneItWasGiven) {
    const QAudioFormat mono = formatOf(44100, 1, QAudioFormat::Int16);
    const QAudioFormat stereo48 = formatOf(48000, 2, QAudioFormat::Float);
    const struct {
        const char* name;
        AudioFormatChoice choice;
        QAudioFormat input;
        int magicAt;
        const char* magic;
        int decodedRate;
    } cases[] = {
        {"AAC in MPEG-4", {File::MPEG4, Codec::AAC, QStringLiteral("m4a")}, mono, 4, "ftyp", 44100},
        {"AAC from stereo at 48 kHz",
         {File::MPEG4, Codec::AAC, QStringLiteral("m4a")},
         stereo48,
         4,
         "ftyp",
         44100},
        {"Opus in Ogg", {File::Ogg, Codec::Opus, QStringLiteral("ogg")}, mono, 0, "OggS", 48000},
        {"Vorbis in Ogg", {File::Ogg, Codec::Vorbis, QStringLiteral("ogg")}, mono, 0, "OggS", 44100},
        {"FLAC", {File::FLAC, Codec::FLAC, QStringLiteral("flac")}, mono, 0, "fLaC", 44100},
        {"WAV", {File::Wave, Codec::Wave, QStringLiteral("wav")}, stereo48, 0, "RIFF", 44100},
    };
    // The program's own format is installed with it; the others stand in where it is missing.
    ASSERT_TRUE(AudioFileWriter::canWrite(File::MPEG4, Codec::AAC));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!AudioFileWriter::canWrite(c.choice.file, c.choice.codec)) {
            continue;
        }
        written.reset();
        auto writer = open(c.choice, c.input);
        if (!writer) {
            ADD_FAILURE() << "offered, but not written";
            continue;
        }
        const QByteArray sound = tone(c.input, 1.5);
        const qsizetype block = qsizetype(c.input.sampleRate() / 20) * c.input.bytesPerFrame();
        writer->write(sound.left(block + 1));
        for (qsizetype at = block + 1; at < sound.size(); at += block) {
            writer->write(sound.mid(at, block));
        }
        EXPECT_EQ(writer->frames(), qint64(1.5 * c.input.sampleRate()));
        writer->finish();
        AppTest::settle();
        EXPECT_TRUE(written.has_value());
        EXPECT_EQ(failures, 0);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(c.magicAt + 4).mid(c.magicAt).toStdString(), c.magic);
        const SoundTest::Decoded decoded = SoundTest::decode(path);
        ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        EXPECT_EQ(decoded.sampleRate, c.decodedRate);
        EXPECT_NEAR(decoded.seconds(), 1.5, 0.05);
        const std::size_t edge = std::size_t(decoded.sampleRate) / 10;
        ASSERT_GT(decoded.samples.size(), 4 * edge);
        const std::vector<float> middle(decoded.samples.begin() + std::ptrdiff_t(edge),
                                        decoded.samples.end() - std::ptrdiff_t(edge));
        EXPECT_NEAR(SoundTest::toneFrequency(middle, decoded.sampleRate), 440, 3.0);
    }
}

// "Recording" waits for the writer's word that sound is in the file: it comes only once there is, and a
// recording given no sound leaves an empty file, which nothing attaches.
TEST_F(RecorderFile, SaysSoundReachedTheFileOnlyWhenItHas) {
    const AudioFormatChoice aac{File::MPEG4, Codec::AAC, QStringLiteral("m4a")};
    const QAudioFormat mono = formatOf(44100, 1, QAudioFormat::Int16);

    auto silent = open(aac, mono);
    ASSERT_NE(silent, nullptr);
    AppTest::settle();
    silent->finish();
    AppTest::settle();
    EXPECT_FALSE(written.has_value());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    silent.reset();

    auto speaking = open(aac, mono);
    ASSERT_NE(speaking, nullptr);
    speaking->write(tone(mono, 0.2));
    ASSERT_TRUE(AppTest::waitUntil([this] { return written.has_value(); }));
    EXPECT_GT(*written, 0);
    speaking->finish();
    EXPECT_EQ(failures, 0);
}

// A file that cannot be made (its folder is gone) refuses the recording at once instead of letting the
// page wait for sound that never comes.
TEST_F(RecorderFile, AFileThatCannotBeMadeIsRefusedAtOnce) {
    path = folder.filePath(QStringLiteral("gone/recording"));
    EXPECT_EQ(open({File::MPEG4, Codec::AAC, QStringLiteral("m4a")}, formatOf(44100, 1, QAudioFormat::Int16)),
              nullptr);
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
