#pragma once

// A click-to-copy value drawn as a tinted capsule: the text in the caption font and a copy symbol,
// both in the tint, on the tint at 12 % (24 % while copied). A click puts the text on the clipboard
// exactly as shown and turns the symbol into a check mark until 0.5 s after the latest click.

#include "MirvoApp/Base/Scheduler.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <memory>

class CopyMark;

class CopyChip : public QAbstractButton {
    Q_OBJECT

public:
    CopyChip(QString text, const QColor& tint, QWidget* parent = nullptr,
             std::shared_ptr<Scheduler> scheduler = nullptr);

    const QString& chipText() const { return text_; }
    void setChipText(const QString& text);
    void setTint(const QColor& tint);
    /// Whether the check mark shows.
    bool copied() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void copy();
    /// Tells the tool tip, the screen reader and the layout about the text.
    void showText();
    QFont textFont() const;

    QString text_;
    QColor tint_;
    CopyMark* mark_;
};
