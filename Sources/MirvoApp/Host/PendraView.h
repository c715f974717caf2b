#pragma once

// The calculator module's page: the box in the detail pane that shows the host's one web view and
// scales the page with the size of the pane. The page view never owns the web view; it borrows it
// and hands it back when it goes, so the next page view takes the same, already loaded page. Nor does
// it make it: a page view shown before the window entry has made the web view (the calculator is the
// page the program starts on) takes it as soon as it exists.

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

class PendraHost;

namespace PendraZoom {

/// The page zoom for a pane of this size in logical pixels: the smaller of height ÷ 640 and
/// width ÷ 600, kept between 1 and 2.5 and snapped to a multiple of 0.05.
double factor(QSizeF pane);
/// The shortest decimal text that reads back as exactly `zoom`, always with a decimal point:
/// "1.0", "1.15", "2.5".
QString text(double zoom);

} // namespace PendraZoom

class PendraView final : public QWidget {
    Q_OBJECT

public:
    explicit PendraView(PendraHost& host, QWidget* parent = nullptr);
    ~PendraView() override;

    /// Moves the host's web view, once it exists, into this box, filling it.
    void attach();
    /// Whether the web view is in this box now.
    bool holdsWeb() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyZoom();

    // The host may end first, when the application quits with this page on screen.
    QPointer<PendraHost> host_;
};
