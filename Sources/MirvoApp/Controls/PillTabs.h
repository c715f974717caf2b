#pragma once

// The shared tab strip: pill-shaped buttons in a flow layout on a faintly tinted rounded strip, of
// which the one whose value equals the selection is filled with the tint. Labels are English and
// shown through Loc::t, never cut: a pill wider than the strip takes a line of its own. The page owns
// the selection (and where it is stored); a click writes it, also when the pill was already selected.
//
//     auto* tabs = new PillTabs({{QStringLiteral("units"), QStringLiteral("Units"),
//     QStringLiteral("ruler.fill")},
//                                {QStringLiteral("currency"), QStringLiteral("Currency"),
//                                QStringLiteral("banknote.fill")}},
//                               tint);
//     tabs->setSelection(QStringLiteral("units"));
//     connect(tabs, &PillTabs::activated, page, [](const QVariant& value) { ... });

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

class FlowLayout;

struct PillOption {
    QVariant value;
    QString label;       ///< English
    QString systemImage; ///< symbol name; may be empty
};

/// One pill: symbol and label, 14 points left and right, 9 above and below.
class Pill : public QAbstractButton {
    Q_OBJECT

public:
    Pill(const PillOption& option, const QColor& tint, QWidget* parent = nullptr);

    const PillOption& option() const { return option_; }
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    void setTint(const QColor& tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    PillOption option_;
    QString shown_;
    QColor tint_;
    bool selected_ = false;
};

class PillTabs : public QWidget {
    Q_OBJECT

public:
    PillTabs(std::vector<PillOption> options, const QColor& tint, QWidget* parent = nullptr);

    /// Sets the selection without emitting anything (the page's side of the binding).
    void setSelection(const QVariant& value);
    const QVariant& selection() const { return selection_; }
    void setTint(const QColor& tint);
    const std::vector<Pill*>& pills() const { return pills_; }

signals:
    /// A click wrote the selection (it may equal the previous one).
    void activated(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Pill*> pills_;
    QVariant selection_;
    FlowLayout* flow_;
};
