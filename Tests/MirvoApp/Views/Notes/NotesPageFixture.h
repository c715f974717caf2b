#pragma once

// The notes page over the shared page fixture: a database and clock of its own, the zone fixed, and the
// page made and shown at the window size a test needs.

#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TableBlockEditor.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoCore/Notes/Note.h"
#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

namespace NotesTest {

class NotesPageFixture : public PageTest::PageFixture {
protected:
    std::unique_ptr<NotesView> view;

    void SetUp() override {
        model->setTimeZoneIdentifier("Asia/Dubai");
        // The notes are the user's: the list and the editors show their words as written. The start of
        // each block is enough for the titles and previews the list draws. A table still being edited,
        // and what was pasted, are the user's too.
        AppTest::allowUserTextFrom([this] {
            QStringList texts{QGuiApplication::clipboard()->text()};
            for (QWidget* widget : QApplication::allWidgets()) {
                if (const auto* table = qobject_cast<TableBlockEditor*>(widget)) {
                    texts.append(QString::fromStdString(NoteBlock::table(table->grid()).plainText()));
                }
            }
            for (const auto& notes : {store->notes("", 10'000), store->trashedNotes("", 10'000)}) {
                for (const Note& kept : notes) {
                    for (const NoteBlock& block : kept.blocks) {
                        texts.append(QString::fromStdString(block.plainText().substr(0, 4000)));
                    }
                }
            }
            return texts;
        });
    }
    void TearDown() override {
        // The page goes first: its editors publish into the store the fixture closes.
        view.reset();
        PageFixture::TearDown();
    }

    /// A note changed `age` seconds ago; the page opens the latest.
    Note add(std::vector<NoteBlock> blocks, double age = 60) {
        return *store->createNote(
            Note(0, std::move(blocks), scheduler->now() - age, scheduler->now() - age, false, std::nullopt));
    }
    /// The page at a desk's size, in the active window, so that the focus and keys go where a user's do.
    void open() {
        openAt({1100, 900});
        QApplication::setActiveWindow(view.get());
        PageTest::settle();
    }
    NotesController& notes() const { return view->controller(); }
    NoteColumn* column() const { return view->column(); }
    const Note& note() const { return *notes().draft().note(); }
    QString flash() const { return notes().flash().text().value_or(QString()); }
    /// What the note holds once its editors have published: each text block's text, a table as "[table]".
    std::vector<std::string> published() {
        scheduler->advance(TextBlockEditor::publishDelay);
        PageTest::settle();
        std::vector<std::string> list;
        for (const NoteBlock& block : note().blocks) {
            list.push_back(block.isTable() ? "[table]" : block.textValue());
        }
        return list;
    }

    NotesView& openAt(QSize size) {
        view = std::make_unique<NotesView>(context());
        view->resize(size);
        view->show();
        PageTest::settle();
        return *view;
    }

    /// The notes page as the program shows it: made by `host` when the notes module is selected.
    NotesView* openIn(PageHost& host) {
        host.resize(1100, 800);
        host.show();
        model->setSelection(Module::notes);
        PageTest::settle();
        return qobject_cast<NotesView*>(host.page());
    }
};

} // namespace NotesTest
