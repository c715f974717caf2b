#pragma once

// What the time page's three sections show with in common: the module's tint, the column a section
// stacks its cards in, the text of a result list with nothing to show and the way results that name
// time zones read in Arabic.

#include <QColor>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace TimeLook {

/// The time module's tint.
QColor tint();
/// The column of `section`, edge to edge, its cards spaced apart.
QVBoxLayout* sectionColumn(QWidget* section);
/// What a section's results say while they have no rows.
QString emptyText();
/// The zone results name zones by their identifiers ("In Europe/London", "UTC relative to Asia/Dubai"):
/// the words are translated, the identifiers stay as they are, each kept whole in Arabic text.
QString zoneDisplay(const QString& text);

} // namespace TimeLook
