#pragma once

// A symbol beside a line of text: a tip under a page's inputs, a warning under a field, the flash after
// an action, a footer line. The symbol and its text take one colour (a tint, the warning orange) or,
// without one, the secondary text colour. A line that does not wrap is centred on its symbol; a line that
// wraps keeps its symbol beside its first line, centred on it, however many lines follow.

#include "MirvoApp/Controls/Theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class SymbolView;

class SymbolLine : public QWidget {
    Q_OBJECT

public:
    struct Look {
        /// The symbol's side, at the page's zoom.
        double points = 12;
        /// Between the symbol and the text, at the page's zoom.
        double spacing = 4;
        Theme::Font font = Theme::Font::caption;
        /// The symbol's and the text's colour; invalid for the secondary text colour.
        QColor color = QColor();
        /// The text wraps as the width requires and takes the row's spare width.
        bool wraps = false;
    };

    /// The text is plain and shown as given (callers translate it).
    SymbolLine(QString symbol, Look look, const QString& text = QString(), QWidget* parent = nullptr);

    SymbolView* symbol() const { return symbol_; }
    QLabel* text() const { return text_; }
    /// The row, for what follows the text (a button, a stretch).
    QHBoxLayout* row() const { return row_; }
    /// Gives the symbol and the text another colour (a tint chosen after the line was made).
    void setColor(const QColor& color);

protected:
    bool event(QEvent* event) override;

private:
    void centreSymbolOnFirstLine();
    void keepLinesInside();

    Look look_;
    QHBoxLayout* row_;
    SymbolView* symbol_;
    QLabel* text_;
};
