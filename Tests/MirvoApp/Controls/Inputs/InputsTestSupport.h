#pragma once

// One QApplication on the offscreen platform for every test of this folder, with a temporary config
// folder. The process is English unless MIRVO_TEST_ARABIC=1, which the Arabic run sets for a child
// process of this same executable (the interface language is fixed per process).

#include "MirvoCore/Dates/CalendarKit.h"
#include "Support/AppEnvironment.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace InputsTest {

using AppTest::arabicRun;
using AppTest::click;

/// The application calendar in a zone without clock changes.
Calendar calendar();
/// The start of a day in that calendar.
Instant day(int year, int month, int dayOfMonth);
std::string key(Instant instant);
/// A named child, failing the test when it is missing.
template <typename T> T* child(QWidget* parent, const QString& name);

} // namespace InputsTest

#include <QWidget>
#include <gtest/gtest.h>

template <typename T> T* InputsTest::child(QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}
