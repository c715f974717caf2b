#pragma once

// A bordered push button with a symbol before its title. The symbol is drawn in the button's text
// colour at 15 points (the body size) and follows the page's zoom, the appearance and the reading
// direction.

#include <QPushButton>
#include <QString>

class SymbolButton : public QPushButton {
    Q_OBJECT

public:
    SymbolButton(QString symbol, const QString& text, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    QString symbol_;
};
