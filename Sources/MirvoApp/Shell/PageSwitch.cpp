#include "MirvoApp/Shell/PageSwitch.h"

#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Host/PendraHost.h"
#include "MirvoApp/Host/PendraView.h"
#include "MirvoApp/Shell/AppModel.h"
#include "MirvoApp/Views/HistoryView.h"
#include "MirvoApp/Views/SettingsView.h"

#include <QVBoxLayout>

namespace PageSwitch {

QWidget* makePage(Module module, AppModel& model, QWidget* parent) {
    // Each module's page is added as a case here once it exists, given what it starts with:
    //   calculator  the one shared web view of the calculator page, moved into this column
    //   percent     the compare tab, module percent (its own setting then restores its last tab)
    //   converter   the units mode, module converter
    //   time        the shift tab, module time
    //   history     the history page
    //   settings    an empty new-holiday name and today's date
    //   every other module: the page's own start values.
    // Until then a module shows its page frame with the header alone.
    switch (module.id()) {
    case Module::calculator:
        return new PendraView(PendraHost::shared(), parent);
    case Module::history:
        return new HistoryView(model, parent);
    case Module::settings:
        return new SettingsView(model, parent);
    default:
        return new PageChrome(module, parent);
    }
}

} // namespace PageSwitch

PageHost::PageHost(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("pageHost"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    showSelection();
    connect(&model_, &AppModel::selectionChanged, this, &PageHost::showSelection);
}

void PageHost::showSelection() {
    const Module module = model_.selection();
    // Choosing the module already shown keeps its page as it is.
    if (page_ && pageModule_ && *pageModule_ == module) {
        return;
    }
    if (page_) {
        // Deleted later: the selection may have been changed from inside the old page.
        layout_->removeWidget(page_);
        page_->hide();
        page_->deleteLater();
    }
    pageModule_ = module;
    page_ = PageSwitch::makePage(module, model_, this);
    layout_->addWidget(page_);
    page_->show();
    emit pageChanged(page_);
}
