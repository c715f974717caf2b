/*
 * Puts the stopwatch and the countdown timer into display text and passes the buttons' actions to
 * the clock state, which holds the times. The clock's changes are passed on as this model's own
 * signal, and the faces, laps and titles are read from the clock at each call. The chosen tab is
 * also written to the application's store, from which appear() reads it back.
 */
#include "MirvoApp/Views/Stopwatch/StopwatchModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/RememberedTab.h"
#include "MirvoCore/Text/RawValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

QString twoDigits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace {

// The lookup in tabFromRaw() needs these exact names, so a tab stored under a name that is later
// changed would no longer be found.
constexpr auto tabNames = rawValues<StopwatchModel::Tab>(
    {{StopwatchModel::Tab::stopwatch, "stopwatch"}, {StopwatchModel::Tab::timer, "timer"}});

constexpr RememberedTab<StopwatchModel::Tab> rememberedTab{
    "tab.stopwatch", StopwatchModel::Tab::stopwatch, StopwatchModel::rawValue, StopwatchModel::tabFromRaw};

} // namespace

std::string_view StopwatchModel::rawValue(Tab tab) {
    return tabNames.raw(tab);
}

std::optional<StopwatchModel::Tab> StopwatchModel::tabFromRaw(std::string_view raw) {
    return tabNames.find(raw);
}

QString StopwatchModel::show(double seconds, bool hundredths) {
    // The clock never reads below zero; a value that is not a time reads as nothing elapsed.
    if (!std::isfinite(seconds) || seconds < 0) {
        seconds = 0;
    }
    // Fractions are cut, not rounded, so the face does not run ahead of the time. 3725.5 gives
    // 3725 whole seconds and 50 hundredths, shown as "1:02:05.50"; below 3600 the hour is left
    // out, and 65 reads "01:05".
    const auto whole = static_cast<std::int64_t>(std::trunc(seconds));
    const auto cents = static_cast<std::int64_t>(std::trunc((seconds - double(whole)) * 100));
    const std::int64_t minutes = (whole % 3600) / 60;
    const std::int64_t secs = whole % 60;
    QString text = whole < 3600
                       ? twoDigits(minutes) + u':' + twoDigits(secs)
                       : QString::number(whole / 3600) + u':' + twoDigits(minutes) + u':' + twoDigits(secs);
    if (hundredths) {
        text += u'.' + twoDigits(cents);
    }
    return text;
}

StopwatchModel::StopwatchModel(AppModel& model, ClockState& clock, QObject* parent)
    : QObject(parent), model_(model), clock_(clock) {
    connect(&clock_, &ClockState::changed, this, &StopwatchModel::changed);
}

void StopwatchModel::setTab(Tab tab) {
    tab_ = tab;
    rememberedTab.write(model_.store(), tab);
    emit changed();
}

void StopwatchModel::appear() {
    tab_ = rememberedTab.read(model_.store());
    emit changed();
}

// Each field is clamped by itself and nothing carries over: 75 minutes become 59, not 1 hour 15.
void StopwatchModel::keepInRange(StopwatchInputs& inputs) {
    inputs.hours = std::clamp<long long>(inputs.hours, 0, 23);
    inputs.minutes = std::clamp<long long>(inputs.minutes, 0, 59);
    inputs.seconds = std::clamp<long long>(inputs.seconds, 0, 59);
}

void StopwatchModel::start() {
    if (canStart()) {
        clock_.startTimer(double(entrySeconds()));
    }
}

void StopwatchModel::startPreset(int minutes) {
    // Split because the minutes field holds at most 59: a preset of 90 becomes 1 hour 30 minutes.
    edit([minutes](StopwatchInputs& inputs) { inputs = {minutes / 60, minutes % 60, 0}; });
    start();
}

QString StopwatchModel::stopwatchFace() const {
    return show(clock_.swElapsed(), true);
}

bool StopwatchModel::stopwatchRunning() const {
    return clock_.swStart().has_value();
}

QString StopwatchModel::primaryTitle() const {
    if (stopwatchRunning()) {
        return Loc::t("Stop");
    }
    // Time banked from an earlier run means the stopwatch was stopped, not reset.
    return Loc::t(clock_.swBanked() > 0 ? "Resume" : "Start");
}

bool StopwatchModel::canReset() const {
    return !stopwatchRunning() && clock_.swBanked() != 0;
}

std::vector<StopwatchModel::LapRow> StopwatchModel::lapRows() const {
    const std::vector<double>& laps = clock_.laps();
    std::vector<LapRow> rows;
    rows.reserve(laps.size());
    for (std::size_t i = 0; i < laps.size(); ++i) {
        // Laps are stored newest first as total times, so a lap's length is its total less the
        // next entry's, and the oldest is measured from 0. Totals of 30 and 12.5 give "Lap 2" with
        // +00:17.50 and "Lap 1" with +00:12.50.
        const double older = i + 1 < laps.size() ? laps[i + 1] : 0.0;
        rows.push_back({Loc::t(QStringLiteral("Lap %1").arg(laps.size() - i)),
                        u'+' + show(laps[i] - older, true), show(laps[i], true)});
    }
    return rows;
}

bool StopwatchModel::timerActive() const {
    // A paused timer has no end time, so the time left at the pause is what still marks it as
    // active.
    return clock_.tEnd().has_value() || clock_.tLeftWhenPaused() > 0;
}

bool StopwatchModel::timerRunning() const {
    return clock_.tEnd().has_value();
}

QString StopwatchModel::timerFace() const {
    // The time left rounded up to a whole second: a fresh five minutes shows 05:00 for its first second.
    return show(clock_.tLeft() + 0.999, false);
}

double StopwatchModel::progress() const {
    // The share already elapsed: 75 seconds left of 300 give 0.75. Testing the total first avoids
    // dividing by zero when no timer is set.
    return clock_.tTotal() > 0 ? std::clamp(1 - clock_.tLeft() / clock_.tTotal(), 0.0, 1.0) : 0.0;
}

QString StopwatchModel::timerPrimaryTitle() const {
    return Loc::t(timerRunning() ? "Pause" : "Resume");
}

void StopwatchModel::timerPrimary() {
    if (timerRunning()) {
        clock_.pauseTimer();
    } else {
        clock_.resumeTimer();
    }
}
