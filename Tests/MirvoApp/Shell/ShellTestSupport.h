#pragma once

// The window, menus and launch paths, in the shared Qt test environment (Support/AppEnvironment).

#include <QString>

#include <memory>

#include "MirvoApp/Base/PageContext.h"
#include "Support/AppEnvironment.h"

class AppModel;
class ClockState;
class CalculatorHost;
class RunServices;
class Store;

namespace ShellTest {

using AppTest::arabicRun;
using AppTest::scratch;
using AppTest::settle;

/// A store on a fresh file and a model over it whose delayed work waits for a manual clock.
struct ModelOnFile {
    explicit ModelOnFile(const QString& path);
    ~ModelOnFile();
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<RunServices> services;
    std::unique_ptr<ClockState> stopwatch;
    std::unique_ptr<CalculatorHost> calculator;

    /// What the program hands its pages, with this model and its own calculator host.
    PageContext context() const;
};

} // namespace ShellTest
