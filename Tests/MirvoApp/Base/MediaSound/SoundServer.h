#pragma once

// A private PulseAudio server for one test program: started before anything in the process talks to a
// sound server (PULSE_SERVER then names its socket, for this process and the programs it starts) and
// ended with the program. Its default sink "out" is a null sink standing for the speakers, whose
// monitor the tests record; its default source "mic" is a microphone hearing a steady 440 Hz tone
// (module-sine into a mono null sink, remapped into a source of its own). A silent stream with a short
// latency plays into each null sink all along: without one a null sink renders two seconds at a time,
// and a new recording would wait that long for its first sound.

#include "Support/DecodedSound.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SoundTest {

inline constexpr double toneHz = 440;
inline constexpr int rate = 44100;

class SoundServer {
public:
    SoundServer() = default;
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    /// Starts the server and points this process at it; empty when it runs, else why not.
    QString start();
    void stop();

    /// Takes the microphone away, or plugs it back, as unplugging a headset does.
    bool unplugMicrophone();
    bool plugMicrophone();

    /// Begins recording what plays on the speakers (mono, 44.1 kHz); `takeOutput` ends it and gives the
    /// samples.
    bool listenToOutput();
    std::vector<std::int16_t> takeOutput();
    /// What has been heard since `listenToOutput`, while listening goes on.
    std::vector<std::int16_t> outputSoFar() const;

private:
    bool pactl(const QStringList& arguments);
    QProcess* feed(const QString& sink);

    QTemporaryDir folder_;
    std::unique_ptr<QProcess> server_;
    std::vector<std::unique_ptr<QProcess>> feeders_;
    std::unique_ptr<QProcess> listener_;
};

/// The process's one server, made by the environment `useSoundServer()` registers.
SoundServer& server();
/// Registers a GoogleTest environment that starts the server before the application's (call it from a
/// global initialiser placed before AppTest::useEnvironment()) and fails the program when it cannot.
bool useSoundServer();

/// What an MPEG-4 file says of its AAC stream (its AudioSpecificConfig): what the encoder wrote, which a
/// decoder may change (faad plays mono AAC as stereo).
struct AacConfig {
    int objectType = 0;
    int sampleRate = 0;
    int channels = 0;
};
/// Empty when `bytes` hold no AAC stream description.
std::optional<AacConfig> aacConfig(const std::string& bytes);

/// How many seconds of `samples` (s16, 44.1 kHz) are louder than quiet (20 ms windows whose RMS passes
/// 1% of full scale).
double soundingSeconds(const std::vector<std::int16_t>& samples);

} // namespace SoundTest
