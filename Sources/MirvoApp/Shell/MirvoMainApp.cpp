/*
 * Owns the long-lived parts of a running program and decides whether it may end. The model,
 * services, clock and window are each built on first request, and asking for the window pulls in
 * the others through the page context. Command lines from later launches arrive over the
 * single-instance channel, bring the window forward and go out again as the commandLine signal.
 * Requests to end go through the window to quitCheck, which tries to save pending notes and asks
 * the user when some would be lost. Its result is an exit status, or none to keep the program
 * open.
 */
#include "MirvoApp/Shell/MirvoMainApp.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Base/StoreWatch.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/Bell.h"
#include "MirvoApp/Controls/StartFolders.h"
#include "MirvoApp/Host/Automation.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Shell/LanguageSwitch.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/SingleInstance.h"
#include "MirvoApp/Shell/WindowPlacer.h"
#include "MirvoCore/Store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include <cstdio>

#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>

namespace {

// How long an ending program waits for the calculator page to hand over its sheet; it answers in
// milliseconds unless it is stuck.
constexpr std::chrono::milliseconds keepLimit{1500};

} // namespace

MirvoMainApp::MirvoMainApp(SingleInstance* channel, QObject* parent)
    : QObject(parent), channel_(channel), calculator_(std::make_unique<CalculatorHost>()) {
    // The channel may be null; the program then runs without hearing from later launches, and the
    // hooks below leave it alone.
    if (channel_) {
        connect(channel_, &SingleInstance::received, this,
                [this](const QStringList& arguments, const QString& workingDirectory) {
                    // A later launch means the user wants the window.
                    if (window_) {
                        window_->present();
                    }
                    handleCommandLine(arguments, workingDirectory);
                });
    }
    LanguageSwitch::Hooks hooks = LanguageSwitch::defaultHooks();
    hooks.release = [this] {
        // The new instance reads the sheet as it starts, before this one has quit.
        calculator_->keepNow(keepLimit);
        if (channel_) {
            channel_->stopListening();
        }
    };
    // Called when the new instance could not be started: the steps of `release` are taken back, so
    // this instance answers later launches again.
    hooks.reclaim = [this] {
        calculator_->resumeWrites();
        if (channel_) {
            channel_->listen();
        }
    };
    // The window is looked up when the message comes, since these hooks are set before any window
    // has been built.
    hooks.report = [this](const QString& message) {
        if (window_) {
            window_->showNotice(message);
        }
    };
    LanguageSwitch::setHooks(std::move(hooks));
    // Every way out (Quit, closing the window, a signal, a change of language) passes here: the
    // calculator's sheet typed a moment ago is written before the page goes.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { calculator_->keepNow(keepLimit); });
}

// The hooks capture this object, so they are replaced before anything they use is destroyed. The
// window goes before the calculator host, because its pages were given a plain pointer to the
// host.
MirvoMainApp::~MirvoMainApp() {
    LanguageSwitch::setHooks(LanguageSwitch::defaultHooks());
    window_.reset();
    calculator_.reset();
}

// Works the path out from the launch arguments alone, without opening the database or building the
// model. When databaseArgument yields nothing, the default place is used.
QString MirvoMainApp::databasePath() {
    const auto arguments = UserDefaults::launchArguments();
    std::optional<QString> value;
    if (auto found = arguments.constFind(QStringLiteral("MirvoDatabase")); found != arguments.constEnd()) {
        value = *found;
    }
    const std::filesystem::path path = AppModel::databaseArgument(value).value_or(Store::defaultURL());
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// The watch shares the model's store, so it is made right after the model and only once.
AppModel& MirvoMainApp::model() {
    if (!model_) {
        model_ = std::make_unique<AppModel>(AppModel::launchStore());
        // A file replaced under the program is noticed soon, also while nothing is written.
        storeWatch_ = std::make_unique<StoreWatch>(model_->sharedStore());
    }
    return *model_;
}

RunServices& MirvoMainApp::services() {
    if (!services_) {
        services_ = std::make_unique<RunServices>(model().sharedStore(), model().scheduler());
    }
    return *services_;
}

// The bell asks for window_ each time it rings rather than calling window(), which would build a
// window, and building one needs this clock. The pointer is null until then.
ClockState& MirvoMainApp::clock() {
    if (!clock_) {
        clock_ = std::make_unique<ClockState>(model().scheduler());
        clock_->bell = [this] { Bell::ring(window_.get()); };
        ClockState* clock = clock_.get();
        // The clock is both sender and context, so the plain pointer in the lambda cannot outlive
        // it.
        QObject::connect(clock, &ClockState::changed, clock, [clock] {
            if (clock->tEnd()) {
                Bell::prepare();
            }
        });
    }
    return *clock_;
}

// Asking for the model, services and clock here builds those that do not exist yet. The context
// holds a plain pointer to the calculator host, which this object keeps until the window is gone.
PageContext MirvoMainApp::pageContext() {
    PageContext context{model(), model().scheduler(), services(), clock()};
    context.calculator = calculator_.get();
    context.launch.demo = OskelShot::demo();
    context.switchLanguage = [](bool arabic) { Loc::switchTo(arabic); };
    return context;
}

// The quit check is set as soon as the window exists, before a caller can show it and the user can
// close it.
MainWindow& MirvoMainApp::window() {
    if (!window_) {
        window_ = std::make_unique<MainWindow>(pageContext());
        window_->setQuitCheck([this] { return quitCheck(); });
    }
    return *window_;
}

// The frame is restored before the window is shown, so that it does not appear in one place and
// then jump to another.
void MirvoMainApp::start() {
    MainWindow& main = window();
    WindowPlacer::restore(main);
    main.show();
}

void MirvoMainApp::handleCommandLine(const QStringList& arguments, const QString& workingDirectory) {
    // The calculator host connects to commandLine and acts on "--show-calculator" and
    // "--add-up TEXT" itself; nothing else of a command line needs the running instance.
    emit commandLine(arguments, workingDirectory);
}

// Rejecting the open question makes its exec() return inside quitCheck, which then reads insisted_
// and goes on as if Quit Anyway had been chosen. The flag must therefore be set before reject().
// With no question open, the window's own quit asks the check first.
void MirvoMainApp::quitBySignal() {
    if (unsavedQuestion_) {
        // Asked again to end while the question is open: the answer is not waited for.
        insisted_ = true;
        unsavedQuestion_->reject();
        return;
    }
    if (window_) {
        window_->quit();
    } else {
        QCoreApplication::quit();
    }
}

// Gives 0 to end normally, 1 to end although changes were lost, and none to stay open. Without a
// model there are no notes to ask about. While the question is open a further request gets none,
// so closing the window again cannot put up a second box.
std::optional<int> MirvoMainApp::quitCheck() {
    if (!model_ || unsavedQuestion_) {
        return unsavedQuestion_ ? std::nullopt : std::optional<int>(0);
    }
    UnsavedNotes& unsaved = model_->unsavedNotes();
    unsaved.handOver();
    Store& store = model_->store();
    // A database in memory holds every note of this run, and nothing of it survives the end.
    std::vector<Note> onlyHere;
    // Trashed notes are gathered too, since they would vanish with the rest.
    if (!store.isPersistent()) {
        onlyHere = store.notes("", std::numeric_limits<int>::max());
        const std::vector<Note> trashed = store.trashedNotes("", std::numeric_limits<int>::max());
        onlyHere.insert(onlyHere.end(), trashed.begin(), trashed.end());
    }
    // The retry stands first so that it runs in either case; notes that exist only in memory still
    // lead to the question even when it succeeds.
    if (unsaved.retry() && onlyHere.empty()) {
        return 0;
    }
    const QFileInfo database(QFile::decodeName(QByteArray::fromStdString(store.url().native())));
    UnsavedNotes::Recovery recovery;
    // The recovery file goes into the database's own folder, so it is tried only for a writable
    // database on disk. Otherwise recovery.path stays empty and the text below offers other ways
    // out.
    if (store.isPersistent() && !store.isReadOnly() && !unsaved.isEmpty()) {
        recovery = unsaved.writeRecovery(database.absolutePath(), database.fileName());
    }

    const std::size_t count = unsaved.notes().size();
    const QString reason = unsaved.reason().isEmpty() ? QStringLiteral("unknown error") : unsaved.reason();
    QString what;
    // No unsaved change is left here when the retry succeeded but the store is in memory: the
    // question is then about the whole session's notes.
    if (count == 0) {
        what = Loc::t("The notes of this session are only in memory, as the database could not be opened: %1")
                   .arg(toQString(store.lastError().value_or("unknown error")));
    } else if (count == 1) {
        // Both values go into one arg() call. With two calls, a title that contains "%2" would
        // have the reason put inside it.
        what = Loc::t("The latest changes to the note \u201C%1\u201D could not be saved: %2")
                   .arg(toQString(unsaved.notes().begin()->second.title()), reason);
    } else {
        what = Loc::t("The latest changes to %1 notes could not be saved: %2").arg(count).arg(reason);
    }
    QString where;
    if (recovery.path) {
        where =
            Loc::t("Their text is also in \u201C%1\u201D. Keep Mirvo Oskel open and they are saved as soon "
                   "as there is room again.")
                .arg(QDir::toNativeSeparators(*recovery.path));
    } else if (!store.isPersistent() || store.isReadOnly()) {
        where =
            Loc::t("They cannot be kept in the database: save them to a file to keep them. If you quit now, "
                   "they are lost.");
    } else {
        where = Loc::t(
            "Keep Mirvo Oskel open and they are saved as soon as there is room again. If you quit now, "
            "they are lost.");
    }

    auto* box = new QMessageBox(QMessageBox::Warning, Loc::t("Mirvo Oskel"), what, QMessageBox::NoButton,
                                window_.get());
    box->setObjectName(QStringLiteral("unsavedNotes"));
    box->setInformativeText(where);
    // Their text, in a file the user chooses: the way to keep them when the database cannot.
    QPushButton* saveAs = box->addButton(Loc::t("Save Notes As\u2026"), QMessageBox::ActionRole);
    saveAs->setObjectName(QStringLiteral("saveNotesAs"));
    QPushButton* keep = box->addButton(Loc::t("Keep Open"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepOpen"));
    QPushButton* leave = box->addButton(Loc::t("Quit Anyway"), QMessageBox::DestructiveRole);
    leave->setObjectName(QStringLiteral("quitAnyway"));
    box->setDefaultButton(keep);
    // Escape and Enter both mean Keep Open, so a hasty key press loses nothing.
    box->setEscapeButton(keep);
    unsavedQuestion_ = box;
    // Cleared before exec(), since only a request that comes while this box is open may override
    // its answer.
    insisted_ = false;
    box->exec();
    // The buttons belong to the box, so the answer is read before the box is deleted. An insistent
    // request to end outranks whichever button was clicked, and also rules out opening the file
    // dialog.
    const bool quit = insisted_ || box->clickedButton() == leave;
    const bool save = !insisted_ && box->clickedButton() == saveAs;
    delete box;
    if (save) {
        return saveNotesAs(database.fileName(), onlyHere);
    }
    if (!quit) {
        return std::nullopt;
    }
    // Written now or lost: a retry may still have gone through while the question was open.
    if (unsaved.retry()) {
        return 0;
    }
    // `count` and `reason` were taken before the question was shown, so this line reports the same
    // figures the user saw.
    std::fprintf(stderr, "mirvo-oskel: the latest changes to %zu note(s) could not be saved (%s)%s%s\n",
                 count, qPrintable(reason), recovery.path ? "; their text is in " : "",
                 recovery.path ? qPrintable(*recovery.path) : "");
    return 1;
}

// Returns what quitCheck returns: 0 once the file is written, so the program ends, and none after
// a cancelled dialog or a failed write. In those cases the program stays open with its notes still
// in memory, and the next attempt to quit asks again.
std::optional<int> MirvoMainApp::saveNotesAs(const QString& databaseName, const std::vector<Note>& onlyHere) {
    QFileDialog dialog(window_.get(), Loc::t("Save Notes As\u2026"));
    dialog.setObjectName(QStringLiteral("saveNotesFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(StartFolders::home());
    dialog.selectFile(Loc::t("Mirvo Oskel notes") + QStringLiteral(".txt"));
    saveDialog_ = &dialog;
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    saveDialog_ = nullptr;
    if (!chosen) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    // Two sets go into the file: the changes UnsavedNotes still holds, and `onlyHere`, the notes
    // of a database in memory, which is empty for one on disk.
    const UnsavedNotes::Recovery saved = model_->unsavedNotes().writeRecoveryTo(path, databaseName, onlyHere);
    if (!saved.path) {
        QMessageBox::warning(window_.get(), Loc::t("Mirvo Oskel"),
                             Loc::t("The notes could not be saved in \u201C%1\u201D: %2")
                                 .arg(QDir::toNativeSeparators(path), Loc::t(saved.error)));
        return std::nullopt;
    }
    // The chosen place is also written to standard error, so it can still be found after the
    // window has gone.
    std::fprintf(stderr, "mirvo-oskel: the notes that could not be kept in the database are in %s\n",
                 qPrintable(*saved.path));
    return 0;
}
