#pragma once

// The main window: the sidebar and, beside it, the page of the selected module, under the menu bar.
// Its title is the selected module's title. It opens at 1120 × 760 and its content cannot be made
// smaller than 940 × 620; in Arabic the whole window runs right to left (the application's layout
// direction, set before the window is built).

#include "MirvoApp/Base/PageContext.h"

#include <QMainWindow>
#include <QSize>

#include <functional>
#include <optional>

class AppModel;
class PageHost;
class QSplitter;
class Sidebar;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultContentSize{1120, 760};
    static constexpr QSize minimumContentSize{940, 620};

    /// Every page of the window is made from `context`.
    explicit MainWindow(const PageContext& context, QWidget* parent = nullptr);

    AppModel& model() const { return model_; }
    Sidebar* sidebar() const { return sidebar_; }
    PageHost* pageHost() const { return pages_; }
    QSplitter* splitter() const { return splitter_; }

    /// Shows the window and brings it to the front.
    void present();
    /// A short note at the bottom of the window, for a few seconds (never a dialog).
    void showNotice(const QString& text);

    /// Asked before the program ends (Quit, closing the window, a signal to end): nothing keeps the
    /// program open, else the exit status to end with.
    using QuitCheck = std::function<std::optional<int>()>;
    void setQuitCheck(QuitCheck check) { quitCheck_ = std::move(check); }
    /// Ends the program as File > Quit does, once the quit check lets it.
    void quit();

signals:
    /// The window's content came on screen (each time it is shown).
    void contentShown();
    /// The window's first frame, content included, was painted and handed to the screen.
    void firstPainted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateTitle();

    AppModel& model_;
    QSplitter* splitter_;
    Sidebar* sidebar_;
    PageHost* pages_;
    bool painted_ = false;
    QuitCheck quitCheck_;
    /// The check has let the program end; closing goes on without asking again.
    bool quitting_ = false;
};
