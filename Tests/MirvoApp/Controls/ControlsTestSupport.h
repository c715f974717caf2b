#pragma once

// Every test of this folder runs with one QApplication on the offscreen platform, a temporary config
// folder and the program's control style. The process is English unless MIRVO_TEST_ARABIC=1, which the Arabic
// test run sets for a child process of this same executable (the language is fixed per process).

#include "Support/AppEnvironment.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

namespace ControlsTest {

using AppTest::arabicRun;
using AppTest::click;
using AppTest::settle;

/// Light or dark appearance for the whole application, through its palette.
void useAppearance(bool dark);
/// The widget drawn on a transparent image at its current size (no window background).
QImage render(QWidget* widget);
/// The colour of a pixel, for comparisons with a tolerance.
bool near(const QColor& a, const QColor& b, int tolerance = 3);
/// The clipboard's plain text and its formats.
QString clipboardText();
QStringList clipboardFormats();

} // namespace ControlsTest
