#pragma once

// The library's side of the calculator host (see Host/CalculatorWeb.h): the page's web view, its
// profile, the "pendra" scheme and the web channel.

#include "MirvoApp/Host/CalculatorWeb.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <utility>

class CalculatorFiles;
class CalculatorWebPage;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

class CalculatorWebEngine final : public QObject, public CalculatorWeb {
    Q_OBJECT

public:
    CalculatorWebEngine();
    ~CalculatorWebEngine() override;

    QWidget* make(const Setup& setup) override;
    void run(const QString& script, std::function<void(const QVariant&)> done) override;
    void setZoom(double zoom) override;
    void reload() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Tells the page, and every document it loads from now on, the window's appearance.
    void followAppearance();

    Events events_;
    bool dark_ = false;
    QWebEngineProfile* profile_ = nullptr;
    CalculatorFiles* files_ = nullptr;
    QWebChannel* channel_ = nullptr;
    QObject* endpoint_ = nullptr;
    CalculatorWebPage* webPage_ = nullptr;
    QPointer<QWebEngineView> view_;
    /// The gate's answer for a paste key whose shortcut was offered (its combination, and whether it was
    /// refused), for the press that follows.
    std::optional<std::pair<int, bool>> pasteAnswer_;
};

extern "C" {
/// The entry point the program looks up: a new, empty host half (no web view yet).
Q_DECL_EXPORT CalculatorWeb* mirvo_make_calculator_web();
}
