// The program itself: a second launch with `--add-up TEXT` hands the text to the calculator page of
// the instance that already runs on the same database.

#include "HostTestSupport.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HostTest;

namespace {

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* sub : {"config", "data", "runtime"}) {
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(sub)));
        }
        QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        // On the suite's own X server (the X11 run) the program draws there, as on a desktop.
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("MIRVO_TEST_X11") == u"1"
                                                                   ? QStringLiteral("xcb")
                                                                   : QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment_.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        environment_.insert(QStringLiteral("MIRVO_TRACE"), trace_);
    }

    void startOn(Module module) {
        AppModel(std::make_shared<Store>(database_.toStdString())).setSelection(module);
        running_.setProcessEnvironment(environment_);
        running_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        running_.start(QStringLiteral(MIRVO_APP_BINARY), {QStringLiteral("-MirvoDatabase"), database_});
        ASSERT_TRUE(running_.waitForStarted(30'000));
    }
    void TearDown() override {
        if (running_.state() != QProcess::NotRunning) {
            running_.kill();
            running_.waitForFinished(10'000);
        }
    }

    QStringList traced() const {
        QFile file(trace_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList messages;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            messages.append(line.mid(line.indexOf(u' ') + 1));
        }
        return messages;
    }

    QTemporaryDir dir_;
    QString database_ = dir_.filePath(QStringLiteral("mirvo.sqlite"));
    QString trace_ = dir_.filePath(QStringLiteral("trace.log"));
    QProcessEnvironment environment_;
    QProcess running_;
};

// Also run on X11 (see HotKeyX11Tests.cpp): there the web view is drawn through OpenGL, and making it
// from inside the window's first paint crashed the program.
TEST_F(ProgramTest, StartingOnTheCalculatorShowsThePageOnceTheWindowIsUp) {
    startOn(Module::calculator);
    ASSERT_TRUE(waitUntil([&] { return traced().contains(QStringLiteral("page loaded")); }, 60'000))
        << traced().join(u'\n').toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return !traced().filter(QStringLiteral("calculator zoom ")).isEmpty(); }, 30'000));
    const QStringList lines = traced();
    // The web engine starts only after the window is up.
    EXPECT_LT(lines.indexOf(QStringLiteral("window up")), lines.indexOf(QStringLiteral("web view made")));
    EXPECT_LT(lines.indexOf(QStringLiteral("calculator view")),
              lines.indexOf(QStringLiteral("web view made")));
    EXPECT_EQ(running_.state(), QProcess::Running);
}

TEST_F(ProgramTest, AddUpFromASecondLaunchSelectsTheCalculatorAndHandsItTheText) {
    // The running instance opens on another page.
    startOn(Module::percent);
    ASSERT_TRUE(waitUntil([&] { return traced().contains(QStringLiteral("page: ready")); }, 60'000))
        << traced().join(u'\n').toStdString();
    const QStringList start = traced();
    EXPECT_EQ(start.first(), QStringLiteral("window up"));
    EXPECT_TRUE(start.contains(QStringLiteral("web view made")));
    EXPECT_FALSE(start.contains(QStringLiteral("calculator view")));
    ASSERT_TRUE(waitUntil([&] { return !traced().filter(QStringLiteral("launched, windows: ")).isEmpty(); }));

    QProcess second;
    second.setProcessEnvironment(environment_);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QStringLiteral(MIRVO_APP_BINARY), {QStringLiteral("-MirvoDatabase"), database_,
                                                    QStringLiteral("--add-up"), QStringLiteral("12 + 30")});
    ASSERT_TRUE(second.waitForFinished(60'000));
    EXPECT_EQ(second.exitCode(), 0);

    // The calculator's page is made, and the page keeps the text it was handed as its sheet.
    ASSERT_TRUE(waitUntil([&] { return traced().contains(QStringLiteral("calculator view")); }, 30'000))
        << traced().join(u'\n').toStdString();
    const QString settings = dir_.filePath(QStringLiteral("config/Mirvo Oskel/mirvo-oskel.ini"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return QSettings(settings, QSettings::IniFormat).value(QStringLiteral("pendra.sheet")) ==
                   QStringLiteral("12 + 30");
        },
        30'000))
        << traced().join(u'\n').toStdString();
    EXPECT_EQ(Store(database_.toStdString()).setting("module").value_or(""), "calculator");
}

} // namespace
