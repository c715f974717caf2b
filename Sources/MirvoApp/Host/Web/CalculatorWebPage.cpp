#include "MirvoApp/Host/Web/CalculatorWebPage.h"

#include "MirvoApp/Host/Web/CalculatorFiles.h"

#include <QDesktopServices>
#include <QWebEngineView>

CalculatorWebPage::Navigation CalculatorWebPage::decide(const QUrl& url) {
    if (url.isEmpty()) {
        return Navigation::allow;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(CalculatorFiles::scheme())) {
        return Navigation::allow;
    }
    if (scheme == QLatin1String("https")) {
        return Navigation::openOutside;
    }
    return Navigation::refuse;
}

CalculatorWebPage::CalculatorWebPage(QWebEngineProfile* profile, FileChooser chooser, QObject* parent)
    : QWebEnginePage(profile, parent), chooser_(std::move(chooser)) {}

bool CalculatorWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    switch (decide(url)) {
    case Navigation::allow:
        return true;
    case Navigation::openOutside:
        QDesktopServices::openUrl(url);
        return false;
    case Navigation::refuse:
        return false;
    }
    return false;
}

QStringList CalculatorWebPage::chooseFiles(FileSelectionMode mode, const QStringList&, const QStringList&) {
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple) {
        return {};
    }
    QWidget* parent = nullptr;
    if (auto* view = qobject_cast<QWebEngineView*>(QWebEngineView::forPage(this))) {
        parent = view->isVisible() ? view : nullptr;
    }
    return chooser_ ? chooser_(parent, mode == FileSelectOpenMultiple) : QStringList{};
}
