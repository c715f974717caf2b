#include "MirvoApp/Base/StoreWatch.h"

#include "MirvoCore/Store/Store.h"

#include <QFile>
#include <QFileInfo>

StoreWatch::StoreWatch(std::shared_ptr<Store> store, std::chrono::milliseconds period, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
    if (!store_ || !store_->isPersistent()) {
        return;
    }
    watching_ = true;
    thread_.setMaxThreadCount(1);
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(store_->url().native())));
    // A rename into the folder, a removal, a new file: whatever it was, one look tells.
    folder_.addPath(file.absolutePath());
    connect(&folder_, &QFileSystemWatcher::directoryChanged, this, &StoreWatch::look);
    every_.setInterval(period);
    connect(&every_, &QTimer::timeout, this, &StoreWatch::look);
    every_.start();
}

StoreWatch::~StoreWatch() {
    thread_.waitForDone();
}

void StoreWatch::look() {
    if (!watching_) {
        return;
    }
    if (state_->found) {
        // The store has done what there was to do (see Store::checkFile); a write finding it first is
        // found again by the next look.
        watching_ = false;
        every_.stop();
        folder_.removePaths(folder_.directories());
        return;
    }
    if (state_->asked.exchange(true)) {
        return;
    }
    // The store is shared: it stays until the look is done. What is found reaches the window through
    // the store's own handlers, which the model hands to the main thread.
    thread_.start([store = store_, state = state_] {
        state->asked = false;
        if (!store->checkFile()) {
            state->found = true;
        }
    });
}
