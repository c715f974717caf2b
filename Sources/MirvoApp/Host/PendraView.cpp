/*
 * Moves the host's single web view between page boxes and keeps its zoom in step with the box that
 * holds it. attach() runs on construction, on the host's webMade signal and on each show, and does
 * nothing until the web view exists. Resizing ends in applyZoom(), which acts only while this box
 * holds the view.
 */
#include "MirvoApp/Host/PendraView.h"

#include "MirvoApp/Host/PendraHost.h"
#include "MirvoApp/Host/TraceLog.h"

#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace PendraZoom {

// A pane 900 wide and 750 high gives min(1.171875, 1.5); times 20 that is 23.4375, rounded to 23,
// so the zoom is 1.15.
double factor(QSizeF pane) {
    double z = std::min(pane.height() / 640.0, pane.width() / 600.0);
    z = std::clamp(z, 1.0, 2.5);
    // std::round takes halves away from zero.
    return std::round(z * 20.0) / 20.0;
}

QString text(double zoom) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, zoom);
    // std::to_chars writes no terminating null, so the length comes from the end pointer it
    // returns.
    QString shortest = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!shortest.contains(u'.') && !shortest.contains(u'e')) {
        shortest += QStringLiteral(".0");
    }
    return shortest;
}

} // namespace PendraZoom

PendraView::PendraView(PendraHost& host, QWidget* parent) : QWidget(parent), host_(&host) {
    setObjectName(QStringLiteral("calculatorPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    oskelTrace(QStringLiteral("calculator view"));
    connect(&host, &PendraHost::webMade, this, &PendraView::attach);
    attach();
}

PendraView::~PendraView() {
    // The web view outlives every page view: take it out before this box deletes its children.
    if (holdsWeb()) {
        QWidget* web = host_->madeWeb();
        layout()->removeWidget(web);
        // Without a parent the web view survives this box; the host deletes it in its own
        // destructor.
        web->setParent(nullptr);
    }
}

bool PendraView::holdsWeb() const {
    return host_ && host_->madeWeb() && host_->madeWeb()->parentWidget() == this;
}

void PendraView::attach() {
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
    // setParent() hides the widget it moves, so it has to be shown again.
    web->show();
    applyZoom();
}

void PendraView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The one web view goes to the page view shown last.
    attach();
}

void PendraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyZoom();
}

void PendraView::applyZoom() {
    if (!holdsWeb() || width() <= 0 || height() <= 0) {
        return;
    }
    const double zoom = PendraZoom::factor(QSizeF(size()));
    // Factors lie 0.05 apart, so resizes within one step leave the page's zoom untouched.
    if (std::abs(host_->pageZoom() - zoom) > 0.001) {
        host_->setPageZoom(zoom);
        oskelTrace(QStringLiteral("calculator zoom ") + PendraZoom::text(zoom));
    }
}
