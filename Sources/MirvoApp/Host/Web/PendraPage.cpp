/*
 * Keeps the page on its own scheme and serves its file inputs. The engine asks
 * acceptNavigationRequest() before a load; decide() sorts the URL by scheme, and only allow lets
 * the load go on.
 */
#include "MirvoApp/Host/Web/PendraPage.h"

#include "MirvoApp/Host/Web/PendraFiles.h"

#include <QDesktopServices>
#include <QWebEngineView>

PendraPage::Navigation PendraPage::decide(const QUrl& url) {
    // Without this case an empty URL, having no scheme, would be refused.
    if (url.isEmpty()) {
        return Navigation::allow;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(PendraFiles::scheme())) {
        return Navigation::allow;
    }
    if (scheme == QLatin1String("https")) {
        return Navigation::openOutside;
    }
    return Navigation::refuse;
}

PendraPage::PendraPage(QWebEngineProfile* profile, FileChooser chooser, QObject* parent)
    : QWebEnginePage(profile, parent), chooser_(std::move(chooser)) {}

bool PendraPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    switch (decide(url)) {
    case Navigation::allow:
        return true;
    case Navigation::openOutside:
        // The browser takes the address over, and the false that follows keeps the current
        // document in place.
        QDesktopServices::openUrl(url);
        return false;
    case Navigation::refuse:
        return false;
    }
    return false;
}

QStringList PendraPage::chooseFiles(FileSelectionMode mode, const QStringList&, const QStringList&) {
    // Only the two open modes reach the chooser; any other gets an empty list.
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple) {
        return {};
    }
    QWidget* parent = nullptr;
    if (auto* view = qobject_cast<QWebEngineView*>(QWebEngineView::forPage(this))) {
        parent = view->isVisible() ? view : nullptr;
    }
    return chooser_ ? chooser_(parent, mode == FileSelectOpenMultiple) : QStringList{};
}
