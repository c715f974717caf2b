#pragma once

// Recordings read back for the tests that make them: decoded by Qt's decoder and their tone measured.

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <vector>

namespace SoundTest {

/// A recording decoded.
struct Decoded {
    int sampleRate = 0;
    int channels = 0;
    /// The first channel, in -1…1.
    std::vector<float> samples;
    QString error;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};
/// Decodes an audio file with Qt's decoder, in its own format (no conversion asked for).
inline Decoded decode(const QString& path) {
    Decoded decoded;
    QAudioDecoder decoder;
    decoder.setSource(QUrl::fromLocalFile(path));
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        const QAudioBuffer buffer = decoder.read();
        const QAudioFormat format = buffer.format();
        decoded.sampleRate = format.sampleRate();
        decoded.channels = format.channelCount();
        for (qsizetype frame = 0; frame < buffer.frameCount(); ++frame) {
            const qsizetype at = frame * format.channelCount();
            float value = 0;
            switch (format.sampleFormat()) {
            case QAudioFormat::Int16:
                value = float(buffer.constData<qint16>()[at]) / 32768.0F;
                break;
            case QAudioFormat::Int32:
                value = float(double(buffer.constData<qint32>()[at]) / 2147483648.0);
                break;
            case QAudioFormat::Float:
                value = buffer.constData<float>()[at];
                break;
            case QAudioFormat::UInt8:
                value = (float(buffer.constData<quint8>()[at]) - 128.0F) / 128.0F;
                break;
            default:
                decoded.error = QStringLiteral("unknown sample format");
                break;
            }
            decoded.samples.push_back(value);
        }
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
        decoded.error = decoder.errorString();
        loop.quit();
    });
    QTimer::singleShot(30'000, &loop, [&] {
        decoded.error = QStringLiteral("the decoder never finished");
        loop.quit();
    });
    decoder.start();
    loop.exec();
    return decoded;
}

/// The frequency of a steady tone, from its rising zero crossings over `samples`.
inline double toneFrequency(const std::vector<float>& samples, int sampleRate) {
    // Rising zero crossings, placed between their two samples, over whole periods.
    double first = -1;
    double last = -1;
    int periods = -1;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = double(i - 1) + double(-samples[i - 1]) / double(samples[i] - samples[i - 1]);
            if (first < 0) {
                first = at;
            }
            last = at;
            ++periods;
        }
    }
    return periods > 0 && last > first ? periods * sampleRate / (last - first) : 0;
}

} // namespace SoundTest
