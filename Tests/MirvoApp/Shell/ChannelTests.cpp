// The single-instance channel: its name per database, its messages, and handing a command line over.

#include "ShellTestSupport.h"

#include "MirvoApp/Shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Twelve hex digits of a fresh UUID give each case a channel of its own, so a socket file or an
// instance left from another case or run cannot answer here.
QString uniqueName() {
    return QStringLiteral("mirvo-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

/// Runs `work` on another thread while this thread serves its events, and waits for it.
template <typename Work> void whileServing(Work work) {
    // Atomic because one thread sets it while the other polls it; the loop below ends on it.
    std::atomic<bool> done{false};
    std::thread other([&] {
        work();
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    // The 30 s bound only the serving, not the work: after them join() still waits for the work to
    // return, now with no events handled here. The work therefore has to give up by itself when
    // nobody answers.
    while (!done && waited.elapsed() < 30'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    other.join();
    // One more pass delivers what arrived between the loop's last pass and the end of the work, so
    // that a caller can check its counters right away.
    QCoreApplication::processEvents();
}

/// A launch in another process: this test program again, running only `ChannelChild.Run` as `role`
/// on the channel `name` in this process's runtime folder. It tells what it did on lines "channel: …".
class Child {
public:
    Child(const QString& role, const QString& name) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MIRVO_CHANNEL_CHILD"), role);
        environment.insert(QStringLiteral("MIRVO_CHANNEL_NAME"), name);
        // The folder travels under a name of its own and ChannelChild.Run copies it back into
        // XDG_RUNTIME_DIR, so both processes look for the socket in the same place whatever the
        // child's start-up does with that variable.
        environment.insert(QStringLiteral("MIRVO_CHANNEL_RUNTIME"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
        process_.setProcessEnvironment(environment);
        // This does not wait for the child. One that fails to start is noticed by said(), which
        // then finds the process not running and returns an empty string.
        process_.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ChannelChild.Run"), QStringLiteral("--gtest_brief=1")});
    }
    // A child in a serving or holding role would live on for up to a minute, also when a failed
    // ASSERT leaves the case early.
    ~Child() { kill(); }
    // Without copy or move a child cannot sit in a vector directly, which is why the race keeps
    // its launches behind unique_ptr.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The next thing the child tells; empty when it ended or stayed silent for 30 s.
    QString said() {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            // Only whole lines are taken, and those without the prefix, such as the test
            // framework's own output, are dropped.
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                if (line.startsWith(QStringLiteral("channel: "))) {
                    // Nine is the length of the prefix: "channel: held" becomes "held".
                    return line.mid(9);
                }
            }
            // Checked after the buffered lines were read, so the last words of a child that has
            // already ended are still returned before the empty answer.
            if (process_.state() == QProcess::NotRunning || waited.elapsed() > 30'000) {
                return {};
            }
            // This blocks without running this thread's event loop: an instance living in this
            // process would answer nobody meanwhile.
            process_.waitForReadyRead(100);
        }
    }
    /// Lets a child that waits for the word go on.
    void go() {
        // The newline is what getchar() in the "race" role waits for.
        process_.write("\n");
        process_.waitForBytesWritten(1000);
    }
    /// SIGKILL: nothing of the child's own runs any more.
    void kill() {
        // A case may kill the child and the destructor then comes here again; the second call
        // finds it not running and does nothing.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            // Waiting for the end matters: only once the process is gone has the system closed its
            // descriptors, and the checks that follow a kill count on its lock and socket being
            // let go.
            process_.waitForFinished(10'000);
        }
    }

private:
    QProcess process_;
};

/// A socket connected to the channel `name` that has sent `bytes` and then nothing more.
int knock(const QString& name, const QByteArray& bytes) {
    // Plain system calls instead of QLocalSocket: connect() succeeds as soon as the connection is
    // queued at the listening socket, so the thread that should serve the channel can knock on it
    // without serving events in between. The caller owns the returned descriptor and closes it.
    const QByteArray path = QFile::encodeName(SingleInstance::socketPath(name));
    // Close-on-exec keeps the descriptor out of child processes, where a copy would hold the
    // connection open after the close here.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    // The order matters, as each step needs the one before. Writing no bytes returns 0, which
    // equals the size asked for, so a peer that sends nothing counts as a success.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size()) {
        ADD_FAILURE() << "cannot knock on " << path.constData();
    }
    return fd;
}

TEST(SingleInstance, OneDatabaseFileHasOneChannelHoweverItIsSpelt) {
    const QString folder = ShellTest::scratch() + QStringLiteral("/names");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/real")));
    QFile(folder + QStringLiteral("/real/db.sqlite")).open(QIODevice::WriteOnly);
    // The link is to the folder, not to the file, so the same file is reached over two different
    // folder paths.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/real"), folder + QStringLiteral("/linked")));

    const QString name = SingleInstance::channelName(folder + QStringLiteral("/real/db.sqlite"));
    EXPECT_TRUE(name.startsWith(QStringLiteral("mirvo-oskel-")));
    // From "real", "/./.." steps up to the scratch folder and "/real" goes back down, which ends
    // at the same file.
    EXPECT_EQ(SingleInstance::channelName(folder + QStringLiteral("/real/./../real/db.sqlite")), name);
    EXPECT_EQ(SingleInstance::channelName(folder + QStringLiteral("/linked/db.sqlite")), name);
    // The current folder belongs to the whole process, so it is put back for the cases that run
    // after this one.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder + QStringLiteral("/real"));
    EXPECT_EQ(SingleInstance::channelName(QStringLiteral("db.sqlite")), name);
    QDir::setCurrent(previous);

    EXPECT_NE(SingleInstance::channelName(folder + QStringLiteral("/real/other.sqlite")), name);
    // A file not made yet is named by its folder's real path too.
    EXPECT_EQ(SingleInstance::channelName(folder + QStringLiteral("/linked/new.sqlite")),
              SingleInstance::channelName(folder + QStringLiteral("/real/new.sqlite")));
}

TEST(SingleInstance, MessagesRoundTripAndAnythingElseIsRefused) {
    // The quote and the line break need escaping in JSON, and the euro sign takes three bytes in
    // UTF-8: a length counted in characters would not match the body.
    const SingleInstance::Message message{{QStringLiteral("--add-up"), QStringLiteral("12 + \"30\"\n€")},
                                          QStringLiteral("/home/user")};
    const QByteArray bytes = SingleInstance::encode(message);
    // The first four bytes are the body's length, most significant byte first; decode() takes the
    // body without them.
    const auto body = bytes.mid(4);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData()), quint32(body.size()));
    const auto back = SingleInstance::decode(body);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->arguments, message.arguments);
    EXPECT_EQ(back->workingDirectory, message.workingDirectory);

    // One flaw each: no text, no object, no folder, an argument or a list or a folder of the wrong
    // type, and JSON cut short.
    for (const char* bad :
         {"", "[]", "{\"arguments\": [\"a\"]}", "{\"arguments\": [1], \"cwd\": \"/\"}",
          "{\"arguments\": \"a\", \"cwd\": \"/\"}", "{\"arguments\": [], \"cwd\": 3}", "{"}) {
        EXPECT_FALSE(SingleInstance::decode(QByteArray(bad)).has_value()) << bad;
    }
}

TEST(SingleInstance, ASecondLaunchHandsItsCommandLineToTheRunningInstance) {
    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_EQ(running.claim({}, QStringLiteral("/")), SingleInstance::Claim::listening);
    ASSERT_TRUE(running.isListening());
    QStringList got;
    QString gotFolder;
    int messages = 0;
    // The slot runs on this thread, inside the event passes of whileServing, so the plain
    // variables it fills need no lock.
    QObject::connect(&running, &SingleInstance::received,
                     [&](const QStringList& arguments, const QString& folder) {
                         got = arguments;
                         gotFolder = folder;
                         ++messages;
                     });

    // Starts as a value the check below does not accept, so a claim that did not run cannot pass.
    SingleInstance::Claim claim = SingleInstance::Claim::listening;
    // The second claim blocks until it is answered, and the answer comes from this thread's
    // events; made on this thread, it would wait for itself.
    whileServing([&] {
        SingleInstance later(name);
        claim = later.claim({QStringLiteral("--add-up"), QStringLiteral("12 + 30")}, QStringLiteral("/tmp"));
    });
    EXPECT_EQ(claim, SingleInstance::Claim::forwarded);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(got, (QStringList{QStringLiteral("--add-up"), QStringLiteral("12 + 30")}));
    EXPECT_EQ(gotFolder, QStringLiteral("/tmp"));
    EXPECT_TRUE(running.isListening());
}

TEST(SingleInstance, TheChannelLivesInAFolderOnlyTheUserCanEnter) {
    const QString name = uniqueName();
    const QFileInfo folder(QFileInfo(SingleInstance::socketPath(name)).absolutePath());
    // Nothing has claimed the channel yet: the folder has to be there as soon as the path was
    // asked for.
    EXPECT_TRUE(folder.isDir());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(folder.permissions() & others, QFileDevice::Permissions());

    // The socket and the lock beside it are the user's alone too, whatever the process's umask.
    const mode_t previous = ::umask(0);
    // With a umask of 0 the system takes no permission bits away, so the files show exactly the
    // modes they were given.
    SingleInstance channel(name);
    // The result is kept and checked only after the umask is back, since a failing ASSERT leaves
    // the function and would pass the open umask on to later cases.
    const SingleInstance::Claim claim = channel.claim({}, QStringLiteral("/"));
    ::umask(previous);
    ASSERT_EQ(claim, SingleInstance::Claim::listening);
    for (const QString& file :
         {SingleInstance::socketPath(name), SingleInstance::socketPath(name) + QStringLiteral(".claim")}) {
        const QFileInfo info(file);
        EXPECT_TRUE(info.exists()) << file.toStdString();
        EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions()) << file.toStdString();
    }
}

TEST(SingleInstance, AChannelLeftBehindByACrashedInstanceIsTakenOver) {
    const QString name = uniqueName();
    const QByteArray path = QFile::encodeName(SingleInstance::socketPath(name));
    // A socket file nobody listens on, as a killed process leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly smaller, so that at least one zero byte of the cleared address remains to end the
    // path.
    ASSERT_LT(std::size_t(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    // bind() creates the socket file and close() does not remove it. As listen() was not called,
    // connecting to it is refused, just as after a crash.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));

    SingleInstance next(name);
    EXPECT_EQ(next.claim({}, QStringLiteral("/"), 500), SingleInstance::Claim::listening);
    EXPECT_TRUE(next.isListening());
}

TEST(SingleInstance, AReleasedChannelGoesToTheNextInstanceAndCannotBeTakenBackFromIt) {
    const QString name = uniqueName();
    SingleInstance old(name);
    ASSERT_TRUE(old.listen());
    old.stopListening();
    EXPECT_FALSE(old.isListening());

    SingleInstance fresh(name);
    EXPECT_EQ(fresh.claim({}, QStringLiteral("/"), 500), SingleInstance::Claim::listening);
    EXPECT_TRUE(fresh.isListening());
    // The old instance must fail here and also leave the new one's socket alone, which the next
    // check looks at.
    EXPECT_FALSE(old.listen());
    EXPECT_TRUE(fresh.isListening());
}

TEST(SingleInstance, EveryMessageReadIsAnsweredAndOnlyAGoodOneIsActedOn) {
    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    int messages = 0;
    QObject::connect(&running, &SingleInstance::received, [&] { ++messages; });

    const auto send = [&](const QByteArray& bytes) {
        QByteArray answer;
        // The client's calls block, so they run on the other thread while this one reads and
        // answers. Without a connection the answer stays empty and matches none of the expected
        // letters.
        whileServing([&] {
            QLocalSocket socket;
            socket.connectToServer(SingleInstance::socketPath(name));
            if (!socket.waitForConnected(3000)) {
                return;
            }
            socket.write(bytes);
            socket.flush();
            socket.waitForReadyRead(2000);
            answer = socket.readAll();
        });
        return answer;
    };
    // The header announces one byte more than the limit but only 100 bytes follow, so the refusal
    // has to come from the announced length, without waiting for the rest.
    QByteArray huge(4, '\0');
    qToBigEndian(quint32(SingleInstance::maximumMessageSize + 1), huge.data());
    EXPECT_EQ(send(huge + QByteArray(100, 'x')), QByteArray("L"));
    QByteArray malformed(4, '\0');
    // The length is right, as "[]" has two bytes; it is the content that is refused, and with a
    // letter different from the one for size.
    qToBigEndian(quint32(2), malformed.data());
    EXPECT_EQ(send(malformed + "[]"), QByteArray("r"));
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(send(SingleInstance::encode({{QStringLiteral("x")}, QStringLiteral("/")})), QByteArray("k"));
    EXPECT_EQ(messages, 1);
}

TEST(SingleInstance, ALaunchSendsUpToTheLimitTheRunningInstanceTakesAndNothingAbove) {
    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QStringList got;
    QObject::connect(&running, &SingleInstance::received,
                     [&](const QStringList& arguments) { got = arguments; });

    // The text that makes the message's body exactly as large as the limit.
    const auto bodySize = [](const QString& text) {
        return SingleInstance::encode({{QStringLiteral("--add-up"), text}, QStringLiteral("/")}).size() - 4;
    };
    // Each 7 adds exactly one byte, so the padding is the limit less the body with an empty text.
    // With a limit of 100 and a body of 40 bytes, for example, it would be 60 sevens.
    const QString fits(SingleInstance::maximumMessageSize - bodySize(QString()), u'7');
    ASSERT_EQ(bodySize(fits), SingleInstance::maximumMessageSize);

    struct Case {
        QString text;
        SingleInstance::Claim expected;
    };
    const Case cases[] = {
        {fits, SingleInstance::Claim::forwarded},
        {fits + u'7', SingleInstance::Claim::tooLarge},
        // A quote takes two bytes in the message: what counts is the message, not the text.
        {QString(fits).replace(0, 1, u'"'), SingleInstance::Claim::tooLarge},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or the text of the one forwarded first would count as received in
        // the cases that must deliver nothing.
        got.clear();
        SingleInstance::Claim claim = SingleInstance::Claim::listening;
        whileServing([&] {
            SingleInstance later(name);
            claim = later.claim({QStringLiteral("--add-up"), c.text}, QStringLiteral("/"));
        });
        EXPECT_EQ(claim, c.expected) << c.text.size();
        EXPECT_EQ(got.isEmpty(), c.expected != SingleInstance::Claim::forwarded);
        if (!got.isEmpty()) {
            EXPECT_EQ(got.last(), c.text);
        }
        // A launch that was too large must not cost the running instance its channel.
        EXPECT_TRUE(running.isListening());
    }
}

TEST(SingleInstance, PeersThatSendNothingOrHalfAMessageHoldUpNothingAndAreClosedInTime) {
    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QStringList got;
    // Appends instead of replacing, so that anything acted on from a silent peer would still show
    // at the end.
    QObject::connect(&running, &SingleInstance::received,
                     [&](const QStringList& arguments) { got << arguments; });

    QByteArray halfMessage =
        SingleInstance::encode({{QStringLiteral("--add-up"), QStringLiteral("1 + 2")}, QStringLiteral("/")});
    // The header still announces the full length, so the receiver is left waiting for five bytes
    // that do not come.
    halfMessage.chop(5);
    QByteArray announcesMost(4, '\0');
    qToBigEndian(quint32(SingleInstance::maximumMessageSize), announcesMost.data());
    // In order: no byte at all, half of the length header, a body five bytes short, and the
    // largest length allowed with one byte of it sent. All four are connected before the real
    // launch.
    const int peers[] = {knock(name, {}), knock(name, QByteArray(2, '\0')), knock(name, halfMessage),
                         knock(name, announcesMost + "{")};

    // Meanwhile a launch is handed over as ever.
    SingleInstance::Claim claim = SingleInstance::Claim::listening;
    whileServing([&] {
        SingleInstance later(name);
        claim = later.claim({QStringLiteral("--show-calculator")}, QStringLiteral("/"));
    });
    EXPECT_EQ(claim, SingleInstance::Claim::forwarded);
    EXPECT_EQ(got, QStringList{QStringLiteral("--show-calculator")});

    // Each of them is closed once its time is up, unanswered, and nothing of it is acted on.
    for (const int peer : peers) {
        QElapsedTimer waited;
        waited.start();
        pollfd entry{peer, POLLIN, 0};
        // A poll with no wait only looks, and the time goes to processEvents, where the instance
        // does its closing. Poll also reports a closed connection as readable, which ends the
        // loop.
        while (::poll(&entry, 1, 0) == 0 && waited.elapsed() < 30'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        char answer = 0;
        // 0 means the other end closed without sending; 1 would be an answer byte, and -1 an error
        // or a connection still open.
        EXPECT_EQ(::recv(peer, &answer, 1, MSG_DONTWAIT), 0) << "closed without an answer";
        ::close(peer);
    }
    EXPECT_EQ(got, QStringList{QStringLiteral("--show-calculator")});
    EXPECT_TRUE(running.isListening());
}

TEST(SingleInstance, LaunchesAtTheSameMomentEndWithOneRunningInstanceAndTheOthersHandedToIt) {
    const QString name = uniqueName();
    std::vector<std::unique_ptr<Child>> launches;
    for (int i = 0; i < 4; ++i) {
        launches.push_back(std::make_unique<Child>(QStringLiteral("race"), name));
    }
    // All of them wait at the start line, so that they claim the channel within the same moment.
    for (const auto& launch : launches) {
        // Waiting for every child before releasing the first takes their differing start-up times
        // out of the race.
        ASSERT_EQ(launch->said(), QStringLiteral("ready"));
    }
    for (const auto& launch : launches) {
        launch->go();
    }
    Child* running = nullptr;
    int forwarded = 0;
    // The order of asking does not matter, as what each child says stays in its own pipe until it
    // is read.
    for (const auto& launch : launches) {
        const QString said = launch->said();
        if (said == QStringLiteral("listening")) {
            EXPECT_EQ(running, nullptr) << "a second instance listens";
            running = launch.get();
        } else {
            EXPECT_EQ(said, QStringLiteral("forwarded"));
            ++forwarded;
        }
    }
    // Stops the case here when nobody listens, because the loop below uses the pointer.
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(forwarded, 3);
    // Each launch handed over makes the listening child say "received" once: four launches, one
    // listening, three lines.
    for (int i = 0; i < forwarded; ++i) {
        EXPECT_EQ(running->said(), QStringLiteral("received"));
    }
}

TEST(SingleInstance, WhatAKilledLaunchOrInstanceHeldIsTheNextOnes) {
    const QString name = uniqueName();
    {
        // Killed while it decides: the lock goes with the process, at once.
        Child launch(QStringLiteral("hold"), name);
        ASSERT_EQ(launch.said(), QStringLiteral("held"));
        // Tried from this process with no waiting while the child holds the lock. The temporary is
        // gone at the end of the statement, so it keeps nothing from the steps after it.
        EXPECT_FALSE(SingleInstance::ClaimLock(name, 0).held());
        launch.kill();
        EXPECT_TRUE(SingleInstance::ClaimLock(name, 0).held());
    }
    // Killed while it listens: its socket file stays, answered by nobody, and the next launch takes it.
    Child instance(QStringLiteral("claim"), name);
    ASSERT_EQ(instance.said(), QStringLiteral("listening"));
    instance.kill();
    // Makes sure that the kill left the file behind; otherwise the claim below would only show an
    // ordinary start.
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::socketPath(name)));
    SingleInstance next(name);
    EXPECT_EQ(next.claim({}, QStringLiteral("/")), SingleInstance::Claim::listening);
    ASSERT_TRUE(next.isListening());
    SingleInstance::Claim claim = SingleInstance::Claim::listening;
    // A real hand-over shows that the channel taken over can be reached, which isListening() alone
    // does not.
    whileServing([&] {
        SingleInstance later(name);
        claim = later.claim({QStringLiteral("--show-calculator")}, QStringLiteral("/"));
    });
    EXPECT_EQ(claim, SingleInstance::Claim::forwarded);
}

// Not a case of its own: a launch that the cases above start in another process, as
// MIRVO_CHANNEL_CHILD says ("hold": takes the lock and keeps it; "claim": claims the channel and serves
// it; "race": the same once told to go), until they end or kill it.
TEST(ChannelChild, Run) {
    const QByteArray role = qgetenv("MIRVO_CHANNEL_CHILD");
    // In an ordinary run of the whole program no role is set, and this case steps aside.
    if (role.isEmpty()) {
        GTEST_SKIP() << "runs in a child process of the channel's cases";
    }
    // Comes before the first use of the channel, whose path has to match the parent's.
    qputenv("XDG_RUNTIME_DIR", qgetenv("MIRVO_CHANNEL_RUNTIME"));
    const QString name = qEnvironmentVariable("MIRVO_CHANNEL_NAME");
    const auto say = [](const char* what) {
        std::printf("channel: %s\n", what);
        // Standard output to a pipe is buffered in blocks; unflushed, the line would stay in this
        // process and said() would run into its time limit.
        std::fflush(stdout);
    };
    if (role == "hold") {
        // A named object, so the lock lasts through the sleep. The minute's limit ends a child
        // that nobody kills.
        const SingleInstance::ClaimLock lock(name, 0);
        say(lock.held() ? "held" : "not held");
        QThread::sleep(60);
        return;
    }
    if (role == "race") {
        say("ready");
        std::getchar();
    }
    SingleInstance channel(name);
    QObject::connect(&channel, &SingleInstance::received, [&] { say("received"); });
    // Patient: a loaded machine may be slow to start the instance's event loop.
    switch (channel.claim({QStringLiteral("--show-calculator")}, QStringLiteral("/"), 30'000)) {
    case SingleInstance::Claim::listening:
        // Said before the serving loop below starts, so the parent reads this first and the
        // "received" lines after it.
        say(channel.isListening() ? "listening" : "not listening");
        break;
    case SingleInstance::Claim::forwarded:
        say("forwarded");
        return;
    default:
        // No case expects this word, so any other outcome fails in the parent.
        say("other");
        return;
    }
    QElapsedTimer served;
    served.start();
    // The parent normally kills the child long before; the limit is for one left alone.
    while (served.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

} // namespace
