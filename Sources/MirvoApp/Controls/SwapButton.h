#pragma once

// A bordered button that exchanges two inputs of a page: the symbol "arrow.left.arrow.right" and a
// title, with a tooltip naming what is swapped. The caller exchanges its own values in `action`. With
// `alignsWithField` the button is pushed down by one section-label line plus 6 points, so it lines up
// with input fields that carry a caption above them.

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

class SwapButton : public QWidget {
    Q_OBJECT

public:
    /// `label` and `help` are English, shown through Loc::t.
    SwapButton(std::function<void()> action, QString label, QString help, bool alignsWithField,
               QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }

private:
    QPushButton* button_;
};
