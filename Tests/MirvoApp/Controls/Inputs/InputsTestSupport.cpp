/*
 * Sets up the test environment during static initialization, and makes day starts and day keys
 * through one Dubai calendar, so that both agree on midnight.
 */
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

Calendar calendar() {
    return CalendarKit::calendar(*TimeZone::named("Asia/Dubai"));
}

// The result is dereferenced unchecked, so the numbers must form a real date.
Instant day(int year, int month, int dayOfMonth) {
    return *CalendarKit::makeDate(dayOfMonth, month, year, 0, 0, 0, calendar());
}

std::string key(Instant instant) {
    return CalendarKit::dayKey(instant, calendar());
}

} // namespace InputsTest
