/*
 * Fills a scratch database by path, then builds store, model and page run over it in that order;
 * one manual clock dates filled and added notes.
 */
#include "Pages/NoteBook.h"

#include "Pages/FilledStore.h"
#include "Pages/PageBench.h"

#include <QFile>

#include <string>

namespace PageBench {

NoteBook::NoteBook(int count) {
    ensureApplication();
    const std::string path =
        QFile::encodeName(folder_.filePath(QStringLiteral("notes.sqlite"))).toStdString();
    { Store create(path); }
    FilledStore::addNotes(path, count, scheduler_->now());
    store_ = std::make_shared<Store>(path);
    model_ = std::make_unique<AppModel>(store_, scheduler_);
    pages_ = std::make_unique<ModelRun>(*model_);
}

// Defined here because the header only forward-declares ModelRun, and unique_ptr needs the full
// type to delete it.
NoteBook::~NoteBook() = default;

PageContext NoteBook::context() {
    return pages_->context();
}

std::int64_t NoteBook::add(const Note& note) {
    const double now = scheduler_->now();
    Note stamped = note;
    stamped.createdAt = now;
    stamped.updatedAt = now;
    const std::optional<Note> stored = store_->createNote(stamped);
    // An id of 0 means the store returned no note.
    return stored ? stored->id : 0;
}

} // namespace PageBench
