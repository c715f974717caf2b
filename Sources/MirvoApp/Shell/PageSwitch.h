#pragma once

// The detail column of the main window and the table of the module pages. A page is made when its
// module becomes the selection and deleted, with all of its state, when another module is selected;
// choosing the module again makes it afresh. What must outlast that lives in the store, the user
// defaults or the page context's services.
//
// A new page is registered by putting `&make<ItsView>` on its module's line of the table in PageSwitch.cpp;
// the page is made from `(const PageContext&, QWidget* parent)`, as every page is.

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/PageContext.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace PageSwitch {

/// The page of `module`, owned by `parent`.
QWidget* makePage(Module module, const PageContext& context, QWidget* parent);

} // namespace PageSwitch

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
    /// switch): gives back the memory the pages left behind freed (HeapRelease).
    QTimer* heapRelease() const { return heapRelease_; }

private:
    void showSelection();
    void showStoreState();

    PageContext context_;
    QVBoxLayout* layout_;
    QLabel* banner_ = nullptr;
    QPointer<QWidget> page_;
    std::optional<Module> pageModule_;
    QTimer* heapRelease_;
};
