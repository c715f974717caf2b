#pragma once

// The calculator page's web page: where it may navigate, and which files its file inputs may pick.

#include <QStringList>
#include <QWebEnginePage>

#include <functional>

class CalculatorWebPage final : public QWebEnginePage {
    Q_OBJECT

public:
    enum class Navigation { allow, openOutside, refuse };

    /// The rule for every navigation: the page's own scheme stays, "https" goes to the user's
    /// browser, everything else is refused and opens nothing.
    static Navigation decide(const QUrl& url);

    /// Asks the user for picture files: several when `multiple`; the chosen paths, or none on cancel.
    using FileChooser = std::function<QStringList(QWidget* parent, bool multiple)>;

    /// A page whose file inputs ask `chooser` (none: they get no files).
    CalculatorWebPage(QWebEngineProfile* profile, FileChooser chooser, QObject* parent);

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    /// Asked before the page's own paste runs (see CalculatorWeb::Setup::mayPaste); none lets it run.
    void setPasteGate(std::function<bool()> gate) { pasteGate_ = std::move(gate); }
    /// Whether a paste may go on: the gate's answer, or true without one.
    bool mayPaste() const { return !pasteGate_ || pasteGate_(); }

    /// The paste actions (the context menu's Paste) ask the gate first.
    void triggerAction(WebAction action, bool checked = false) override;

    /// The paths that name ordinary files (through links too). The page reads what it is handed, and a
    /// FIFO or a device would keep that reading waiting for good, so they never reach it.
    static QStringList ordinaryFiles(const QStringList& paths);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    FileChooser chooser_;
    std::function<bool()> pasteGate_;
};
