#include "MirvoApp/Host/CalculatorView.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Host/TraceLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace {

// Far more than anyone types while a page loads; a page that never comes does not grow the list for ever.
constexpr std::size_t mostKeysKept = 4096;
// How long the keys kept wait for the page to have the focus.
constexpr qint64 webFocusLimitMs = 2000;

} // namespace

namespace CalculatorZoom {

double factor(QSizeF pane) {
    double z = std::min(pane.height() / 640.0, pane.width() / 600.0);
    z = std::clamp(z, 1.0, 2.5);
    // std::round takes halves away from zero.
    return std::round(z * 20.0) / 20.0;
}

QString text(double zoom) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, zoom);
    QString shortest = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!shortest.contains(u'.') && !shortest.contains(u'e')) {
        shortest += QStringLiteral(".0");
    }
    return shortest;
}

} // namespace CalculatorZoom

CalculatorView::CalculatorView(const PageContext& context, QWidget* parent)
    : QWidget(parent), host_(context.calculator) {
    setObjectName(QStringLiteral("calculatorPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    oskelTrace(QStringLiteral("calculator view"));
    setFocusPolicy(Qt::StrongFocus);
    // Made before its window is on screen, this is the page the window opens on: typing goes here, to
    // be handed to the sheet, and not to the sidebar's list, whose type-ahead would change the page.
    if (parent && !parent->window()->isVisible()) {
        setFocus(Qt::OtherFocusReason);
    }
    if (host_) {
        connect(host_, &CalculatorHost::webMade, this, &CalculatorView::attach);
        connect(host_, &CalculatorHost::webPageReady, this, &CalculatorView::handOver);
        connect(host_, &CalculatorHost::webUnavailable, this, &CalculatorView::showStopped);
        // Coming back to the calculator is the user's way to have a stopped page tried again.
        host_->tryAgain();
    }
    attach();
}

CalculatorView::~CalculatorView() {
    if (handing_) {
        handing_->removeEventFilter(this);
    }
    // The web view outlives every page view: take it out before this box deletes its children.
    if (holdsWeb()) {
        QWidget* web = host_->madeWeb();
        layout()->removeWidget(web);
        web->setParent(nullptr);
    }
}

bool CalculatorView::holdsWeb() const {
    return host_ && host_->madeWeb() && host_->madeWeb()->parentWidget() == this;
}

void CalculatorView::attach() {
    if (!host_ || !host_->madeWeb()) {
        return;
    }
    QWidget* web = host_->madeWeb();
    if (web->parentWidget() == this) {
        return;
    }
    if (QWidget* previous = web->parentWidget(); previous && previous->layout()) {
        previous->layout()->removeWidget(web);
    }
    web->setParent(this);
    layout()->addWidget(web);
    web->show();
    applyZoom();
    showStopped();
    if (host_->ready()) {
        handOver();
    }
}

bool CalculatorView::showsStopped() const {
    return stopped_ && !stopped_->isHidden();
}

void CalculatorView::showStopped() {
    const bool stopped = host_ && host_->stopped();
    if (stopped && !stopped_) {
        stopped_ = new QLabel(Loc::t("The calculator page stopped working. Choose another page, then come "
                                     "back to the calculator to try again."),
                              this);
        stopped_->setObjectName(QStringLiteral("calculatorStopped"));
        stopped_->setAlignment(Qt::AlignCenter);
        stopped_->setWordWrap(true);
        stopped_->setContentsMargins(24, 24, 24, 24);
        Theme::useSecondaryText(stopped_);
        layout()->addWidget(stopped_);
    }
    if (stopped_) {
        stopped_->setVisible(stopped);
    }
    if (!holdsWeb()) {
        return;
    }
    QWidget* web = host_->madeWeb();
    if (stopped && !web->isHidden()) {
        // The keyboard focus stays in this box: hiding the web view with the focus in it would pass the
        // focus on to the sidebar, whose type-ahead would change the page with the next keys typed.
        QWidget* focused = window()->focusWidget();
        setFocusProxy(nullptr);
        if (focused && (focused == this || isAncestorOf(focused))) {
            setFocus(Qt::OtherFocusReason);
        }
    }
    web->setVisible(!stopped);
}

void CalculatorView::keyPressEvent(QKeyEvent* event) {
    keep(event);
}

void CalculatorView::keyReleaseEvent(QKeyEvent* event) {
    keep(event);
}

void CalculatorView::keep(QKeyEvent* event) {
    // Once the page takes input, what reaches this box is what the page left unused (the web view
    // passes it up to its parent): it goes on up as from any other widget.
    // Nor is anything kept for a page that has stopped: no page comes to take it.
    if (replaying_ || (!handing_ && host_ && host_->ready() && holdsWeb()) || (host_ && host_->stopped())) {
        event->ignore();
        return;
    }
    if (early_.size() < mostKeysKept) {
        early_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
    }
    event->accept();
}

bool CalculatorView::eventFilter(QObject* watched, QEvent* event) {
    // Typed while the kept keys wait for the page's focus: they join the keys kept, behind them.
    if (watched == handing_ && !replaying_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        keep(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CalculatorView::handOver() {
    showStopped();
    if (!holdsWeb() || handing_) {
        return;
    }
    QWidget* web = host_->madeWeb();
    // The window's focus, whether or not the window is active now.
    const bool focused = window()->focusWidget() == this;
    setFocusProxy(web);
    if (focused) {
        web->setFocus(Qt::OtherFocusReason);
    }
    if (early_.empty()) {
        return;
    }
    // The web view's own input widget takes the keys, as it takes them from the keyboard. The page
    // places its caret when it gets the focus, a moment after the web view does; keys that arrive
    // before then are typed where no caret is yet.
    handing_ = web->focusProxy() ? web->focusProxy() : web;
    handing_->installEventFilter(this);
    QElapsedTimer waited;
    waited.start();
    awaitWebFocus(waited);
}

void CalculatorView::awaitWebFocus(QElapsedTimer waited) {
    QPointer<CalculatorView> self(this);
    host_->runScript(QStringLiteral("document.hasFocus()"), [self, waited](const QVariant& focused) {
        if (!self || !self->handing_) {
            return;
        }
        // A window that never becomes active never gives the page the focus; the keys go all the same.
        if (!focused.toBool() && waited.elapsed() < webFocusLimitMs && self->host_ && self->host_->ready()) {
            self->awaitWebFocus(waited);
            return;
        }
        self->replay();
    });
}

void CalculatorView::replay() {
    QPointer<QWidget> target = std::exchange(handing_, nullptr);
    if (!target) {
        return;
    }
    target->removeEventFilter(this);
    replaying_ = true;
    for (const auto& key : std::exchange(early_, {})) {
        QCoreApplication::sendEvent(target, key.get());
        if (!target) {
            break;
        }
    }
    replaying_ = false;
}

void CalculatorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The one web view goes to the page view shown last.
    attach();
}

void CalculatorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyZoom();
}

void CalculatorView::applyZoom() {
    if (!holdsWeb() || width() <= 0 || height() <= 0) {
        return;
    }
    // A box in a layout that has not placed it yet has the size every new widget is born with, which Qt
    // hands to it as it is shown, before the layout gives the box its place. A zoom from that size
    // would have the page laid out and drawn at it and then once more at the pane's own, each time the
    // calculator is chosen again, with the pictures of both kept by the engine for some seconds.
    if (!isWindow() && parentWidget()->layout() && !testAttribute(Qt::WA_Resized)) {
        return;
    }
    const double zoom = CalculatorZoom::factor(QSizeF(size()));
    if (std::abs(host_->webZoom() - zoom) > 0.001) {
        host_->setWebZoom(zoom);
        oskelTrace(QStringLiteral("calculator zoom ") + CalculatorZoom::text(zoom));
    }
}
