#pragma once

// The small texts of the calendar's grids (weekday names, week numbers), drawn by one light widget
// each instead of a label, as the grids hold many of them.

#include <QFont>
#include <QString>
#include <QWidget>

/// A short line of text in a fixed system font, drawn in the secondary or (faint) tertiary colour of the
/// appearance at the moment it paints, centred in a box of a fixed height.
class GridText final : public QWidget {
    Q_OBJECT

public:
    GridText(double points, QFont::Weight weight, bool faint, double height, QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString text_;
    double points_;
    QFont::Weight weight_;
    bool faint_;
    double height_;
};
