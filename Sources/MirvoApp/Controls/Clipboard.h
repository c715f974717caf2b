#pragma once

// Writes to the system clipboard. Each call replaces everything that was on it with one QMimeData
// carrying every flavour of the one content, so a spreadsheet, a word processor and a plain text
// editor each find the flavour they prefer. A refused write passes silently.

#include <QString>

struct DataTable;

namespace Clipboard {

/// One plain string (text/plain).
void copyText(const QString& text);
/// HTML with its plain-text twin: text/html, then text/plain.
void copyRich(const QString& html, const QString& plain);
/// A table: its DataTable::html as text/html, its DataTable::tsv as text/tab-separated-values and
/// again as text/plain (the tab-separated form, not the column-aligned plain text).
void copy(const DataTable& table);

/// The MIME type of tab-separated text.
inline constexpr const char* tabularType = "text/tab-separated-values";

} // namespace Clipboard
