/*
 * Joins a number box to a pair of up and down arrows that share one range. The box holds the only
 * copy of the number: typing, setValue() and step() all go through it, and the arrows' enabled
 * state is worked out from it again after each. Numbers set from code or by an arrow are clamped
 * first, so the range's first must not exceed its second.
 */
#include "MirvoApp/Controls/StepperField.h"

#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QToolButton* arrow(const QString& name, const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(Symbols::icon(symbol, Theme::primaryText(Theme::isDark(parent)), 9));
    // Holding the arrow down repeats clicked(), so each repeat is another step.
    button->setAutoRepeat(true);
    // A click leaves the keyboard focus where it was, so the box can stay in editing.
    button->setFocusPolicy(Qt::NoFocus);
    Zoom::setFixedSize(button, 18, 14);
    return button;
}

} // namespace

StepperField::StepperField(long long value, IntField::Range range, QString placeholder, double width,
                           QWidget* parent)
    : QWidget(parent), range_(range), field_(new IntField(std::clamp(value, range.first, range.second), range,
                                                          std::move(placeholder), width, this)) {
    setObjectName(QStringLiteral("stepperField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 6);
    auto* stepper = new QWidget(this);
    stepper->setObjectName(QStringLiteral("stepper"));
    auto* column = new QVBoxLayout(stepper);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    up_ = arrow(QStringLiteral("stepUp"), QStringLiteral("chevron.up"), stepper);
    down_ = arrow(QStringLiteral("stepDown"), QStringLiteral("chevron.down"), stepper);
    column->addWidget(up_);
    column->addWidget(down_);
    row->addWidget(field_, 0, Qt::AlignVCenter);
    row->addWidget(stepper, 0, Qt::AlignVCenter);
    connect(field_, &IntField::valueChanged, this, [this](long long number) {
        updateButtons();
        emit valueChanged(number);
    });
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    updateButtons();
}

void StepperField::setValue(long long value) {
    field_->setValue(std::clamp(value, range_.first, range_.second));
    updateButtons();
}

void StepperField::step(int by) {
    // Steps start from the number the box holds, even while its text is being edited.
    const long long target = std::clamp(field_->value() + by, range_.first, range_.second);
    // At a limit the clamp gives back the same number: with range 1 to 10 and value 10, step(1)
    // makes 11, clamped to 10, and returns without a signal.
    if (target == field_->value()) {
        return;
    }
    field_->setValue(target);
    updateButtons();
    emit valueChanged(target);
}

void StepperField::updateButtons() {
    // With range 1 to 10, a value of 10 disables only the up arrow; a range of one number disables
    // both.
    up_->setEnabled(field_->value() < range_.second);
    down_->setEnabled(field_->value() > range_.first);
}
