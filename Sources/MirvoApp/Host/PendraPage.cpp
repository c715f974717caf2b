/*
 * Decides where the calculator page may navigate and answers its requests for files. Every
 * navigation request passes through decide(), and only an allowed one loads in the view; an https
 * address is handed to the desktop instead. File requests go to chooser_, which starts out as
 * choosePictures() and gets the view as parent only while that is visible.
 */
#include "MirvoApp/Host/PendraPage.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Host/PendraFiles.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QImageReader>
#include <QWebEngineView>

// Only the scheme counts, not host or path: `http:` and `file:` addresses, for example, fall
// through to refuse.
PendraPage::Navigation PendraPage::decide(const QUrl& url) {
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

QStringList PendraPage::choosePictures(QWidget* parent, bool multiple) {
    QFileDialog dialog(parent ? parent->window() : nullptr);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // One filter with every picture type the program can read, and nothing else to choose.
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats()) {
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix));
    }
    dialog.setNameFilter(Loc::t("Images") + QStringLiteral(" (") + patterns.join(u' ') + u')');
    // Without a parent there is no single window to block, so the dialog blocks the whole
    // application.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

PendraPage::PendraPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), chooser_(&PendraPage::choosePictures) {}

bool PendraPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    switch (decide(url)) {
    case Navigation::allow:
        return true;
    case Navigation::openOutside:
        QDesktopServices::openUrl(url);
        // False cancels the load in the view, so the calculator stays while the link opens
        // elsewhere.
        return false;
    case Navigation::refuse:
        return false;
    }
    return false;
}

QStringList PendraPage::chooseFiles(FileSelectionMode mode, const QStringList&, const QStringList&) {
    // Any other mode, such as a folder upload, gets an empty list, just like a cancelled dialog.
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple) {
        return {};
    }
    QWidget* parent = nullptr;
    if (auto* view = qobject_cast<QWebEngineView*>(QWebEngineView::forPage(this))) {
        parent = view->isVisible() ? view : nullptr;
    }
    return chooser_ ? chooser_(parent, mode == FileSelectOpenMultiple) : QStringList{};
}
