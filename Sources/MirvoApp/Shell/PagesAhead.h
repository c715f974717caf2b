#pragma once

// What the first visit of some pages would otherwise wait for on the main thread, worked out ahead on a
// thread of its own once the program has started: the Hijri month table of the calendar page (ICU takes
// some tens of milliseconds to read it), and the widths of the translate page's language names, which
// load the fonts of some thirty scripts into the thread that measures them (see MeasuredBox).
//
// It starts after the window's first picture and after the calculator page's view is made (its library
// loaded on the way), while the page loads in the web engine's own processes, so that it delays neither
// and is done before a page is likely to be chosen. The work is the same a page's first visit would do:
// a page made before it ends waits for what is left of it, or does it itself when it has not started.

#include <QObject>

#include <memory>

class CalculatorHost;
class MainWindow;

class PagesAhead final : public QObject {
    Q_OBJECT

public:
    /// Starts the work once `window` has been painted and `calculator` (if any) has made its view or
    /// cannot.
    static PagesAhead* install(MainWindow& window, CalculatorHost* calculator);

    explicit PagesAhead(QObject* parent = nullptr);
    /// Waits for the thread.
    ~PagesAhead() override;

    /// Starts the thread now; once.
    void start();
    /// Whether the thread has been started.
    bool started() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
