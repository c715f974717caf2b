#pragma once

// The one place the interface is set up before any window exists, shared by the program and its tests.

class QApplication;

/// What the program sets up once the application object exists and before any window or page is made:
/// the control style, painting on the GUI thread alone (PaintThreads), the core's language switch for names,
/// Western digits and Qt's own Arabic texts (Loc::installTranslator) and the layout direction. The program's
/// start-up and the test environment call it alike, so a page under test looks and reads as it does in the
/// program.
namespace InterfaceStart {

/// The interface language is fixed for the run (Loc::arabic()), so this is called once.
void apply(QApplication& app);

} // namespace InterfaceStart
