#pragma once

// The interface language is fixed for a process, so switching it stores the choice, remembers the
// main window's frame, starts a new instance of the program with the same arguments and ends this
// one, but only once the new instance has started: when it cannot be started, this instance stays,
// takes its single-instance channel back and shows why.

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace LanguageSwitch {

/// What the switch does outside the user defaults; main() fills it in, tests replace it.
struct Hooks {
    /// The program to start; empty for this one.
    QString program;
    /// Starts `program` with `arguments` as a new, independent process; none on success, else the
    /// reason it could not be started.
    std::function<std::optional<QString>(const QString& program, const QStringList& arguments)> start;
    /// Ends this process normally.
    std::function<void()> quit;
    /// Lets the new instance take the single-instance channel, and takes it back when it failed.
    std::function<void()> release;
    std::function<void()> reclaim;
    /// Shows the user why the switch did not happen.
    std::function<void(const QString& message)> report;
};

/// Starts a detached process in the current folder (QProcess); gives its process id through `pid`.
std::optional<QString> startDetached(const QString& program, const QStringList& arguments,
                                     qint64* pid = nullptr);
/// Detached start and QCoreApplication::quit, nothing to release, nothing shown.
Hooks defaultHooks();
void setHooks(Hooks hooks);

/// The arguments the new instance gets: this run's, without the program and without any
/// "-AppleLanguages" or "-pendra.lang" pair, which would otherwise override the new choice.
QStringList forwardedArguments(const QStringList& arguments);

/// Carries out the switch with `hooks`. True when the new instance started (and quit was asked).
bool run(bool arabic, const Hooks& hooks);

} // namespace LanguageSwitch

namespace Loc {

/// Switches the interface to Arabic (true) or English: see LanguageSwitch. Main thread only.
bool switchTo(bool arabic);

} // namespace Loc
