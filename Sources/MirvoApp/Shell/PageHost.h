#pragma once

// The detail column of the main window: the page of the selected module (made by the page table,
// PageSwitch.h) under the line that warns when nothing typed can be kept.

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/PageContext.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

/// Shows the page of the model's selected module, with nothing around it.
class PageHost : public QWidget {
    Q_OBJECT

public:
    explicit PageHost(PageContext context, QWidget* parent = nullptr);

    QWidget* page() const { return page_; }
    /// The line above every page that takes the user's data, shown while nothing typed there can be
    /// kept: a database in memory, one that can only be read, one found replaced or damaged.
    QLabel* storeBanner() const { return banner_; }
    /// The module whose page is shown.
    std::optional<Module> pageModule() const { return pageModule_; }
    /// Runs once the switching of pages has paused (HeapRelease::afterSwitchesMs after the last
    /// switch): lets go of what the pages left behind kept for a quick return (PageSwitch::releaseLeftBehind)
    /// and gives back the memory they freed (HeapRelease).
    QTimer* heapRelease() const { return heapRelease_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showSelection();
    /// Gives the keyboard focus to the page's first stop of the Tab key, unless the page took it.
    void focusPage();
    void showStoreState();

    PageContext context_;
    QVBoxLayout* layout_;
    QLabel* banner_ = nullptr;
    QPointer<QWidget> page_;
    std::optional<Module> pageModule_;
    QTimer* heapRelease_;
};
