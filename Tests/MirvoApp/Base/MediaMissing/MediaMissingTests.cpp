#include "Support/AppEnvironment.h"

#include "MirvoApp/Base/MediaLoader.h"
#include "MirvoApp/Base/MediaServices.h"
#include "MirvoApp/Controls/Bell.h"
#include "MirvoApp/NoteEditor/AudioNote.h"
#include "MirvoApp/Views/Translate/Speaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

// Where the library cannot be opened, each use fails the way it fails on a computer without the
// device: the bell beeps, the recorder finds no microphone, speech finds no voice; nothing crashes.
TEST(MediaMissing, EachUseFailsAsWithoutTheDevice) {
    ASSERT_EQ(dlsym(RTLD_DEFAULT, mirvoMediaServicesName), nullptr) << "the library is linked in";
    QString error;
    EXPECT_EQ(MediaLoader::services(&error), nullptr);
    EXPECT_TRUE(error.startsWith(QDir(QCoreApplication::applicationDirPath()).filePath("libmirvo-media.so") +
                                 QStringLiteral(": not found")))
        << error.toStdString();

    // A preload that finds nothing leaves the next use to try again.
    MediaLoader::preload();
    QThreadPool::globalInstance()->waitForDone();

    QWidget window;
    Bell::prepare();
    Bell::ring(&window);
    Bell::ring(nullptr);

    EXPECT_FALSE(makeMultimediaCapture()->hasInput());
    AudioNote note{defaultScheduler()};
    std::optional<bool> began;
    note.start([&began](bool b) { began = b; });
    AppTest::settle();
    EXPECT_EQ(began, false);
    EXPECT_FALSE(note.isRecording());
    EXPECT_FALSE(note.stop().has_value());

    Speaker speaker;
    EXPECT_TRUE(speaker.installed().isEmpty());
    EXPECT_EQ(speaker.say(QStringLiteral("Hello"), QStringLiteral("en")),
              QStringLiteral("This computer has no English voice installed"));
    // Even where a voice is listed, nothing can read: the same message.
    speaker.installed = [] { return QStringList{QStringLiteral("en-US")}; };
    EXPECT_EQ(speaker.say(QStringLiteral("Hello"), QStringLiteral("en")),
              QStringLiteral("This computer has no English voice installed"));
    EXPECT_FALSE(speaker.say(QStringLiteral("  "), QStringLiteral("en")).has_value());
}

} // namespace
