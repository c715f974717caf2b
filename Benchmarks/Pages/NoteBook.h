#pragma once

// A note book for the notes page's benchmarks: a fresh database file filled with `count` notes
// (FilledStore::addNotes) before anything is measured, with the model of the program over it on a
// hand-moved clock. Notes added later are stored through the store, changed now, so they lead the list.

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Store/Store.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace PageBench {

class ModelRun;

class NoteBook {
public:
    explicit NoteBook(int count);
    ~NoteBook();

    /// Stores `note` as changed now and gives its id.
    std::int64_t add(const Note& note);

    Store& store() { return *store_; }
    AppModel& model() { return *model_; }
    std::shared_ptr<ManualScheduler> scheduler() const { return scheduler_; }
    /// What the notes page is made from, over this book.
    PageContext context();

private:
    QTemporaryDir folder_;
    std::shared_ptr<ManualScheduler> scheduler_ = std::make_shared<ManualScheduler>();
    std::shared_ptr<Store> store_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ModelRun> pages_;
};

} // namespace PageBench
