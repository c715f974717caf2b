#pragma once

// Opens the program's own libraries that are kept out of its start-up link set (the calculator host's
// web view, and whatever else pulls in many libraries the first picture does not need). A library is
// looked for beside the executable (the build folder), then in the program's own folder under the
// library directory it is installed to (`cmake --install`); a process that already holds the entry
// point (a test program linked with the library) uses that copy. A library once opened stays loaded
// until the process ends: threads it started and objects it made run its code to the end.

#include <QString>
#include <QStringList>

#include <type_traits>

namespace LibraryLoader {

/// Where `fileName` is looked for, in order, for an executable in `executableDirectory`.
QStringList candidates(const QString& fileName, const QString& executableDirectory);

struct Found {
    /// The entry point, or null.
    void* entry = nullptr;
    /// Why there is no entry point: every place tried, with the loader's reason.
    QString error;
};

/// The entry point `entryName` of the library `fileName`, opening the library when the process does
/// not hold the entry point yet. From any thread; a failed search is tried again at the next call.
Found find(const QString& fileName, const char* entryName);

/// The entry point `entryName` when the process was linked with its library (a test program), else
/// null. Searches and opens nothing, so it never waits: a page may ask on the main thread whether it can
/// have the library at once or should open it on another thread.
void* linked(const char* entryName);

/// `find`, as the function pointer type the library's interface names for the entry point.
template <typename FunctionPointer>
FunctionPointer entryPoint(const QString& fileName, const char* entryName, QString* error = nullptr) {
    static_assert(std::is_pointer_v<FunctionPointer> &&
                  std::is_function_v<std::remove_pointer_t<FunctionPointer>>);
    Found found = find(fileName, entryName);
    if (error) {
        *error = found.error;
    }
    return reinterpret_cast<FunctionPointer>(found.entry);
}

} // namespace LibraryLoader
