/*
 * Turns on the shared Qt environment with the web engine and builds a model with its page services
 * over one database file.
 */
#include "ShellTestSupport.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Store/Store.h"
#include "Support/AppEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment({.webEngine = true});

} // namespace

namespace ShellTest {

// Members initialise in declaration order: the model must exist before services and stopwatch take
// its scheduler.
ModelOnFile::ModelOnFile(const QString& path)
    : store(std::make_shared<Store>(std::filesystem::path(QFile::encodeName(path).toStdString()))),
      model(std::make_unique<AppModel>(store, std::make_shared<ManualScheduler>())),
      services(std::make_unique<RunServices>(store, model->scheduler())),
      stopwatch(std::make_unique<ClockState>(model->scheduler())),
      calculator(std::make_unique<CalculatorHost>()) {}

// Defaulted here because unique_ptr needs the header's forward-declared types complete.
ModelOnFile::~ModelOnFile() = default;

PageContext ModelOnFile::context() const {
    PageContext made{*model, model->scheduler(), *services, *stopwatch};
    // Ownership stays with this object, so the context must not outlive it.
    made.calculator = calculator.get();
    return made;
}

} // namespace ShellTest
