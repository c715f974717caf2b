#include "MirvoApp/Shell/PagesAhead.h"

#include "MirvoApp/Base/HeapRelease.h"
#include "MirvoApp/Controls/MeasuredBox.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Views/Translate/TranslateView.h"
#include "MirvoCore/Dates/Hijri.h"

#include <QTimer>

#include <exception>
#include <future>
#include <system_error>
#include <thread>

namespace {

/// How long after the first picture the work starts at the latest, when the calculator page's view has
/// not been made by then (a slow machine).
constexpr int latestStartMs = 3000;

} // namespace

struct PagesAhead::State {
    bool started = false;
    std::thread thread;
};

PagesAhead* PagesAhead::install(MainWindow& window, CalculatorHost* calculator) {
    auto* ahead = new PagesAhead(&window);
    QObject::connect(&window, &MainWindow::firstPainted, ahead, [ahead, calculator] {
        if (!calculator || calculator->hasWeb()) {
            // After what else waits for the first picture (the web engine's library starts loading).
            QTimer::singleShot(0, ahead, &PagesAhead::start);
            return;
        }
        // Once the calculator page's library is loaded and its view made, while its page loads in the
        // engine's own processes.
        QObject::connect(calculator, &CalculatorHost::webMade, ahead, &PagesAhead::start);
        QObject::connect(calculator, &CalculatorHost::webUnavailable, ahead, &PagesAhead::start);
        QTimer::singleShot(latestStartMs, ahead, &PagesAhead::start);
    });
    return ahead;
}

PagesAhead::PagesAhead(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {}

PagesAhead::~PagesAhead() {
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}

bool PagesAhead::started() const {
    return state_->started;
}

void PagesAhead::start() {
    if (state_->started) {
        return;
    }
    state_->started = true;
    // The names and their font are read here, on the main thread; a translate page already made has
    // measured them.
    const TranslateView::PickerNames pickers = TranslateView::pickerNames();
    std::vector<QStringList> lists;
    for (const QStringList& names : pickers.lists) {
        if (!MeasuredBox::known(pickers.font, names)) {
            lists.push_back(names);
        }
    }
    std::promise<std::vector<int>> widths;
    std::shared_future<std::vector<int>> measured = widths.get_future().share();
    auto work = [font = MeasuredBox::fontForThread(pickers.font), lists,
                 widths = std::move(widths)]() mutable {
        try {
            widths.set_value(lists.empty() ? std::vector<int>() : MeasuredBox::widestNames(font, lists));
        } catch (...) {
            widths.set_exception(std::current_exception());
        }
        Hijri::prepare();
    };
    try {
        state_->thread = std::thread([work = std::move(work)]() mutable {
            // The fonts loaded to measure the names are freed only as the thread that loaded them ends,
            // into that thread's own heap, which the C library keeps for the threads to come: some
            // megabytes held for the rest of the run unless given back. So the work has a thread of its
            // own, and its heap's free pages go back to the system once that thread has ended.
            try {
                std::thread measuring([&work] { work(); });
                measuring.join();
            } catch (const std::system_error&) {
                work();
            }
            HeapRelease::now();
        });
    } catch (const std::system_error&) {
        // No thread to spare: each page does its part on its first visit, as it always could.
        return;
    }
    if (!lists.empty()) {
        MeasuredBox::expect(pickers.font, lists, measured);
    }
}
