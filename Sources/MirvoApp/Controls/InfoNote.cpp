/*
 * Presets a SymbolLine's size, gap and wrapping, and translates the text before passing it on.
 */
#include "MirvoApp/Controls/InfoNote.h"

#include "MirvoApp/Base/Loc.h"

InfoNote::InfoNote(const QString& text, QString systemImage, QWidget* parent)
    : SymbolLine(std::move(systemImage), {.points = 11, .spacing = 8, .wraps = true}, Loc::t(text), parent) {
    setObjectName(QStringLiteral("infoNote"));
}
