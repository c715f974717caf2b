/*
 * Runs a PulseAudio daemon as a child process and measures the sound that reaches its output.
 * Starting writes a module script into a temporary folder, launches the daemon, points
 * PULSE_SERVER at its socket, waits until it answers and then plays silence into both null sinks.
 * Control and recording go through child programs as well, which find the daemon by that variable,
 * so they need a successful start first. Recorded samples pass through the file output.raw, which
 * can be read during the recording or after it. The AAC parser and the loudness measure work on
 * plain data and need no server.
 */
#include "SoundServer.h"

#include "Support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace SoundTest {

namespace {

// The order matters, because the daemon runs the lines from top to bottom: micsink must exist
// before the sine plays into it and before its monitor is remapped as mic, and the defaults can
// name only what is already loaded.
QString script(const QString& socket) {
    return QStringLiteral(
               "load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
               "load-module module-null-sink sink_name=out rate=44100\n"
               "load-module module-null-sink sink_name=micsink rate=44100 channels=1 channel_map=mono\n"
               "load-module module-sine sink=micsink frequency=440\n"
               "load-module module-remap-source source_name=mic master=micsink.monitor\n"
               "set-default-sink out\n"
               "set-default-source mic\n")
        .arg(socket);
}

// Asks politely first and kills only after five seconds, so one stubborn process can hold the
// caller for up to ten. A process that has already ended is left alone, which makes repeated calls
// harmless.
void end(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
}

} // namespace

// Repeating a stop() that already ran does nothing more, so the explicit stop and this one can
// both happen.
SoundServer::~SoundServer() {
    stop();
}

QString SoundServer::start() {
    if (!folder_.isValid()) {
        return QStringLiteral("no temporary folder");
    }
    const QString root = folder_.path();
    for (const char* sub : {"run", "config"}) {
        QDir(root).mkpath(QString::fromLatin1(sub));
    }
    // A runtime directory has to be accessible to its owner alone (mode 0700), and mkpath leaves
    // the permissions to the umask.
    QFile::setPermissions(root + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = root + QStringLiteral("/native");
    QFile file(root + QStringLiteral("/server.pa"));
    if (!file.open(QIODevice::WriteOnly) || file.write(script(socket).toUtf8()) < 0) {
        return QStringLiteral("cannot write the server's script");
    }
    // Closing flushes the buffered script to disk before the daemon opens it.
    file.close();

    server_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server's own files go to the scratch folder, never to the user's.
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    // An inherited value would name some other server.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    server_->setProcessEnvironment(environment);
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_->setStandardOutputFile(QProcess::nullDevice());
    // With -n the system's default script is skipped, so only the modules of this script load.
    // Without daemonizing, the daemon stays the direct child that end() can signal, and the idle
    // time of -1 keeps it running while no client is connected.
    server_->start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("-F"), file.fileName(),
                    QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                    QStringLiteral("--log-level=error")});
    if (!server_->waitForStarted(10'000)) {
        return QStringLiteral("pulseaudio did not start: ") + server_->errorString();
    }
    // This process and every program it starts (speech-dispatcher among them) use this server alone.
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + socket));
    // A started process does not yet accept connections, so pactl is tried until it succeeds. The
    // wait also ends when the daemon exits early, and the second look at the state turns that case
    // into an error.
    if (!AppTest::waitUntil(
            [this] { return server_->state() == QProcess::NotRunning || pactl({QStringLiteral("info")}); },
            20'000) ||
        server_->state() == QProcess::NotRunning) {
        return QStringLiteral("pulseaudio did not answer");
    }
    for (const QString& sink : {QStringLiteral("micsink"), QStringLiteral("out")}) {
        if (!feed(sink)) {
            return QStringLiteral("cannot play into ") + sink;
        }
    }
    return {};
}

// The clients end before the daemon they are connected to. The ended listener is kept, so
// takeOutput() can still return its recording afterwards.
void SoundServer::stop() {
    if (listener_) {
        end(*listener_);
    }
    for (auto& feeder : feeders_) {
        end(*feeder);
    }
    feeders_.clear();
    if (server_) {
        end(*server_);
        server_.reset();
    }
}

// /dev/zero never runs out, so the silence lasts until stop(). The returned pointer does not own
// the process: it stays valid until feeders_ is cleared, and is null when pacat could not be
// launched.
QProcess* SoundServer::feed(const QString& sink) {
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QStringLiteral("pacat"),
                   {QStringLiteral("--playback"), QStringLiteral("--device=") + sink, QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                    QStringLiteral("--rate=44100"), QStringLiteral("--latency-msec=10"),
                    QStringLiteral("/dev/zero")});
    if (!process->waitForStarted(10'000)) {
        return nullptr;
    }
    feeders_.push_back(std::move(process));
    return feeders_.back().get();
}

// True only for a normal exit with code 0 within ten seconds; a missing program or a timeout
// counts as failure.
bool SoundServer::pactl(const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("pactl"), arguments);
    return process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Only the remapped source goes; micsink and its tone play on, so plugging back needs just this
// one module.
bool SoundServer::unplugMicrophone() {
    return pactl({QStringLiteral("unload-module"), QStringLiteral("module-remap-source")});
}

// The script chose the default source only once, at the start, so the choice is made again for the
// new source.
bool SoundServer::plugMicrophone() {
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                  QStringLiteral("source_name=mic"), QStringLiteral("master=micsink.monitor")}) &&
           pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
}

bool SoundServer::listenToOutput() {
    const QString path = folder_.filePath(QStringLiteral("output.raw"));
    // A leftover recording would satisfy the size check below before the new one has begun.
    QFile::remove(path);
    listener_ = std::make_unique<QProcess>();
    listener_->setStandardOutputFile(path);
    listener_->setStandardErrorFile(QProcess::nullDevice());
    listener_->start(QStringLiteral("parec"),
                     {QStringLiteral("--device=out.monitor"), QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                      QStringLiteral("--rate=44100"), QStringLiteral("--latency-msec=20")});
    // Listening once the silence played into the sink all along arrives.
    return listener_->waitForStarted(10'000) &&
           AppTest::waitUntil([path] { return QFileInfo(path).size() > 0; }, 10'000);
}

// The recorder ends before the file is read, so the result is complete. A second call without
// listening again returns nothing.
std::vector<std::int16_t> SoundServer::takeOutput() {
    if (!listener_) {
        return {};
    }
    end(*listener_);
    listener_.reset();
    return outputSoFar();
}

std::vector<std::int16_t> SoundServer::outputSoFar() const {
    QFile file(folder_.filePath(QStringLiteral("output.raw")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    // The recorder may be in the middle of a sample, so an odd last byte is dropped: 5 bytes give
    // 2 samples.
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

namespace {

// Null until the environment's SetUp() runs, so server() must not be called from global
// initialisers.
SoundServer* theServer = nullptr;

class Environment final : public testing::Environment {
public:
    void SetUp() override {
        theServer = &server_;
        const QString error = server_.start();
        // A fatal failure here keeps GoogleTest from running the tests at all.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    void TearDown() override { server_.stop(); }

private:
    SoundServer server_;
};

} // namespace

SoundServer& server() {
    return *theServer;
}

// GoogleTest takes ownership of the environment. The constant result lets a global variable's
// initialiser make the call.
bool useSoundServer() {
    testing::AddGlobalTestEnvironment(new Environment);
    return true;
}

std::optional<AacConfig> aacConfig(const std::string& bytes) {
    // The elementary stream descriptor ("esds") holds descriptors of tag, length (7 bits a byte, high
    // bit for more) and content; the decoder-specific one (tag 5) is the AudioSpecificConfig:
    // object type (5 bits), sampling frequency index (4), channel configuration (4).
    const std::size_t esds = bytes.find("esds");
    if (esds == std::string::npos) {
        return std::nullopt;
    }
    // Reading past the end gives -1, which stops the length loop below and fails the checks on the
    // content.
    const auto byte = [&bytes](std::size_t at) {
        return at < bytes.size() ? int(std::uint8_t(bytes[at])) : -1;
    };
    // Skips the four letters of the name and the four bytes of version and flags after it.
    for (std::size_t at = esds + 8; at + 2 < bytes.size() && at < esds + 128; ++at) {
        if (byte(at) != 0x05) {
            continue;
        }
        std::size_t content = at + 1;
        // Length bytes with the high bit set are followed by another, so 80 80 80 02 takes three
        // steps here and one more past the 02.
        while (byte(content) >= 0x80) {
            ++content;
        }
        ++content;
        const int first = byte(content);
        const int second = byte(content + 1);
        if (first < 0 || second < 0) {
            return std::nullopt;
        }
        static constexpr int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                        22050, 16000, 12000, 11025, 8000,  7350};
        // The index straddles both bytes. For 0x12 0x10 the object type is 2, the index is (2 <<
        // 1) | 0 = 4, hence 44100 Hz, and the channels are 2. An index beyond the table gives a
        // rate of 0.
        const int index = ((first & 0x07) << 1) | (second >> 7);
        return AacConfig{first >> 3, index < 13 ? rates[index] : 0, (second >> 3) & 0x0f};
    }
    return std::nullopt;
}

double soundingSeconds(const std::vector<std::int16_t>& samples) {
    // 882 samples, or 20 ms. A shorter remainder at the end is not counted, and 50 loud windows
    // make one second.
    constexpr std::size_t window = rate / 50;
    int loud = 0;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            sum += double(samples[i]) * samples[i];
        }
        if (std::sqrt(sum / window) > 327.0) {
            ++loud;
        }
    }
    return loud / 50.0;
}

} // namespace SoundTest
