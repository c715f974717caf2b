#pragma once

// The page tests run with one QApplication on the offscreen platform, a temporary data and config
// folder and the Fusion style. The process is English unless MIRVO_TEST_ARABIC=1, which the Arabic run
// sets for a child process of this same executable (the interface language is fixed per process).

#include "MirvoApp/Shell/AppModel.h"
#include "MirvoApp/Shell/Scheduler.h"
#include "MirvoCore/Store/Store.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace ViewsTest {

bool arabicRun();
/// Runs posted events (queued actions, deferred deletes, layout requests).
void settle();
/// A left click at the widget's centre.
void click(QWidget* widget);
/// The widget shown whole at `width` (tall enough for its page), as a picture; written to MIRVO_SHOTS
/// as <name>-<language>.png when that folder is set.
QImage shoot(QWidget* widget, int width, const QString& name);

/// A model over a fresh database file in a temporary folder, on a clock that moves only when told.
class PageTest : public testing::Test {
protected:
    QTemporaryDir folder;
    std::filesystem::path path;
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;

    PageTest();
    void TearDown() override;
};

} // namespace ViewsTest
