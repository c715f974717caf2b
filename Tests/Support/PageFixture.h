#pragma once

// The fixture of the page tests: a model over a fresh database file in a temporary folder, on a clock
// that moves only when told, the run's services over that store, and the page context made of them
// (also on their own, as a Run, for tests outside the fixture). Pictures go to the folder MIRVO_SHOTS
// names, as <name>-<language>.png.

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Store/Store.h"
#include "Support/AppEnvironment.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class MainWindow;

namespace PageTest {

using AppTest::arabicRun;
using AppTest::settle;

/// A left click at the widget's centre.
void click(QWidget* widget);
/// The widget shown whole at `width` (tall enough for its page), as a picture; written to MIRVO_SHOTS
/// as <name>-<language>.png when that folder is set.
QImage shoot(QWidget* widget, int width, const QString& name);
/// Writes `image` to MIRVO_SHOTS as <name>-<language>.png when that folder is set.
void keep(const QImage& image, const QString& name);

/// What a page is made from, in a test.
class Run {
public:
    QTemporaryDir folder;
    std::filesystem::path path;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    /// Tests of pages that reach the network point these at the loopback server first.
    RunServices::Endpoints endpoints;

    Run();

    /// The services over `store` and `endpoints`, made on first use.
    RunServices& services();
    /// The run's stopwatch and timer, on this clock.
    ClockState& stopwatch();
    /// What the program hands a page: this model, this clock, these services, the stopwatch, no
    /// calculator.
    PageContext context();

private:
    std::unique_ptr<RunServices> services_;
    std::unique_ptr<ClockState> stopwatch_;
};

class PageFixture : public testing::Test, public Run {
protected:
    void TearDown() override;
};

/// The program's main window over a run, shown and active, its page chosen by a click on the page's
/// row of the sidebar, which then has the focus: where a person starts who reaches the page by the
/// keyboard.
class WindowOnPage {
public:
    WindowOnPage(Run& run, Module module);
    ~WindowOnPage();
    WindowOnPage(const WindowOnPage&) = delete;
    WindowOnPage& operator=(const WindowOnPage&) = delete;

    QWidget* window() const;
    /// The page shown beside the sidebar.
    QWidget* page() const;
    QWidget* sidebarList() const;
    /// Presses `key` on the widget with the focus and runs the events it posted; gives the widget with
    /// the focus after.
    QWidget* press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

private:
    std::unique_ptr<MainWindow> window_;
};

} // namespace PageTest
