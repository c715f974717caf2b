#include "MirvoApp/Shell/PageHost.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/HeapRelease.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoCore/Store/Store.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

PageHost::PageHost(PageContext context, QWidget* parent) : QWidget(parent), context_(std::move(context)) {
    setObjectName(QStringLiteral("pageHost"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    banner_ = new QLabel(this);
    banner_->setObjectName(QStringLiteral("storeBanner"));
    banner_->setWordWrap(true);
    banner_->setTextFormat(Qt::PlainText);
    Zoom::setFont(banner_, Theme::Font::caption);
    Theme::useTextColor(banner_, Theme::warning());
    banner_->setContentsMargins(12, 6, 12, 6);
    layout_->addWidget(banner_);
    heapRelease_ = new QTimer(this);
    heapRelease_->setObjectName(QStringLiteral("heapRelease"));
    heapRelease_->setSingleShot(true);
    heapRelease_->setInterval(HeapRelease::afterSwitchesMs);
    connect(heapRelease_, &QTimer::timeout, this, [] {
        PageSwitch::releaseLeftBehind();
        HeapRelease::now();
    });
    showSelection();
    showStoreState();
    connect(&context_.model, &AppModel::selectionChanged, this, &PageHost::showSelection);
    connect(&context_.model, &AppModel::storeReplacedFound, this, &PageHost::showStoreState);
    connect(&context_.model, &AppModel::storeDamagedFound, this, &PageHost::showStoreState);
}

void PageHost::showStoreState() {
    const Store& store = context_.model.store();
    QString text;
    if (store.replaced()) {
        text = Loc::t(AppModel::storeReplacedText);
    } else if (store.damaged()) {
        text = Loc::t(AppModel::storeDamagedText);
    } else if (!store.isPersistent()) {
        text = Loc::t("Running in memory only — notes, history and events made now are lost when Mirvo Oskel "
                      "ends.");
    } else if (store.isReadOnly()) {
        text = Loc::t("The database can only be read: its notes are shown, but they cannot be changed, and "
                      "nothing made now is kept.");
    }
    banner_->setText(text);
    // The calculator page keeps its sheet in the settings file, not in the database.
    const bool calculator = pageModule_ && *pageModule_ == Module(Module::calculator);
    banner_->setVisible(!text.isEmpty() && !calculator);
}

void PageHost::showSelection() {
    const Module module = context_.model.selection();
    // Choosing the module already shown keeps its page as it is.
    if (page_ && pageModule_ && *pageModule_ == module) {
        return;
    }
    if (page_) {
        // Deleted later: the selection may have been changed from inside the old page.
        layout_->removeWidget(page_);
        page_->hide();
        // A widget destroyed inside a shown parent has the parent repaint the area it covered, hidden
        // or not: with no area left, its deletion after the new page's first picture repaints nothing.
        page_->setGeometry(QRect());
        page_->deleteLater();
        // Once the user stays on a page, what the pages left behind freed goes back to the system.
        heapRelease_->start();
    }
    pageModule_ = module;
    page_ = PageSwitch::makePage(module, context_, this);
    layout_->addWidget(page_);
    page_->show();
    if (banner_) {
        showStoreState();
    }
}
