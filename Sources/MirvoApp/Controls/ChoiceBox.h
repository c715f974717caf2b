#pragma once

// A combo box whose list is made when it is first opened. QComboBox makes its list (a popup window with
// its view and scrollers) at its first change of font, to give the list that font, so every box a page
// sets in its own font made a list nobody had opened. A font set before the box was ever measured makes
// no list here: the list takes the box's font as it opens, as QComboBox gives it. Once measured, a change
// of font is QComboBox's, which measures the box again.
//
//     auto* box = new ChoiceBox;
//     Zoom::setFont(box, Theme::Font::body);   // makes no list

#include <QComboBox>

class ChoiceBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

    /// Whether the list has been made (for tests).
    bool listMade() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable bool measured_ = false;
};
