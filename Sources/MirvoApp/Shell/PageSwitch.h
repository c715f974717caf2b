#pragma once

// The detail column of the main window and the one factory that makes a module's page. A page is
// made when its module becomes the selection and deleted, with all of its state, when another
// module is selected; choosing the module again makes it afresh. What must outlast that lives in
// the store, the user defaults or an object shared for the whole run.

#include "MirvoApp/Shell/Module.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppModel;
class QVBoxLayout;

namespace PageSwitch {

/// The page of `module`, owned by `parent`. Each page finds what it needs in `model`.
QWidget* makePage(Module module, AppModel& model, QWidget* parent);

} // namespace PageSwitch

/// Shows the page of the model's selected module, with nothing around it.
class PageHost : public QWidget {
    Q_OBJECT

public:
    explicit PageHost(AppModel& model, QWidget* parent = nullptr);

    QWidget* page() const { return page_; }
    /// The module whose page is shown.
    std::optional<Module> pageModule() const { return pageModule_; }

signals:
    /// A new page was put on screen.
    void pageChanged(QWidget* page);

private:
    void showSelection();

    AppModel& model_;
    QVBoxLayout* layout_;
    QPointer<QWidget> page_;
    std::optional<Module> pageModule_;
};
