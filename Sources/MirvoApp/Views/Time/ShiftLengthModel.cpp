/*
 * Works out a shift's length, with optional pay and comparison to a standard day, from the inputs
 * on every call. rows(), breakLongerThanShift() and emptyText() all rest on result(), so the list
 * and the text shown in its place agree.
 */
#include "MirvoApp/Views/Time/ShiftLengthModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <algorithm>

ShiftLengthModel::ShiftLengthModel(QObject* parent) : QObject(parent) {}

void ShiftLengthModel::keepInRange(ShiftLengthInputs& inputs) {
    // 1440 minutes is a whole day: an entry of 1500 becomes 1440 and −5 becomes 0.
    inputs.breakMinutes = std::clamp(inputs.breakMinutes, 0LL, 1440LL);
}

void ShiftLengthModel::swap() {
    edit([](ShiftLengthInputs& inputs) { std::swap(inputs.start, inputs.end); });
}

std::optional<TimeMath::ClockDuration> ShiftLengthModel::result() const {
    // The text is parsed only while its switch is on, so a leftover rate has no effect.
    const std::optional<Decimal> rate =
        inputs_.applyRate ? Num::parse(toStdString(inputs_.rateText)) : std::nullopt;
    const std::optional<Decimal> standard =
        inputs_.compareToStandardDay ? Num::parse(toStdString(inputs_.standardHoursText)) : std::nullopt;
    return TimeMath::duration(inputs_.start, inputs_.end, inputs_.breakMinutes, rate, standard);
}

bool ShiftLengthModel::breakLongerThanShift() const {
    const auto shift = result();
    return shift && shift->netSeconds < 0;
}

std::vector<ResultRow> ShiftLengthModel::rows() const {
    const auto shift = result();
    // A net of exactly 0 still gives rows; only a negative one empties the list.
    return shift && shift->netSeconds >= 0 ? shift->rows() : std::vector<ResultRow>{};
}

QString ShiftLengthModel::emptyText() const {
    return breakLongerThanShift() ? QStringLiteral("The break is longer than the shift.")
                                  : QStringLiteral("Enter values above to see results.");
}

QString ShiftLengthModel::title() const {
    return toQString(inputs_.start.display24() + " \u2192 " + inputs_.end.display24());
}
