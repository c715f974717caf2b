/*
 * Sets up the one QApplication the page tests share and gives them helpers to drive widgets in it.
 * A global environment fixes the language, style, layout direction and calendar names before the
 * tests run, and one test repeats the suite in an Arabic child process. The click and picture
 * helpers end their steps with settle(), so callers see widgets whose queued work has run.
 */
#include "ViewsTestSupport.h"

#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Shell/Loc.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "Support/ArabicChildRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QStyleFactory>

namespace {

class ApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        // These are set before the QApplication exists and before Loc is first asked here, because
        // the language is fixed per process.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_DATA_HOME", config_.path().toUtf8());
        qputenv("LANGUAGE", ViewsTest::arabicRun() ? "ar" : "en");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
        CalendarKit::arabicNames = Loc::arabic();
    }
    void TearDown() override { app_.reset(); }

private:
    QTemporaryDir config_;
    // QApplication keeps references to argc and argv, so both are members that outlive app_.
    int argc_ = 1;
    char name_[16] = "mirvo-views";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// googletest takes ownership of the environment and deletes it; the variable exists only so that
// registration runs during static initialisation.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The whole suite again in a child process with the Arabic interface.
TEST(ArabicRun, TheWholeSuitePassesWithTheArabicInterface) {
    if (ViewsTest::arabicRun()) {
        GTEST_SKIP() << "this is the Arabic run";
    }
    const MirvoTest::ChildRun run = MirvoTest::runInArabic(QStringLiteral("-ArabicRun.*"), 120'000);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

} // namespace

namespace ViewsTest {

bool arabicRun() {
    return qEnvironmentVariable("MIRVO_TEST_ARABIC") == QLatin1String("1");
}

void settle() {
    // Handling one event can post another, hence several rounds. Deferred deletes are requested by
    // type because processEvents() alone leaves them waiting when no event loop is running.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void click(QWidget* widget) {
    const QPointF local(widget->rect().center());
    const QPointF global(widget->mapToGlobal(widget->rect().center()));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    settle();
}

QImage shoot(QWidget* widget, int width, const QString& name) {
    widget->resize(width, 800);
    widget->show();
    settle();
    int height = 800;
    if (auto* chrome = widget->findChild<PageChrome*>()) {
        // The first pass at 800 gives the page its real width to measure with. heightForWidth() is
        // -1 for a page without such a layout, and then the size hint wins; 1000 against a hint of
        // 900 gives 1024.
        height = std::max(chrome->page()->heightForWidth(chrome->page()->width()),
                          chrome->page()->sizeHint().height()) +
                 24;
    }
    widget->resize(width, height);
    settle();
    const QImage image = widget->grab().toImage();
    const QString shots = qEnvironmentVariable("MIRVO_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        image.save(QDir(shots).filePath(
            QStringLiteral("%1-%2.png")
                .arg(name, Loc::arabic() ? QStringLiteral("ar") : QStringLiteral("en"))));
    }
    return image;
}

PageTest::PageTest()
    : path(QFile::encodeName(folder.filePath(QStringLiteral("mirvo.sqlite"))).toStdString()),
      store(std::make_shared<Store>(path)) {
    model = std::make_unique<AppModel>(store, clock);
}

void PageTest::TearDown() {
    // Runs queued work while the model and store still exist, since members are destroyed only
    // after TearDown.
    settle();
}

} // namespace ViewsTest
