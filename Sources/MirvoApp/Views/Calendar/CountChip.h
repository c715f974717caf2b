#pragma once

// The counts beside the calendar's week view (working days, weekend days, holidays), each a chip in
// its colour.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

/// A small coloured dot and "5 working" beside it.
class CountChip : public QWidget {
    Q_OBJECT

public:
    CountChip(const QColor& color, QWidget* parent = nullptr);
    void setText(const QString& text);
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
};
