#pragma once

// Every test of this folder runs with one QApplication, the Fusion style and private folders for
// settings, data and the runtime channel. The process is English unless MIRVO_TEST_ARABIC=1, which
// the Arabic run sets for a child process of this same executable (the language is fixed per process).

#include <QString>

#include <memory>

class AppModel;
class Store;

namespace ShellTest {

bool arabicRun();
/// A folder of its own for this test process (removed at the end).
QString scratch();
/// Runs posted events, deferred deletes included.
void settle();

/// A store on a fresh file and a model over it whose delayed work waits for a manual clock.
struct ModelOnFile {
    explicit ModelOnFile(const QString& path);
    ~ModelOnFile();
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;
};

} // namespace ShellTest
