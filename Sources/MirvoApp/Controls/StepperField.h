#pragma once

// A whole-number box with a stepper beside it: two small arrows that move the number one up or down
// within the range, the box and the arrows vertically centred, 6 points apart. The stepper carries no
// label of its own; pages put a caption above the pair (PageParts::captioned).
//
//     auto* years = new StepperField(5, {0, 50}, QStringLiteral("0"), 60);
//     Bind::field(years, *model, &LoanInputs::years);

#include "MirvoApp/Controls/IntField.h"

#include <QString>
#include <QWidget>

class QToolButton;

class StepperField : public QWidget {
    Q_OBJECT

public:
    StepperField(long long value, IntField::Range range, QString placeholder, double width,
                 QWidget* parent = nullptr);

    long long value() const { return field_->value(); }
    /// The page's side of the binding: never emits.
    void setValue(long long value);

    IntField* field() const { return field_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    /// One step up (`by` 1) or down (−1); nothing past either end of the range.
    void step(int by);

signals:
    /// The box or the stepper set a new value.
    void valueChanged(long long value);

private:
    void updateButtons();

    IntField::Range range_;
    IntField* field_;
    QToolButton* up_;
    QToolButton* down_;
};
