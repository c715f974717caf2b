/*
 * Sorts each navigation by the scheme of its URL: the page's own scheme loads here, while an https
 * address goes to the desktop's browser and its load is turned down. Pastes pass the gate before
 * they reach the base class. File inputs get their paths from the injected chooser, cut down to
 * those that stat() reports as regular files.
 */
#include "MirvoApp/Host/Web/CalculatorWebPage.h"

#include "MirvoApp/Host/Web/CalculatorFiles.h"

#include <QDesktopServices>
#include <QFile>
#include <QWebEngineView>

#include <sys/stat.h>

CalculatorWebPage::Navigation CalculatorWebPage::decide(const QUrl& url) {
    // An empty URL has no scheme, so without this early answer it would end in refuse.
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

void CalculatorWebPage::triggerAction(WebAction action, bool checked) {
    // Only the two paste actions consult the gate; a false answer drops the action without a sign
    // to the caller.
    if ((action == Paste || action == PasteAndMatchStyle) && !mayPaste()) {
        return;
    }
    QWebEnginePage::triggerAction(action, checked);
}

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
    // Other modes, such as picking a folder, end with no files before the chooser is asked.
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple) {
        return {};
    }
    QWidget* parent = nullptr;
    // A view that is absent or hidden gives the chooser a null parent.
    if (auto* view = qobject_cast<QWebEngineView*>(QWebEngineView::forPage(this))) {
        parent = view->isVisible() ? view : nullptr;
    }
    return chooser_ ? ordinaryFiles(chooser_(parent, mode == FileSelectOpenMultiple)) : QStringList{};
}

QStringList CalculatorWebPage::ordinaryFiles(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        // stat() only looks: it never opens the file, so a FIFO cannot make it wait.
        struct stat status {};
        // stat() follows links, so a link to a regular file passes, while a dangling link makes
        // the call fail and is dropped.
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)) {
            files.append(path);
        }
    }
    return files;
}
