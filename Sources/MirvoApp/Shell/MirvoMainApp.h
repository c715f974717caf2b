#pragma once

// The application: the one application model, made the first time something needs it and kept until
// the process ends, the services every page may use for the whole run (the calculator page's host,
// the rate and translation services), the main window with its menus, and the command lines that later
// launches hand over through the single-instance channel. main() makes one after the single-instance
// check. Nothing here is a process-wide singleton: tests make their own.

#include "MirvoApp/Base/PageContext.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class AppModel;
class ClockState;
class MainWindow;
class CalculatorHost;
class RunServices;
class SingleInstance;
class StoreWatch;
struct Note;

class MirvoMainApp final : public QObject {
    Q_OBJECT

public:
    /// `channel` (may be null) is the single-instance channel this instance listens on.
    explicit MirvoMainApp(SingleInstance* channel = nullptr, QObject* parent = nullptr);
    ~MirvoMainApp() override;

    /// The database file this launch runs on: the "-MirvoDatabase" file, else the default one. The
    /// single-instance channel is named after it.
    static QString databasePath();

    /// The application model, opened on the launch's database the first time it is asked for.
    AppModel& model();
    bool hasModel() const { return model_ != nullptr; }

    /// The one host of the calculator page for the whole run.
    CalculatorHost& calculator() { return *calculator_; }
    /// The services of the run, made with the model.
    RunServices& services();
    /// The stopwatch and timer of the run; it rings on whichever page is shown.
    ClockState& clock();
    /// What every page is made from (makes the model when needed).
    PageContext pageContext();

    /// The main window, built (with the model) the first time it is asked for.
    MainWindow& window();
    /// Builds the window if needed, gives it back a frame saved before a language relaunch and
    /// shows it.
    void start();

    /// A command line from this launch or handed over by a later one (without the program's name).
    void handleCommandLine(const QStringList& arguments, const QString& workingDirectory);

    /// A signal to end (SIGTERM, SIGHUP) arrived: the program ends as File > Quit ends it. A second one
    /// while the program asks about notes it could not save ends it without waiting for the answer.
    void quitBySignal();
    /// The question asked when notes could not be saved at the end, while it is open.
    QMessageBox* unsavedQuestion() const { return unsavedQuestion_; }
    /// The file dialog of "Save Notes As…" while it is open.
    QFileDialog* saveNotesDialog() const { return saveDialog_; }

signals:
    /// Every command line, for the calculator host ("--show-calculator", "--add-up TEXT").
    void commandLine(const QStringList& arguments, const QString& workingDirectory);

private:
    /// Before the program ends: the notes page writes what it holds; notes the store still refuses are
    /// written to a recovery file beside the database when possible, and the user is asked whether to
    /// stay open until they can be saved. Nothing when the program stays open, else the exit status.
    std::optional<int> quitCheck();
    /// Asks for a file and writes there the text of the notes that cannot be kept; 0 once written.
    std::optional<int> saveNotesAs(const QString& databaseName, const std::vector<Note>& onlyHere);

    SingleInstance* channel_;
    QPointer<QMessageBox> unsavedQuestion_;
    QPointer<QFileDialog> saveDialog_;
    bool insisted_ = false;
    std::unique_ptr<AppModel> model_;
    // Made with the model, and gone before it.
    std::unique_ptr<StoreWatch> storeWatch_;
    std::unique_ptr<RunServices> services_;
    std::unique_ptr<ClockState> clock_;
    // Ends before the application object does, as a web view must.
    std::unique_ptr<CalculatorHost> calculator_;
    // Owned here, not by Qt: the window may be closed and deleted while the model lives on.
    std::unique_ptr<MainWindow> window_;
};
