#pragma once

// Writes to the system clipboard. Each call replaces everything that was on it with one QMimeData
// carrying every flavour of the one content, so a spreadsheet, a word processor and a plain text
// editor each find the flavour they prefer. A refused write passes silently.

#include <QString>

#include <chrono>

struct DataTable;

namespace Clipboard {

/// One plain string (text/plain).
void copyText(const QString& text);
/// HTML with its plain-text twin: text/html, then text/plain.
void copyRich(const QString& html, const QString& plain);
/// A table: its DataTable::html as text/html, its DataTable::tsv as text/tab-separated-values and
/// again as text/plain (the tab-separated form, not the column-aligned plain text).
void copy(const DataTable& table);

/// Whether the clipboard's owner answers, asked before a paste reads the clipboard. On X11 another
/// program owns the clipboard and is asked for every format, and Qt waits five seconds for each answer
/// an owner that never answers does not send (with the window frozen meanwhile). Here the owner is asked
/// once, on a connection of its own off the main thread, for at most `limit` in all, while the window
/// goes on; true at once elsewhere, when the program owns the clipboard itself, or when no one does.
bool answers(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));
/// What a paste says when the owner did not answer.
inline constexpr const char* silentText = "The clipboard did not answer.";

/// The MIME type of tab-separated text.
inline constexpr const char* tabularType = "text/tab-separated-values";

} // namespace Clipboard
