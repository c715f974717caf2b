// Ending the program: SIGTERM and SIGHUP take the road of File > Quit, so the last edit is written, and
// notes that cannot be written (a full disk, a database that can only be read or is in memory) keep the
// program open when the user asks for it, or go into a file the user chooses.

#include "ShellTestSupport.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/MirvoMainApp.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Shell/QuitSignals.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NoteListPanel.h"
#include "MirvoApp/Views/Notes/NoteRows.h"
#include "MirvoApp/Views/Notes/NotesToolbar.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Store/Store.h"
#include "Support/AppEnvironment.h"
#include "Support/SmallDisk.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

/// Set in the child run of the killed program's case: the data folder of its database.
const char* const replacedChildRun = "MIRVO_TEST_REPLACED_DATABASE";

/// The program's database lives in `folder` for the test's run.
class DataFolder {
public:
    explicit DataFolder(const QString& folder) : before_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    }
    ~DataFolder() { qputenv("XDG_DATA_HOME", before_); }

private:
    QByteArray before_;
};

/// The program on the notes page with one new note whose text block has the keyboard focus.
BlockTextView* newNoteIn(MirvoMainApp& app) {
    app.model().setSelection(Module::notes);
    app.start();
    AppTest::settle();
    auto* page = qobject_cast<NotesView*>(app.window().pageHost()->page());
    if (!page) {
        return nullptr;
    }
    page->toolbar()->newButton()->click();
    AppTest::settle();
    const std::vector<BlockTextView*> editors = page->column()->textEditors();
    if (editors.size() != 1) {
        return nullptr;
    }
    editors[0]->setFocus();
    return editors[0];
}

std::string firstNoteText(const std::filesystem::path& database) {
    Store reader(database);
    const std::vector<Note> notes = reader.notes("", 10);
    return notes.empty() ? std::string() : notes.front().blocks.front().textValue();
}

/// The text of every block of the first note, joined as they were cut (a long text is kept in several
/// blocks, cut after a blank).
std::string wholeNoteText(const std::filesystem::path& database) {
    Store reader(database);
    const std::vector<Note> notes = reader.notes("", 10);
    std::string text;
    for (const NoteBlock& block : notes.empty() ? std::vector<NoteBlock>() : notes.front().blocks) {
        text += block.textValue();
    }
    return text;
}

/// Runs `step` each time the event loop is idle for a moment, until it answers true.
void whenReady(std::function<bool()> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        if (step()) {
            timer->deleteLater();
        }
    });
    timer->start();
}

TEST(QuitSignals, TermAndHangUpEndTheProgramAsQuitDoesAndTheLastEditIsWritten) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        QTemporaryDir folder;
        DataFolder data(folder.path());
        std::filesystem::path database;
        int status = -1;
        {
            MirvoMainApp app;
            QuitSignals endSignals([&app](int) { app.quitBySignal(); });
            ASSERT_TRUE(endSignals.isWatching());
            BlockTextView* editor = newNoteIn(app);
            ASSERT_NE(editor, nullptr);
            database = app.model().store().url();
            // Typed just now: neither published to the note nor saved when the signal comes.
            QTest::keyClicks(editor, QStringLiteral("Typed right before the signal"));
            ASSERT_TRUE(app.model().store().notes("", 10).front().blocks.front().textValue().empty());
            QTimer::singleShot(0, [signal] { ::kill(::getpid(), signal); });
            status = QCoreApplication::exec();
        }
        EXPECT_EQ(status, 0) << signal;
        EXPECT_EQ(firstNoteText(database), "Typed right before the signal") << signal;
    }
}

// The calculator page writes its sheet a moment after the last change; the sheet handed over (or
// typed) just before the end is kept all the same, whichever way the program ends.
TEST(QuitSignals, TheCalculatorSheetOfAMomentAgoIsKeptAtTheEnd) {
    const QString key = QStringLiteral("pendra.sheet");
    for (const int signal : {SIGTERM, 0}) {
        QTemporaryDir folder;
        DataFolder data(folder.path());
        UserDefaults::remove(key);
        int status = -1;
        QString shown;
        {
            MirvoMainApp app;
            QuitSignals endSignals([&app](int) { app.quitBySignal(); });
            app.model().setSelection(Module::calculator);
            app.start();
            CalculatorHost& host = app.calculator();
            host.web(); // as the program's start does once the window is painted
            ASSERT_TRUE(host.hasWeb());
            QElapsedTimer waited;
            waited.start();
            whenReady([&] {
                if (!host.ready() && waited.elapsed() < 60'000) {
                    return false;
                }
                host.send({{QStringLiteral("text"), QStringLiteral("12 + 30")}});
                host.runScript(
                    QStringLiteral("document.getElementById('input').value"), [&](const QVariant& value) {
                        shown = value.toString();
                        if (signal != 0) {
                            ::kill(::getpid(), signal);
                        } else {
                            app.window().findChild<QAction*>(QStringLiteral("quitAction"))->trigger();
                        }
                    });
                return true;
            });
            status = QCoreApplication::exec();
        }
        EXPECT_EQ(status, 0) << signal;
        EXPECT_EQ(shown, QStringLiteral("12 + 30")) << signal;
        EXPECT_EQ(UserDefaults::value(key).toString(), QStringLiteral("12 + 30")) << signal;
        UserDefaults::remove(key);
    }
}

TEST(QuitSignals, NotesThatCannotBeWrittenAtQuitKeepTheProgramOpenUntilThereIsRoom) {
    QTemporaryDir folder;
    MirvoTest::SmallDisk disk(folder.path(), 4096);
    if (!disk.mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    DataFolder data(disk.path());
    const AppTest::ExpectedDialogs answered;
    std::filesystem::path database;
    QString asked;
    QString detail;
    bool stayedOpen = false;
    std::string storedWhileOpen;
    QString typed;
    int status = -1;
    {
        MirvoMainApp app;
        QuitSignals endSignals([&app](int) { app.quitBySignal(); });
        BlockTextView* editor = newNoteIn(app);
        ASSERT_NE(editor, nullptr);
        database = app.model().store().url();
        disk.fill();
        while (typed.size() < 100'000) {
            typed += QStringLiteral("Written while the disk was full. ");
        }
        editor->insertPlainText(typed, false);

        app.window().findChild<QAction*>(QStringLiteral("quitAction"))->trigger();
        whenReady([&] {
            QMessageBox* question = app.unsavedQuestion();
            if (!question || !question->isVisible()) {
                return false;
            }
            asked = question->text();
            detail = question->informativeText();
            question->findChild<QAbstractButton*>(QStringLiteral("keepOpen"))->click();
            whenReady([&] {
                if (app.unsavedQuestion()) {
                    return false;
                }
                stayedOpen = app.window().isVisible();
                storedWhileOpen = wholeNoteText(database);
                disk.makeRoom();
                ::kill(::getpid(), SIGTERM);
                return true;
            });
            return true;
        });
        status = QCoreApplication::exec();
    }
    // The note, and the store's own reason; the recovery file could not be written on a full disk either.
    const QString question = Loc::t("The latest changes to the note \u201C%1\u201D could not be saved: %2");
    EXPECT_TRUE(asked.startsWith(question.left(question.indexOf(QStringLiteral("%1")))))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("full"))) << asked.toStdString();
    EXPECT_EQ(detail,
              Loc::t("Keep Mirvo Oskel open and they are saved as soon as there is room again. If you "
                     "quit now, they are lost."));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(storedWhileOpen.empty());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(wholeNoteText(database), typed.toStdString());
}

// A database the program cannot write: on a read-only file system, with its notes (opened for reading,
// its notes shown, the window saying they cannot be changed), or none at all (the program runs in memory
// and says so). Either way what is typed cannot be kept in the database, and Quit asks first, with a
// way to keep it: "Save Notes As…" writes the notes' text into the file the user chooses.
TEST(QuitSignals, NotesThatTheDatabaseCannotKeepAreSavedToAFileTheUserChooses) {
    struct Case {
        const char* name;
        bool withDatabase;
        const char* banner;
    };
    const Case cases[] = {
        {"a database on a read-only file system", true,
         "The database can only be read: its notes are shown, but they cannot be changed, and nothing made "
         "now is kept."},
        {"no database and a folder that cannot be written", false,
         "Running in memory only — notes, history and events made now are lost when Mirvo Oskel ends."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QTemporaryDir saved;
        MirvoTest::SmallDisk disk(folder.path(), 4096);
        if (!disk.mounted()) {
            GTEST_SKIP() << "no tmpfs can be mounted here";
        }
        if (c.withDatabase) {
            Store before(std::filesystem::path(disk.path().toStdString()) / "Mirvo Oskel" / "mirvo.sqlite");
            ASSERT_TRUE(
                before.createNote(Note(0, {NoteBlock::text("Shopping list")}, 10, 10, false, std::nullopt)));
        }
        ASSERT_TRUE(disk.makeReadOnly());
        DataFolder data(disk.path());
        const AppTest::ExpectedDialogs answered;
        const QString chosen = saved.filePath(QStringLiteral("kept.txt"));
        QString asked;
        QString detail;
        QStringList headings;
        QString opened;
        QString banner;
        bool bannerShown = false;
        int status = -1;
        {
            MirvoMainApp app;
            app.model().setSelection(Module::notes);
            app.start();
            AppTest::settle();
            auto* page = qobject_cast<NotesView*>(app.window().pageHost()->page());
            ASSERT_NE(page, nullptr);
            headings = page->list()->rows()->headings();
            banner = app.window().pageHost()->storeBanner()->text();
            bannerShown = app.window().pageHost()->storeBanner()->isVisible();
            if (!c.withDatabase) {
                page->toolbar()->newButton()->click();
                AppTest::settle();
            }
            std::vector<BlockTextView*> editors = page->column()->textEditors();
            ASSERT_FALSE(editors.empty());
            opened = editors[0]->string();
            editors[0]->setFocus();
            editors[0]->moveCursor(QTextCursor::End);
            editors[0]->insertPlainText(QStringLiteral(" typed now"), false);

            app.window().findChild<QAction*>(QStringLiteral("quitAction"))->trigger();
            whenReady([&] {
                QMessageBox* question = app.unsavedQuestion();
                if (!question || !question->isVisible()) {
                    return false;
                }
                asked = question->text();
                detail = question->informativeText();
                question->findChild<QAbstractButton*>(QStringLiteral("saveNotesAs"))->click();
                whenReady([&] {
                    QFileDialog* dialog = app.saveNotesDialog();
                    if (!dialog || !dialog->isVisible()) {
                        return false;
                    }
                    // Typed into the name box, as a person would, and saved.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!name) {
                        return false;
                    }
                    name->setText(chosen);
                    static_cast<QDialog*>(dialog)->accept();
                    return true;
                });
                return true;
            });
            status = QCoreApplication::exec();
        }
        if (c.withDatabase) {
            // Listed (under the heading of its month) and open.
            EXPECT_EQ(headings.size(), 1);
            EXPECT_EQ(opened, QStringLiteral("Shopping list"));
            EXPECT_TRUE(asked.contains(QStringLiteral("Shopping list typed now"))) << asked.toStdString();
        } else {
            EXPECT_TRUE(headings.isEmpty());
            EXPECT_TRUE(
                asked.startsWith(Loc::t("The notes of this session are only in memory, as the database "
                                        "could not be opened: %1")
                                     .section(QStringLiteral("%1"), 0, 0)))
                << asked.toStdString();
        }
        EXPECT_TRUE(bannerShown);
        EXPECT_EQ(banner, Loc::t(c.banner));
        EXPECT_EQ(detail,
                  Loc::t("They cannot be kept in the database: save them to a file to keep them. If you "
                         "quit now, they are lost."));
        EXPECT_EQ(status, 0);
        QFile kept(chosen);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll().contains("typed now"));
    }
}

// A database file moved over the program's (mv other.sqlite mirvo.sqlite) while the program writes
// nothing, and the program then killed (kill -9) before it writes again: its journal beside the path holds
// pages of the file it opened, which the next start would apply to the file moved there. The program
// notices the move by itself, says so, empties its journal into the file it had opened and takes its
// journal files away from beside the path, so the next start finds the new file as it came, its own note
// there and nothing of the old one.
TEST(KilledProgram, AFileMovedOverTheDatabaseIsNoticedWithoutAWriteAndLeftAsItCame) {
    if (qEnvironmentVariableIsSet(replacedChildRun)) {
        GTEST_SKIP() << "this is the child run";
    }
    QTemporaryDir folder;
    const std::filesystem::path root(QFile::encodeName(folder.path()).toStdString());
    const std::filesystem::path database = root / "Mirvo Oskel" / "mirvo.sqlite";
    const std::filesystem::path other = root / "other.sqlite";
    {
        Store theirs(other);
        ASSERT_TRUE(theirs.createNote(Note(0, {NoteBlock::text("Theirs\nmoved in")}, 1, 1, false, {})));
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(replacedChildRun), folder.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=KilledProgram.RunUntilKilled"), QStringLiteral("--gtest_brief=1")});
    QString output;
    // The next line the program says that starts with `start`, or empty when it ended or stayed silent.
    const auto said = [&](const QString& start) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60'000 && program.state() != QProcess::NotRunning) {
            while (program.canReadLine()) {
                const QString line = QString::fromUtf8(program.readLine()).trimmed();
                output += line + u'\n';
                if (line.startsWith(start)) {
                    return line.mid(start.size());
                }
            }
            program.waitForReadyRead(100);
        }
        return QString();
    };
    ASSERT_EQ(said(QStringLiteral("notes: ")), QStringLiteral("written")) << output.toStdString();
    const std::filesystem::path journal = database.string() + "-wal";
    const std::filesystem::path index = database.string() + "-shm";
    ASSERT_TRUE(std::filesystem::exists(journal) && std::filesystem::file_size(journal) > 0)
        << "the program's notes wait in its journal";

    std::filesystem::rename(other, database);
    EXPECT_EQ(said(QStringLiteral("window: ")).toStdString(),
              Loc::t(AppModel::storeReplacedText).toStdString())
        << output.toStdString();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30'000));
    output += QString::fromUtf8(program.readAll());
    EXPECT_FALSE(std::filesystem::exists(journal)) << output.toStdString();
    EXPECT_FALSE(std::filesystem::exists(index)) << output.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

    Store next(database);
    ASSERT_TRUE(next.isPersistent()) << next.lastError().value_or("");
    EXPECT_EQ(next.integrityCheck(), "ok");
    const std::vector<Note> notes = next.notes("", 100);
    ASSERT_EQ(notes.size(), 1U);
    EXPECT_EQ(notes.front().title(), "Theirs");
}

// The program of the case above: the window open on its database, notes written, then nothing more
// written until it is killed. It tells what the window says once the file is found replaced.
TEST(KilledProgram, RunUntilKilled) {
    const QString folder = qEnvironmentVariable(replacedChildRun);
    if (folder.isEmpty()) {
        GTEST_SKIP() << "runs as the program of the killed program's case";
    }
    DataFolder data(folder);
    MirvoMainApp app;
    app.model().setSelection(Module::notes);
    app.start();
    AppTest::settle();
    QObject::connect(&app.model(), &AppModel::storeReplacedFound, &app, [&app] {
        std::printf("window: %s\n", qPrintable(app.window().statusBar()->currentMessage()));
        std::fflush(stdout);
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(app.model().store().createNote(
            Note(0, {NoteBlock::text("Ours " + std::to_string(i))}, 1, 1, false, std::nullopt)));
    }
    std::printf("notes: written\n");
    std::fflush(stdout);
    // Killed by the case; the limit only keeps a forgotten program from staying.
    QTimer::singleShot(120'000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

} // namespace
