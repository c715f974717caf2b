// The program itself: the database it opens, one instance per database, and the Arabic run of this
// whole suite.

#include "ShellTestSupport.h"

#include "MirvoApp/Shell/Loc.h"
#include "MirvoApp/Shell/SingleInstance.h"
#include "MirvoCore/Store/Store.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

QProcessEnvironment programEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    return environment; // the XDG folders are this test process's private ones
}

/// Waits until an instance answers on the channel of `database`.
bool waitForChannel(const QString& database, QProcess& process) {
    const QString path = SingleInstance::socketPath(SingleInstance::channelName(database));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30'000 && process.state() == QProcess::Running) {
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

// The interface language is fixed for a process, so the whole suite runs a second time in a child
// process of this executable with the Arabic interface.
TEST(ArabicRun, TheWholeSuitePassesWithTheArabicInterface) {
    if (ShellTest::arabicRun()) {
        GTEST_SKIP() << "this is the Arabic run";
    }
    ASSERT_FALSE(Loc::arabic());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRVO_TEST_ARABIC"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ar"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=-ArabicRun.TheWholeSuite*:Program.*"),
                 QStringLiteral("--gtest_brief=1")});
    ASSERT_TRUE(child.waitForFinished(300'000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}

TEST(ArabicRun, TheArabicRunIsArabicAndRightToLeft) {
    if (!ShellTest::arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    EXPECT_TRUE(Loc::arabic());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Loc::t("Calculator"), QStringLiteral("الآلة الحاسبة"));
    EXPECT_EQ(QCoreApplication::translate("Menus", "Go"), QStringLiteral("انتقال"));
}

} // namespace
