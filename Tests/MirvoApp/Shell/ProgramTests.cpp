// The program itself: the database it opens, one instance per database, and the Arabic run of this
// whole suite.

#include "ShellTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Shell/LanguageSwitch.h"
#include "MirvoApp/Shell/MirvoMainApp.h"
#include "MirvoApp/Shell/SingleInstance.h"
#include "MirvoApp/Shell/WindowPlacer.h"
#include "MirvoCore/Store/DatabaseLock.h"
#include "MirvoCore/Store/Store.h"
#include "Support/AppEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QProcessEnvironment programEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    return environment; // the XDG folders are this test process's private ones
}

/// Waits until an instance answers on the channel of `database`.
bool waitForChannel(const QString& database, QProcess& process) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30'000 && process.state() == QProcess::Running) {
        // Named after the file, which the program makes first.
        const QString path = SingleInstance::socketPath(SingleInstance::channelName(database));
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

struct Running {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    Running() = default;
    Running(Running&&) = default;
    ~Running() {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10'000);
        }
    }
};

/// Waits until `path` exists (the program opens its database right after it took the channel).
bool waitForFile(const QString& path) {
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path) && waited.elapsed() < 30'000) {
        QThread::msleep(20);
    }
    return QFile::exists(path);
}

Running start(const QStringList& arguments) {
    Running running;
    running.process->setProcessEnvironment(programEnvironment());
    running.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    running.process->start(QStringLiteral(MIRVO_APP_BINARY), arguments);
    EXPECT_TRUE(running.process->waitForStarted(30'000)) << running.process->errorString().toStdString();
    return running;
}

TEST(Program, OpensTheDatabaseItIsGivenAndRunsOncePerDatabase) {
    const QString folder = ShellTest::scratch() + u'/' + QUuid::createUuid().toString(QUuid::Id128).left(8);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = folder + QStringLiteral("/x.sqlite");

    Running first = start({QStringLiteral("-MirvoDatabase"), database});
    ASSERT_TRUE(waitForChannel(database, *first.process));
    EXPECT_TRUE(waitForFile(database));

    // Same file, spelt differently: handed over, and the second launch ends at once.
    Running second =
        start({QStringLiteral("-MirvoDatabase"),
               folder + QStringLiteral("/../") + QFileInfo(folder).fileName() + QStringLiteral("/x.sqlite"),
               QStringLiteral("--show-calculator")});
    ASSERT_TRUE(second.process->waitForFinished(30'000));
    EXPECT_EQ(second.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process->exitCode(), 0);
    EXPECT_EQ(first.process->state(), QProcess::Running);

    // Another file: an instance of its own.
    const QString other = folder + QStringLiteral("/y.sqlite");
    Running third = start({QStringLiteral("-MirvoDatabase"), other});
    ASSERT_TRUE(waitForChannel(other, *third.process));
    EXPECT_EQ(third.process->state(), QProcess::Running);
    EXPECT_TRUE(waitForFile(other));

    // The file is a real database of this program.
    Store store{std::filesystem::path(QFile::encodeName(database).toStdString())};
    EXPECT_TRUE(store.isPersistent());
}

TEST(Program, NoSecondWriterThroughAHardLinkOrAnotherRuntimeFolder) {
    const QString folder = ShellTest::scratch() + u'/' + QUuid::createUuid().toString(QUuid::Id128).left(8);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = folder + QStringLiteral("/x.sqlite");
    Running first = start({QStringLiteral("-MirvoDatabase"), database});
    ASSERT_TRUE(waitForChannel(database, *first.process));

    // Another path to the same file: the launch finds the running instance and hands over.
    const QString link = folder + QStringLiteral("/linked.sqlite");
    ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(link).constData()), 0);
    Running second = start({QStringLiteral("-MirvoDatabase"), link, QStringLiteral("--show-calculator")});
    ASSERT_TRUE(second.process->waitForFinished(30'000)) << "the second launch runs beside the first";
    EXPECT_EQ(second.process->exitCode(), 0);

    // Another runtime folder hides the running instance's channel: the launch is refused, says why,
    // and never opens the file.
    const QString runtime = folder + QStringLiteral("/runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
    QProcess third;
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    third.setProcessEnvironment(environment);
    third.start(QStringLiteral(MIRVO_APP_BINARY), {QStringLiteral("-MirvoDatabase"), link});
    ASSERT_TRUE(third.waitForStarted(30'000));
    ASSERT_TRUE(third.waitForFinished(30'000)) << "the third launch runs beside the first";
    EXPECT_EQ(third.exitCode(), 1);
    EXPECT_TRUE(third.readAllStandardError().contains("already runs on this database"));
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(QFile::exists(link + QString::fromLatin1(side))) << side;
    }
    EXPECT_EQ(first.process->state(), QProcess::Running);
}

TEST(Program, ACommandLineTooLargeToHandOverIsRefusedHereAndTheRunningInstanceGoesOn) {
    const QString folder = ShellTest::scratch() + u'/' + QUuid::createUuid().toString(QUuid::Id128).left(8);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = folder + QStringLiteral("/x.sqlite");
    Running first = start({QStringLiteral("-MirvoDatabase"), database});
    ASSERT_TRUE(waitForChannel(database, *first.process));

    // Linux takes at most 128 KiB in one argument, so 2 MiB of text come as twenty texts to add up;
    // the larger stack lets the system take a command line that long at all.
    QStringList arguments{QStringLiteral("-MirvoDatabase"), database};
    for (int i = 0; i < 20; ++i) {
        arguments << QStringLiteral("--add-up") << QString(100 * 1024, u'1');
    }
    QProcess second;
    second.setProcessEnvironment(programEnvironment());
    second.setChildProcessModifier([] {
        const rlimit stack{64 << 20, 64 << 20};
        ::setrlimit(RLIMIT_STACK, &stack);
    });
    second.start(QStringLiteral(MIRVO_APP_BINARY), arguments);
    ASSERT_TRUE(second.waitForStarted(30'000)) << second.errorString().toStdString();
    ASSERT_TRUE(second.waitForFinished(30'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 2);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("too large"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("does not answer"))) << said.toStdString();

    // The running instance is untouched and still takes what fits. (Asked with more patience than a
    // launch has: a loaded machine may keep the instance busy starting its web view for a while.)
    EXPECT_EQ(first.process->state(), QProcess::Running);
    SingleInstance later(SingleInstance::channelName(database));
    EXPECT_EQ(later.claim({QStringLiteral("--add-up"), QStringLiteral("12 + 30")}, folder, 30'000),
              SingleInstance::Claim::forwarded);
    EXPECT_EQ(first.process->state(), QProcess::Running);
}

// The language switch with the real program as the new instance: this process gives up the channel
// of the database, the new instance takes it (instead of handing its command line back) and takes the
// saved frame out of the user defaults as its window comes up.
TEST(Program, ALanguageSwitchHandsTheChannelToTheNewInstance) {
    if (ShellTest::arabicRun()) {
        GTEST_SKIP() << "runs once, in the English process";
    }
    // Forwarded unchanged, this process's own arguments carry no "-MirvoDatabase": both run on the
    // default file of this test's private data folder.
    // As the program does: the file is made and locked, so the new instance waits for the lock too.
    const QString database = MirvoMainApp::databasePath();
    auto lock = std::make_unique<DatabaseLock>(QFile::encodeName(database).toStdString());
    SingleInstance channel(SingleInstance::channelName(database));
    channel.guard(std::move(lock));
    ASSERT_EQ(channel.claim({}, QDir::currentPath()), SingleInstance::Claim::listening);
    QWidget window;
    window.setGeometry(40, 50, 900, 600);
    window.show();

    LanguageSwitch::Hooks hooks = LanguageSwitch::defaultHooks();
    hooks.program = QStringLiteral(MIRVO_APP_BINARY);
    qint64 started = 0;
    hooks.start = [&](const QString& program, const QStringList& arguments) -> std::optional<QString> {
        // Never this test program: started without its filter it would run this test again.
        if (program != QStringLiteral(MIRVO_APP_BINARY)) {
            return QStringLiteral("not the program under test: ") + program;
        }
        return LanguageSwitch::startDetached(program, arguments, &started);
    };
    int quits = 0;
    hooks.quit = [&] { ++quits; };
    hooks.release = [&] { channel.stopListening(); };
    hooks.reclaim = [&] { channel.listen(); };
    // Ended on every way out of this test, so no instance outlives it.
    const std::unique_ptr<qint64, void (*)(qint64*)> ender(&started, [](qint64* pid) {
        if (*pid > 0) {
            ::kill(pid_t(*pid), SIGTERM);
        }
    });
    ASSERT_TRUE(LanguageSwitch::run(true, hooks));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(channel.isListening());

    // The new instance is detached, so it is found through its channel and the file it empties.
    const QString path = SingleInstance::socketPath(channel.name());
    QElapsedTimer waited;
    waited.start();
    bool answered = false;
    while (!(answered && !UserDefaults::value(WindowPlacer::frameKey).isValid()) &&
           waited.elapsed() < 30'000) {
        QLocalSocket probe;
        probe.connectToServer(path);
        answered = probe.waitForConnected(200);
        QThread::msleep(50);
    }
    EXPECT_TRUE(answered) << "the new instance listens on the database's channel";
    EXPECT_FALSE(UserDefaults::value(WindowPlacer::frameKey).isValid()) << "and consumed the saved frame";

    // A later launch on the same file is handed to it.
    SingleInstance later(channel.name());
    EXPECT_EQ(later.claim({}, QDir::currentPath(), 3000), SingleInstance::Claim::forwarded);
    EXPECT_GT(started, 0);
    for (const QString& key : {QStringLiteral("AppleLanguages"), QStringLiteral("pendra.lang")}) {
        UserDefaults::remove(key);
    }
}

// The interface language is fixed for a process, so the whole suite runs a second time in a child
// process of this executable with the Arabic interface.
MIRVO_ARABIC_RUN(QStringLiteral("-Program.*"), 300'000)

TEST(ArabicRun, TheArabicRunIsArabicAndRightToLeft) {
    if (!ShellTest::arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    EXPECT_TRUE(Loc::arabic());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Loc::t("Calculator"), QStringLiteral("الآلة الحاسبة"));
}

} // namespace
