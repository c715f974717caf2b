#include "InputsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "Support/AppEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <memory>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

} // namespace

namespace InputsTest {

bool arabicRun() {
    return AppTest::arabicRun();
}

Calendar calendar() {
    return CalendarKit::calendar(*TimeZone::named("Asia/Dubai"));
}

Instant day(int year, int month, int dayOfMonth) {
    return *CalendarKit::makeDate(dayOfMonth, month, year, 0, 0, 0, calendar());
}

std::string key(Instant instant) {
    return CalendarKit::dayKey(instant, calendar());
}

void click(QWidget* widget, QPoint pos) {
    if (pos == QPoint(-1, -1)) {
        pos = widget->rect().center();
    }
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace InputsTest
