/*
 * Gives the inputs tests a running Qt application, dates in one fixed zone and synthetic mouse
 * clicks. A global test environment builds the application before the first test and destroys it
 * after the last. An environment variable picks Arabic or English for the whole process, so each
 * language takes its own run. The date helpers share one calendar, so days and keys agree whatever
 * the machine's zone.
 */
#include "InputsTestSupport.h"

#include "MirvoApp/Shell/Loc.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <memory>

namespace {

class ApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        // These are set before the application is constructed, so that nothing read at start-up
        // comes from the user's own folders or language.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_DATA_HOME", config_.path().toUtf8());
        qputenv("LANGUAGE", InputsTest::arabicRun() ? "ar" : "en");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // As the application's start-up does: the language decides the core's names and direction.
        CalendarKit::arabicNames = Loc::arabic();
        Loc::installTranslator(*app_);
        QApplication::setLayoutDirection(Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    }
    void TearDown() override { app_.reset(); }

private:
    QTemporaryDir config_;
    // QApplication keeps references to these arguments, so they are members that outlive it.
    int argc_ = 1;
    char name_[16] = "mirvo-inputs";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registration happens during static initialisation; the test framework then owns the environment
// and deletes it.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

namespace InputsTest {

bool arabicRun() {
    return qEnvironmentVariable("MIRVO_TEST_ARABIC") == QLatin1String("1");
}

Calendar calendar() {
    return CalendarKit::calendar(*TimeZone::named("Asia/Dubai"));
}

Instant day(int year, int month, int dayOfMonth) {
    // The core takes the day first, so the arguments are reordered here.
    return *CalendarKit::makeDate(dayOfMonth, month, year, 0, 0, 0, calendar());
}

std::string key(Instant instant) {
    return CalendarKit::dayKey(instant, calendar());
}

void click(QWidget* widget, QPoint pos) {
    // The point (-1, -1) stands for the centre: in a 100 by 40 widget it becomes (49, 19).
    if (pos == QPoint(-1, -1)) {
        pos = widget->rect().center();
    }
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The buttons argument is the state after the event, hence no button on release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace InputsTest
