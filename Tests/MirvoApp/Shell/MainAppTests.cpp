// The application object: the model made once and only when needed, and command lines from later
// launches.

#include "ShellTestSupport.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/MirvoMainApp.h"
#include "MirvoApp/Shell/SingleInstance.h"
#include "MirvoCore/Store/Store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Checks the application object from both ends. The first call to window() also brings the model
// into being, and later calls to window() and model() return the same two objects. In the other
// direction, a command line claimed on the app's channel by a second SingleInstance comes out as
// the commandLine signal. That path needs listen() before the app is built on the channel, and
// start() before the window is hidden.
TEST(MirvoMainApp, TheModelIsMadeOnceWhenTheWindowFirstNeedsIt) {
    MirvoMainApp app;
    EXPECT_FALSE(app.hasModel());
    MainWindow& window = app.window();
    ASSERT_TRUE(app.hasModel());
    AppModel* first = &app.model();
    EXPECT_EQ(&window.model(), first);
    EXPECT_EQ(&app.window(), &window);
    EXPECT_EQ(&app.model(), first);
    // Without "-MirvoDatabase" the model runs on the default file.
    EXPECT_EQ(QFile::decodeName(QByteArray::fromStdString(app.model().store().url().native())),
              MirvoMainApp::databasePath());
}

TEST(MirvoMainApp, ALaterLaunchBringsTheWindowForwardAndPassesItsCommandLineOn) {
    // Twelve random hex digits keep test runs at the same time off each other's channel.
    SingleInstance channel(QStringLiteral("mirvo-test-") +
                           QUuid::createUuid().toString(QUuid::Id128).left(12));
    ASSERT_TRUE(channel.listen());
    MirvoMainApp app(&channel);
    app.start();
    app.window().hide();
    QStringList got;
    QString folder;
    QObject::connect(&app, &MirvoMainApp::commandLine, [&](const QStringList& arguments, const QString& cwd) {
        got = arguments;
        folder = cwd;
    });

    std::atomic<bool> done{false};
    // The claim gets its own thread because this one must keep turning the event loop that
    // delivers the signal.
    std::thread later([&] {
        SingleInstance other(channel.name());
        other.claim({QStringLiteral("--show-calculator")}, QStringLiteral("/srv"));
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while ((!done || got.isEmpty()) && waited.elapsed() < 30'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A std::thread destroyed while still joinable ends the program.
    later.join();
    EXPECT_EQ(got, QStringList{QStringLiteral("--show-calculator")});
    EXPECT_EQ(folder, QStringLiteral("/srv"));
    EXPECT_TRUE(app.window().isVisible());
}

} // namespace
