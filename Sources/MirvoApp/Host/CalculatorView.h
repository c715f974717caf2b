#pragma once

// The calculator module's page: the box in the detail pane that shows the host's one web view and
// scales the page with the size of the pane. The page view never owns the web view; it borrows it
// and hands it back when it goes, so the next page view takes the same, already loaded page. Nor does
// it make it: a page view shown before the window entry has made the web view (the calculator is the
// page the program starts on) takes it as soon as it exists.
//
// Typing goes to the sheet from the start: the page view the window opens on holds the keyboard focus,
// keeps the keys typed while the page is still loading, and once the page says "ready" gives the focus
// to the page and hands it those keys in the order they were typed.
//
// A page whose process kept ending before it was ready is not reloaded any more (CalculatorHost::stopped):
// the box says so in place of the empty page, and the next page view, when the user comes back to the
// calculator, has the host try again.

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QElapsedTimer;
class QKeyEvent;
class QLabel;

class CalculatorHost;
struct PageContext;

namespace CalculatorZoom {

/// The page zoom for a pane of this size in logical pixels: the smaller of height ÷ 640 and
/// width ÷ 600, kept between 1 and 2.5 and snapped to a multiple of 0.05.
double factor(QSizeF pane);
/// The shortest decimal text that reads back as exactly `zoom`, always with a decimal point:
/// "1.0", "1.15", "2.5".
QString text(double zoom);

} // namespace CalculatorZoom

class CalculatorView final : public QWidget {
    Q_OBJECT

public:
    /// Without the context's calculator host (tests of other pages) the box stays empty.
    explicit CalculatorView(const PageContext& context, QWidget* parent = nullptr);
    ~CalculatorView() override;

    /// Moves the host's web view, once it exists, into this box, filling it.
    void attach();
    /// Whether the web view is in this box now.
    bool holdsWeb() const;
    /// How many key events typed before the page was ready wait for it.
    std::size_t waitingKeys() const { return early_.size(); }
    /// Whether the box shows that the page stopped, in place of the web view.
    bool showsStopped() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyZoom();
    /// Shows the stopped page's message in place of the web view while the host has stopped, and the
    /// web view again once it has not.
    void showStopped();
    void keep(QKeyEvent* event);
    /// Once the page takes input: focus given to this box goes to the page, and the keys kept go to it
    /// once the page has the focus.
    void handOver();
    void awaitWebFocus(QElapsedTimer waited);
    void replay();

    // Keys typed before the page could take them, in the order typed.
    std::vector<std::unique_ptr<QKeyEvent>> early_;
    // The web view's input widget while the keys kept wait for the page's focus.
    QPointer<QWidget> handing_;
    bool replaying_ = false;
    // Made only when a page has stopped.
    QLabel* stopped_ = nullptr;

    // The host may end first, when the application quits with this page on screen.
    QPointer<CalculatorHost> host_;
};
