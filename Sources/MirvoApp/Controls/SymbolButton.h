#pragma once

// A bordered push button with a symbol before its title. The symbol is drawn in the button's text
// colour at 15 points (the body size) and follows the page's zoom, the appearance and the reading
// direction.

#include <QPushButton>
#include <QString>
#include <QStringList>

class SymbolButton : public QPushButton {
    Q_OBJECT

public:
    SymbolButton(QString symbol, const QString& text, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);

    /// Keeps the button as wide as the widest of its present title and `texts` (the titles it shows in
    /// turn, such as "Copied" after a copy), so a change of title never moves the buttons beside it.
    void keepWidthFor(const QStringList& texts);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    QString symbol_;
    QStringList widthTexts_;
};
