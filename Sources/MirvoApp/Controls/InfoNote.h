#pragma once

// A short tip under a page's inputs or in a settings card: a small symbol in the secondary colour and
// the text in the caption font beside it, wrapping as the width requires, the symbol beside its first
// line.

#include "MirvoApp/Controls/SymbolLine.h"

#include <QString>

class InfoNote : public SymbolLine {
    Q_OBJECT

public:
    /// `text` is English, shown through Loc::t; the pages give the symbol "lightbulb.fill".
    InfoNote(const QString& text, QString systemImage = QStringLiteral("lightbulb.fill"),
             QWidget* parent = nullptr);
};
