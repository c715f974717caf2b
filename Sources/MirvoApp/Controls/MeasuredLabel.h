#pragma once

// A label whose sizes are measured once a run for its text, font and settings. QLabel sets its text out
// anew for every size it is asked: its size hint, its minimum (three more settings of the text for a
// wrapping label) and its height at each width a layout tries. A page is made anew each time it is
// opened, with mostly the same texts, so those answers are kept for the whole run, shared by every
// label that asks the same question. The answers are QLabel's own: whatever they depend on is part of
// the question (text, format, font, alignment, wrapping, indent, margins, size limits, frame, text
// interaction, direction, resolution); a label showing a picture or with a buddy is measured by QLabel.
// A plain text on one line (not wrapped, not selectable, without frame or indent), whose three
// settings by QLabel all come to one size, is set out once.
//
//     auto* label = new MeasuredLabel(text, parent);
//     label->setWordWrap(true);

#include <QLabel>

class MeasuredLabel : public QLabel {
    Q_OBJECT

public:
    explicit MeasuredLabel(const QString& text = QString(), QWidget* parent = nullptr);
    explicit MeasuredLabel(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    /// The advance of the widest line of `text` in `font`, kept for the run as the sizes are.
    static double widestLine(const QString& text, const QFont& font);
    /// QFontMetricsF's horizontal advance of `text` in `font`; a text of one line is kept for the run.
    static double advance(const QString& text, const QFont& font);

    /// How many questions the run keeps answers for (for tests: it never passes a bound).
    static qsizetype keptQuestions();

protected:
    void paintEvent(QPaintEvent* event) override;
};
