#pragma once

// A transaction of the store, for the store's own sources only.

#include "MirvoCore/Store/Store.h"

#include <mutex>

// Holds the store's lock from BEGIN to COMMIT or ROLLBACK, so no statement of another thread lands
// inside the transaction; rolls back unless committed.
class Store::Transaction {
public:
    explicit Transaction(Store& store) : store_(store), guard_(store.lock_) {
        store_.exec("BEGIN IMMEDIATE;");
    }
    ~Transaction() {
        if (!finished_) {
            try {
                store_.exec("ROLLBACK;");
            } catch (const StoreError&) {
                // A failed COMMIT may already have ended the transaction; nothing is left to undo.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        store_.exec("COMMIT;");
        finished_ = true;
    }

private:
    Store& store_;
    std::lock_guard<std::recursive_mutex> guard_;
    bool finished_ = false;
};
