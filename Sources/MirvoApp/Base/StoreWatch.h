#pragma once

// Keeps an eye on the database file while the program runs, so that a file moved, removed or replaced
// under it (mv other.sqlite over it, a restore from a backup) or written over is noticed soon after it
// happens, also when nothing is being written: the store then does at once what a write finding it would
// do (Store::checkFile), and the window says so. Otherwise the journal this program keeps beside the path
// would still be there if the program were killed before its next write, and the next start would apply
// it to the file now at the path.
//
// A change in the file's folder asks for a look at once; a look every few seconds catches what the
// folder does not tell (the folder itself moved, a network share, garbage written into the file). Each
// look runs on a thread of its own, never on the window's: a file system that is slow to answer, or the
// store's lock held by a rate refresh, keeps only that thread waiting.

#include <QFileSystemWatcher>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>

class Store;

class StoreWatch final : public QObject {
    Q_OBJECT

public:
    /// Between two looks when the folder tells nothing.
    static constexpr std::chrono::milliseconds defaultPeriod{2000};

    /// Watches the store's file when it has one (nothing to watch in memory), with a look every `period`.
    explicit StoreWatch(std::shared_ptr<Store> store, std::chrono::milliseconds period = defaultPeriod,
                        QObject* parent = nullptr);
    /// Waits for a look still running.
    ~StoreWatch() override;
    StoreWatch(const StoreWatch&) = delete;
    StoreWatch& operator=(const StoreWatch&) = delete;

    /// Whether the watch still runs (false in memory, and once the file was found replaced or damaged).
    bool watching() const { return watching_; }

private:
    /// Asks for a look on the watch's thread, unless one is already waiting or running.
    void look();

    std::shared_ptr<Store> store_;
    QFileSystemWatcher folder_;
    QTimer every_;
    QThreadPool thread_;
    /// What the window's thread and the watch's thread share, without the store's lock.
    struct State {
        std::atomic<bool> asked{false};
        std::atomic<bool> found{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool watching_ = false;
};
