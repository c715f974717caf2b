#pragma once

// The fixture of the notes controller's suites, one a class it holds (the list, the draft, the flash,
// the controller itself): a page run over a fresh database in Dubai's zone, and the few steps those
// suites share (counting and refusing the store's writes, adding notes, typing into the open one).

#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "Support/ExecuteSql.h"
#include "Support/SmallDisk.h"
#include "Support/WriteLock.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QMimeData>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Purge = NotesController::Purge;

class NotesControllerTest : public PageTest::PageFixture {
protected:
    void SetUp() override { model->setTimeZoneIdentifier("Asia/Dubai"); }

    void sql(const char* statement) { MirvoTest::executeSql(path, statement); }
    /// Counts every UPDATE of a notes row from now on; read with `writes()`.
    void countWrites() {
        sql("CREATE TABLE writes (id INTEGER);"
            "CREATE TRIGGER counted AFTER UPDATE ON notes BEGIN INSERT INTO writes VALUES (NEW.id); END;");
    }
    int writes(std::optional<std::int64_t> id = std::nullopt) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string query = id ? "SELECT COUNT(*) FROM writes WHERE id = " + std::to_string(*id) + ";"
                                     : std::string("SELECT COUNT(*) FROM writes;");
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr);
        int count = -1;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }
    void refuseWrites() {
        sql("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER refuseInsert BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER refuseDelete BEFORE DELETE ON notes BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    void allowWrites() {
        sql("DROP TRIGGER refuseUpdate; DROP TRIGGER refuseInsert; DROP TRIGGER refuseDelete;");
    }

    Calendar calendar() const { return model->calendar(); }
    Instant today() const { return CalendarKit::startOfDay(scheduler->now(), calendar()); }
    Instant daysAgo(int days, double seconds = 3600) const {
        return *calendar().adding(Calendar::Unit::day, -days, today()) + seconds;
    }

    /// A stored live note whose text is `text`, changed at `updated`.
    Note add(const std::string& text, Instant updated, bool pinned = false) {
        return *store->createNote(Note(0, {NoteBlock::text(text)}, updated, updated, pinned, std::nullopt));
    }
    Note add(const std::string& text) { return add(text, scheduler->now() - 60); }

    static std::string titleOf(const Note& note) { return note.title(); }
    std::vector<std::string> listedTitles(const NotesController& notes) {
        std::vector<std::string> titles;
        for (const std::int64_t id : notes.list().visibleOrder()) {
            titles.push_back(notes.list().listed(id)->title);
        }
        return titles;
    }
    /// Types `text` as the open note's first block, as a block editor publishes it.
    static void type(NotesController& notes, const std::string& text) {
        const Note& draft = *notes.draft().note();
        notes.draft().updateBlock(draft.blocks.front().id, draft.id,
                                  NoteBlock(draft.blocks.front().id, RichText(text)));
    }
    /// A block operation: a step, then the change.
    static void addParagraph(NotesController& notes, const std::string& text) {
        notes.draft().recordStep();
        Note changed = *notes.draft().note();
        changed.blocks.push_back(NoteBlock::text(text));
        notes.draft().stamp(changed);
    }
    static std::string storedText(Store& store, std::int64_t id) {
        return store.note(id)->blocks.front().textValue();
    }
};

} // namespace
