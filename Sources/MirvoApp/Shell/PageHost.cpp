#include "MirvoApp/Shell/PageHost.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/HeapRelease.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoCore/Store/Store.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

/// Whether the Tab key stops on `widget` of `page`, as Qt decides it when it moves the focus along the
/// window's chain in the direction `next`.
bool tabStop(const QWidget* widget, const QWidget* page, bool next) {
    if (!page->isAncestorOf(widget) || !widget->isEnabled() || !widget->isVisibleTo(page->window())) {
        return false;
    }
    const QWidget* proxy = widget->focusProxy();
    while (proxy && proxy->focusProxy()) {
        proxy = proxy->focusProxy();
    }
    const QWidget* takes = proxy ? proxy : widget;
    if (!takes->isEnabled() || !(takes->focusPolicy() & Qt::TabFocus)) {
        return false;
    }
    // A compound widget's parts are entered from its own stop, not once more on the way out.
    return !proxy || !(next ? proxy->isAncestorOf(widget) : widget->isAncestorOf(proxy));
}

/// The page's stop that Tab (`next`) or Shift+Tab reaches from `from`, going round the page alone.
QWidget* stopFrom(QWidget* from, QWidget* page, bool next) {
    for (QWidget* widget = next ? from->nextInFocusChain() : from->previousInFocusChain(); widget != from;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (tabStop(widget, page, next)) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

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
    // A page chosen while the focus was in the page it replaces (from the Go menu, say), or nowhere,
    // takes the focus, as at launch; chosen in the sidebar, it leaves the focus in the list.
    QWidget* focus = window()->focusWidget();
    const bool entered = !focus || (page_ && (focus == page_ || page_->isAncestorOf(focus)));
    if (page_ && focus && entered) {
        // Let go first: hiding the page with the focus in it would pass the focus on to the sidebar.
        focus->clearFocus();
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
    // Made before the window is shown (at launch), the page has its first stop once it is shown.
    if (entered && isVisible()) {
        focusPage();
    }
}

void PageHost::focusPage() {
    QWidget* focus = window()->focusWidget();
    if (!page_ || (focus && (focus == page_ || page_->isAncestorOf(focus)))) {
        return;
    }
    if (QWidget* first = stopFrom(page_, page_, true)) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

bool PageHost::event(QEvent* event) {
    // The window made active again (a dialog of the page closed, say) with no control that can take the
    // focus back, its own having been turned off or hidden meanwhile: Qt would give it to the window's
    // first, the sidebar. It goes on to the page's next stop instead. (Sent before Qt hands out the focus.)
    if (event->type() == QEvent::WindowActivate && page_ && page_->isVisible()) {
        QWidget* focus = window()->focusWidget();
        if (!focus || !focus->isVisible() || !focus->isEnabled()) {
            const bool inPage = focus && page_->isAncestorOf(focus);
            if (QWidget* stop = stopFrom(inPage ? focus : page_.data(), page_, true)) {
                stop->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    return QWidget::event(event);
}

void PageHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window opening on a page: what is typed goes to the page's first field. Set now, before the
    // window is shown (and, under a window manager, made active some time after), the page's field is
    // the one the window gives the focus to when it becomes active, and the one keys reach before.
    if (!event->spontaneous() && !window()->focusWidget()) {
        focusPage();
    }
}

bool PageHost::focusNextPrevChild(bool next) {
    // Qt passes the focus on from a control disabled or hidden while it has it (a button that clears
    // its form, a row taken away) as Tab would, out of the page at its end, onto the sidebar, whose
    // type-ahead then changes the page with the next letters typed. It goes round the page instead.
    QWidget* focus = window()->focusWidget();
    if (page_ && page_->isVisible() && focus && page_->isAncestorOf(focus) &&
        (!focus->isEnabled() || !focus->isVisible())) {
        if (QWidget* stop = stopFrom(focus, page_, next)) {
            stop->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}
