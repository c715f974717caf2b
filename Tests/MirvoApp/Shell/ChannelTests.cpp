// The single-instance channel: its name per database, its messages, and handing a command line over.

#include "ShellTestSupport.h"

#include "MirvoApp/Shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

QString uniqueName() {
    return QStringLiteral("mirvo-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

/// Runs `work` on another thread while this thread serves its events, and waits for it.
template <typename Work> void whileServing(Work work) {
    std::atomic<bool> done{false};
    std::thread other([&] {
        work();
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 30'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    other.join();
    QCoreApplication::processEvents();
}

TEST(SingleInstance, OneDatabaseFileHasOneChannelHoweverItIsSpelt) {
    const QString folder = ShellTest::scratch() + QStringLiteral("/names");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/real")));
    QFile(folder + QStringLiteral("/real/db.sqlite")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/real"), folder + QStringLiteral("/linked")));

    const QString name = SingleInstance::channelName(folder + QStringLiteral("/real/db.sqlite"));
    EXPECT_TRUE(name.startsWith(QStringLiteral("mirvo-oskel-")));
    EXPECT_EQ(SingleInstance::channelName(folder + QStringLiteral("/real/./../real/db.sqlite")), name);
    EXPECT_EQ(SingleInstance::channelName(folder + QStringLiteral("/linked/db.sqlite")), name);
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
    const SingleInstance::Message message{{QStringLiteral("--add-up"), QStringLiteral("12 + \"30\"\n€")},
                                          QStringLiteral("/home/user")};
    const QByteArray bytes = SingleInstance::encode(message);
    const auto body = bytes.mid(4);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData()), quint32(body.size()));
    const auto back = SingleInstance::decode(body);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->arguments, message.arguments);
    EXPECT_EQ(back->workingDirectory, message.workingDirectory);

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
    QObject::connect(&running, &SingleInstance::received,
                     [&](const QStringList& arguments, const QString& folder) {
                         got = arguments;
                         gotFolder = folder;
                         ++messages;
                     });

    SingleInstance::Claim claim = SingleInstance::Claim::listening;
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
    const QFileInfo folder(QFileInfo(SingleInstance::socketPath(uniqueName())).absolutePath());
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}

TEST(SingleInstance, AChannelLeftBehindByACrashedInstanceIsTakenOver) {
    const QString name = uniqueName();
    const QByteArray path = QFile::encodeName(SingleInstance::socketPath(name));
    // A socket file nobody listens on, as a killed process leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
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
    QByteArray huge(4, '\0');
    qToBigEndian(quint32(SingleInstance::maximumMessageSize + 1), huge.data());
    EXPECT_EQ(send(huge + QByteArray(100, 'x')), QByteArray("L"));
    QByteArray malformed(4, '\0');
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
        EXPECT_TRUE(running.isListening());
    }
}

} // namespace
