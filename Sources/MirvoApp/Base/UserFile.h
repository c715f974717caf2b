#pragma once

// The one way the program writes a whole file the user asked for (a saved picture, an automation
// answer, a screenshot): the bytes go to a new file in the same folder, which is synced to the disk
// and then renamed over the name, and the folder is synced after. Every step's result is checked, so a
// full disk, a quota or an I/O error leaves the old file as it was and is reported, never a short or
// empty file behind a "saved". (QSaveFile in Qt 6.4 cannot be trusted for this: its commit() can
// report success after a write that failed into its buffer, and renames the truncated file over the
// old one.)

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace UserFile {

/// What a name that is a symbolic link gets.
enum class Links {
    /// The link itself is replaced by the new file; what it points at is never touched.
    replace,
    /// The file the link points at is replaced, as an editor saving through a link does.
    follow,
};

/// Writes `bytes` as the whole of the file `path`; the file is either the new bytes or, on failure,
/// what it was before. An existing file's permissions are kept; a new one gets those the creation mask
/// allows. On failure `error` (if given) holds the first errno that failed.
bool write(const QString& path, const QByteArray& bytes, Links links = Links::replace, int* error = nullptr);

/// Writes `bytes` into a new file `path` of the user's alone (0600), made here and never through a
/// link or over a file already there; on failure nothing is left at `path` and `error` (if given)
/// holds the first errno that failed. For private copies and recovered text, which must not replace
/// anything.
bool writeNew(const QString& path, const char* bytes, std::size_t size, int* error = nullptr);

/// The system's text for an errno, for logs and the command line.
QString systemText(int error);

/// A short reason in words a person can act on ("the disk is full", ...), in English, to be passed
/// through Loc::t where it is shown.
QString reason(int error);

} // namespace UserFile
