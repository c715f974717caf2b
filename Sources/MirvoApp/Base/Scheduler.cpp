/*
 * Implements two clocks with delayed calls behind one interface: QtScheduler uses system time and
 * QTimers, ManualScheduler a microsecond counter moved by `advance`. Both take a negative delay as
 * zero. A manual call waits in `calls_` until the counter reaches its due time; running and
 * cancelling both mark it finished, and `advance` erases finished calls at its end.
 */
#include "MirvoApp/Base/Scheduler.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

namespace {

std::int64_t microseconds(double seconds) {
    return std::llround(std::max(seconds, 0.0) * 1e6);
}

class TimerCall final : public ScheduledCall {
public:
    explicit TimerCall(QTimer* timer) : timer_(timer) {}
    void cancel() override {
        if (timer_) {
            timer_->stop();
            timer_->deleteLater();
        }
    }

private:
    // The timer is deleted after it fires or along with its context, so a late `cancel` finds null
    // here instead of a dangling pointer.
    QPointer<QTimer> timer_;
};

} // namespace

double pausedDelay(double pause, double longest, double firstWaiting, double now) {
    // With `pause` 1, `longest` 5 and `firstWaiting` 100, the wait at 104.5 is 0.5 rather than 1,
    // and at 106 it is 0 rather than -1.
    return std::max(0.0, std::min(pause, firstWaiting + longest - now));
}

QDateTime localNow(const Scheduler& scheduler) {
    return QDateTime::fromMSecsSinceEpoch(std::llround(scheduler.now() * 1000));
}

std::shared_ptr<Scheduler> defaultScheduler() {
    static const auto shared = std::make_shared<QtScheduler>();
    return shared;
}

double QtScheduler::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

std::shared_ptr<ScheduledCall> QtScheduler::after(double seconds, QObject* context,
                                                  std::function<void()> work) {
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, context, [timer, work = std::move(work)] {
        // Deferred, as a timer must not be deleted while its own signal is being delivered.
        timer->deleteLater();
        work();
    });
    // Rounded up so the timer is not set shorter than asked: 400 microseconds become 1 ms, not 0.
    timer->start(std::chrono::milliseconds((microseconds(seconds) + 999) / 1000));
    return std::make_shared<TimerCall>(timer);
}

struct ManualScheduler::Call final : ScheduledCall {
    std::int64_t due = 0;
    std::uint64_t sequence = 0;
    QPointer<QObject> context;
    std::function<void()> work;
    bool finished = false;

    void cancel() override { finished = true; }
};

ManualScheduler::ManualScheduler(double start) : start_(start) {}

double ManualScheduler::now() const {
    return start_ + static_cast<double>(elapsedMicroseconds_) / 1e6;
}

std::shared_ptr<ScheduledCall> ManualScheduler::after(double seconds, QObject* context,
                                                      std::function<void()> work) {
    auto call = std::make_shared<Call>();
    call->due = elapsedMicroseconds_ + microseconds(seconds);
    call->sequence = nextSequence_++;
    call->context = context;
    call->work = std::move(work);
    calls_.push_back(call);
    return call;
}

void ManualScheduler::advance(double seconds) {
    const std::int64_t target = elapsedMicroseconds_ + microseconds(seconds);
    for (;;) {
        // A call may schedule further calls, so the earliest is looked up afresh each time.
        std::shared_ptr<Call> next;
        for (const auto& call : calls_) {
            if (!call->finished && call->due <= target &&
                (!next || std::tie(call->due, call->sequence) < std::tie(next->due, next->sequence))) {
                next = call;
            }
        }
        if (!next) {
            break;
        }
        // The search is over by now, so the work may add to `calls_` without upsetting an
        // iteration.
        elapsedMicroseconds_ = std::max(elapsedMicroseconds_.load(), next->due);
        // Marked before the work runs, so `pendingCount` asked from inside it no longer counts
        // this call. A call whose context is gone is used up silently.
        next->finished = true;
        if (next->context) {
            next->work();
        }
    }
    elapsedMicroseconds_ = target;
    std::erase_if(calls_, [](const auto& call) { return call->finished; });
}

std::size_t ManualScheduler::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const auto& call) { return !call->finished; }));
}
