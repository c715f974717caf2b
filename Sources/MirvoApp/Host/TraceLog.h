#pragma once

// The calculator host's diagnostic log, off unless the environment variable MIRVO_TRACE names a file.
// Each step of the host's life (web view made, page loaded or failed, each message from the page,
// zoom changes, the windows at launch) becomes one time-stamped line appended to that file. The
// log must never disturb the program: a line that cannot be written is lost without a word.

#include <QString>

/// Appends "<seconds since 1970 modulo 1000, two decimals> <message>\n" to the file named by
/// MIRVO_TRACE; does nothing when the variable is not set.
void oskelTrace(const QString& message);

namespace TraceLog {

/// The file MIRVO_TRACE names, or an empty text when the variable is not set.
QString path();
/// Whether the variable is present at all (also with an empty value).
bool enabled();
/// One line of the log for a moment given in seconds since 1970: "483.27 page loaded\n". The number
/// never follows the C locale.
QByteArray line(double secondsSince1970, const QString& message);
/// Appends the bytes to the file in one write, creating the file when it is missing. Never truncates
/// or replaces it, so two writers can at worst interleave whole lines. False when nothing was written.
bool append(const QString& file, const QByteArray& bytes);

} // namespace TraceLog
