/*
 * Restarts the program so that it comes up in another interface language. Loc::switchTo hands the
 * hooks last given to setHooks to run, which writes the choice to the user defaults and then calls
 * release, start and either quit or reclaim with report. The new process learns the language from
 * the stored defaults, so the old language arguments are filtered out of its command line.
 */
#include "MirvoApp/Shell/LanguageSwitch.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Shell/WindowPlacer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <utility>

namespace LanguageSwitch {

namespace {

// Made from the default hooks on first use, so a switch works even when setHooks was not called
// before.
Hooks& installed() {
    static Hooks hooks = defaultHooks();
    return hooks;
}

// "-MirvoDatabase" is a name; "--add-up" and "-5" are not, so they do not claim the argument after
// them.
bool isName(const QString& argument) {
    return argument.size() >= 2 && argument[0] == u'-' && argument[1].isLetter();
}

} // namespace

std::optional<QString> startDetached(const QString& program, const QStringList& arguments, qint64* pid) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
    if (process.startDetached(pid)) {
        return std::nullopt;
    }
    return process.errorString();
}

Hooks defaultHooks() {
    Hooks hooks;
    hooks.start = [](const QString& program, const QStringList& arguments) {
        return startDetached(program, arguments);
    };
    hooks.quit = [] { QCoreApplication::quit(); };
    hooks.release = [] {};
    hooks.reclaim = [] {};
    hooks.report = [](const QString&) {};
    return hooks;
}

void setHooks(Hooks hooks) {
    installed() = std::move(hooks);
}

// From "prog -pendra.lang en --add-up 2+3" this keeps "--add-up 2+3": index 0 is skipped, and the
// pair is dropped with its value. A name at the very end has no value and is kept alone.
QStringList forwardedArguments(const QStringList& arguments) {
    // Read as the launch-argument domain reads them: "-Name value" pairs, anything else alone.
    static const QStringList overridden{QStringLiteral("-AppleLanguages"), QStringLiteral("-pendra.lang")};
    QStringList kept;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (isName(argument) && i + 1 < arguments.size()) {
            if (!overridden.contains(argument)) {
                kept << argument << arguments[i + 1];
            }
            ++i;
        } else {
            kept << argument;
        }
    }
    return kept;
}

bool run(bool arabic, const Hooks& hooks) {
    const QString code = arabic ? QStringLiteral("ar") : QStringLiteral("en");
    UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{code});
    UserDefaults::setValue(QStringLiteral("pendra.lang"), code);
    const std::optional<QRect> frame = WindowPlacer::frameToRemember();
    if (frame) {
        UserDefaults::setValue(WindowPlacer::frameKey, WindowPlacer::frameText(*frame));
    }
    // The new process reads the defaults for itself, so they must be written out before it starts.
    UserDefaults::sync();

    // The new instance must find the channel free, or it would hand its command line back to us.
    hooks.release();
    const QString program = hooks.program.isEmpty() ? QCoreApplication::applicationFilePath() : hooks.program;
    const auto failure = hooks.start(program, forwardedArguments(QCoreApplication::arguments()));
    if (!failure) {
        hooks.quit();
        return true;
    }
    hooks.reclaim();
    // The language stays chosen for the next start; the frame would only surprise that start.
    if (frame) {
        UserDefaults::remove(WindowPlacer::frameKey);
    }
    hooks.report(
        Localizer::fill(Loc::t("Mirvo Oskel could not start again in the new language: %@"), {*failure}));
    return false;
}

} // namespace LanguageSwitch

namespace Loc {

bool switchTo(bool arabic) {
    return LanguageSwitch::run(arabic, LanguageSwitch::installed());
}

} // namespace Loc
