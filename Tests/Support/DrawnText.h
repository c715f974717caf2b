#pragma once

// What widgets draw as text, seen where it is drawn: through a paint device that keeps every text item
// a widget's paint code hands its painter, whoever built the text (a label, a painted tile, a style).
//
// The Arabic run of a suite watches every widget's painting while a test runs and keeps the Latin
// words drawn (AppTest::useEnvironment installs the watch); a page test then fails on those that are
// not among the few that stay Latin in the Arabic window: unit symbols, codes and abbreviations in
// capitals, names, and what the program shows in English on purpose. Text that a test itself writes
// as the user's (a note, an event, a holiday) is the user's, and the test allows it (allowUserText).

#include <QRegion>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace AppTest {

/// The texts `widget` draws itself (without its children), within `region` of it (all of it when
/// empty), as its paint code draws them now.
QStringList drawnTexts(QWidget* widget, const QRegion& region = {});

/// The Latin words of `texts` (two letters or more) that may not stay Latin in the Arabic window, each
/// with the text it was drawn in.
QStringList unexpectedLatin(const QStringList& texts);

/// Starts watching what every widget draws (the Arabic run does, at start).
void watchDrawnText();
/// Whether the paint a widget is getting is the watch's drawing it again to read its text (a test that
/// counts a widget's paints leaves those out).
bool watchIsDrawing();
/// The unexpected Latin words drawn since the last call (after drawing what is still waiting to be
/// looked at), and forgets them; empty while nothing watches.
QStringList takeDrawnLatin();

/// For the rest of the running test, the Latin words of `texts` count as the user's own: written by the
/// test as a user would (stored, set in a field, answered by a stand-in server), not by the program.
/// What the test types with keys where the focus is counts as the user's without being named here.
void allowUserText(const QStringList& texts);
/// For the rest of the running test, the Latin words of the texts `source` gives count as the user's
/// too (read again at each look that finds a word it cannot place otherwise): where a page shows what
/// the user keeps (the notes in the store).
void allowUserTextFrom(std::function<QStringList()> source);
/// For the rest of the running test, `widget` and its children show English on purpose (the English
/// words of an amount).
void allowEnglishIn(const QWidget* widget);

} // namespace AppTest
