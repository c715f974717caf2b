#pragma once

// A short tip under a page's inputs or in a settings card: a small symbol in the secondary colour and
// the text in the caption font beside it, wrapping as the width requires, the symbol beside its first
// line.

#include <QString>
#include <QWidget>

class QLabel;
class SymbolView;

class InfoNote : public QWidget {
    Q_OBJECT

public:
    /// `text` is English, shown through Loc::t; the pages give the symbol "lightbulb.fill".
    InfoNote(QString text, QString systemImage = QStringLiteral("lightbulb.fill"), QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    SymbolView* symbol() const { return symbol_; }

protected:
    bool event(QEvent* event) override;

private:
    void centreSymbolOnFirstLine();

    SymbolView* symbol_;
    QLabel* text_;
};
