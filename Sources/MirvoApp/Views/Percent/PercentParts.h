#pragma once

// The small pieces of the percentage page that no other page shares: the free text field of the
// chain of changes, the chain's result lines, the row of preset buttons and the joining words of the
// solve row.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
struct ResultRow;

/// A labelled text field that takes any text: the caption above it (English, shown through Loc::t,
/// upper-cased) and the field, at most 320 points wide. It never checks its text; the placeholder is
/// shown as given.
class NumberFieldFree final : public QWidget {
    Q_OBJECT

public:
    NumberFieldFree(const QString& label, const QString& placeholder, QWidget* parent = nullptr);

    QLineEdit* box() const { return box_; }
    QLabel* caption() const { return caption_; }

private:
    QLabel* caption_;
    QLineEdit* box_;
};

/// One line of the chain of changes: the row's label (bold for a headline) and note at the leading
/// edge, its value at the trailing edge (in the tint for a headline), selectable as text. Label, note
/// and value go through Loc::t. A line can show another row of the same weight in place, so a long
/// chain is not rebuilt widget by widget on every keystroke.
class ChainLine final : public QWidget {
    Q_OBJECT

public:
    ChainLine(const ResultRow& row, const QColor& tint, QWidget* parent = nullptr);

    bool headline() const { return headline_; }
    /// Shows `row`, which has this line's weight.
    void setRow(const ResultRow& row);
    QLabel* labelText() const { return label_; }
    QLabel* noteText() const { return note_; }
    QLabel* valueText() const { return value_; }

private:
    bool headline_;
    QLabel* label_;
    QLabel* note_;
    QLabel* value_;
};

/// The preset buttons of a section, 8 points apart, each labelled with its number and "%"; a press
/// hands the number to `choose`. Each button is named "preset-N".
QWidget* presetRow(const std::vector<int>& presets, std::function<void(int)> choose,
                   QWidget* parent = nullptr);

/// A joining word between fields ("of", "="): the title font in the secondary colour, lowered by
/// 24 points so that it lines up with the boxes under the fields' captions.
QWidget* joiningText(const QString& text, QWidget* parent = nullptr);
