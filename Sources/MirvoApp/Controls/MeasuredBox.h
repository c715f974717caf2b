#pragma once

// A combo box whose size is measured once a run for its names, font and style. Qt measures every name of
// a box for its size hint, and again for its minimum size, each time the box is made: a tenth of a
// frame for a box of some hundreds of names (the time zones, the currencies) on every opening of its
// page. The sizes are the ones Qt measures; its minimum is its size hint, as Qt's is for a box with no
// minimum contents length (Qt keeps the minimum it measured first when the names change; this one
// follows them). The names are measured on a thread of their own, so that fonts loaded only to measure
// them (the languages' own names on the translate page) do not stay loaded in the window.
//
//     auto* zones = new MeasuredBox(row);
//     zones->setSizeAdjustPolicy(QComboBox::AdjustToContents);
//     zones->addItems(names);

#include "MirvoApp/Controls/ChoiceBox.h"

class MeasuredBox : public ChoiceBox {
    Q_OBJECT

public:
    using ChoiceBox::ChoiceBox;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize measure() const;
};
