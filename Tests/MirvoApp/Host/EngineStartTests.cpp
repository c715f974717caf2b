// The web engine as the host starts it: no zygote beyond the one the page's renderer comes from, the
// user's own engine flags honoured, and the environment as it was once the engine runs, so programs
// started from this one do not inherit the host's choice.

#include "HostTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

using namespace HostTest;

namespace {

// The command lines of this process's children, each argument apart.
QList<QStringList> childCommandLines() {
    QList<QStringList> lines;
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // The parent is the second field after the parenthesised name, which may hold spaces.
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> rest = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 2 || QString::fromLatin1(rest[1]) != self) {
            continue;
        }
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly)) {
            continue;
        }
        QStringList arguments;
        for (const QByteArray& argument : cmdline.readAll().split('\0')) {
            if (!argument.isEmpty()) {
                arguments.append(QString::fromLocal8Bit(argument));
            }
        }
        lines.append(arguments);
    }
    return lines;
}

qsizetype zygotes(const QList<QStringList>& lines, bool unsandboxed) {
    return std::count_if(lines.begin(), lines.end(), [unsandboxed](const QStringList& arguments) {
        return arguments.contains(QStringLiteral("--type=zygote")) &&
               arguments.contains(QStringLiteral("--no-zygote-sandbox")) == unsandboxed;
    });
}

struct FlagsCase {
    const char* name;
    // The user's QTWEBENGINE_CHROMIUM_FLAGS, or nullptr for none.
    const char* userFlags;
    qsizetype rendererZygotes;
};

void PrintTo(const FlagsCase& flags, std::ostream* out) {
    *out << (flags.userFlags ? flags.userFlags : "(no flags)");
}

class EngineStart : public testing::TestWithParam<FlagsCase> {};

TEST_P(EngineStart, OnlyTheRenderersZygoteStartsAndTheUsersFlagsAreKept) {
    const FlagsCase& flags = GetParam();
    // The engine starts once per process, with the first page; one started by an earlier case of this
    // process (the whole program run at once rather than case by case) has read other flags.
    if (!childCommandLines().isEmpty()) {
        GTEST_SKIP() << "the web engine already runs in this process";
    }
    if (flags.userFlags) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.userFlags);
    } else {
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    }
    CalculatorHost host;
    ASSERT_TRUE(loadPage(host));

    const auto lines = childCommandLines();
    EXPECT_EQ(zygotes(lines, true), 0);
    EXPECT_EQ(zygotes(lines, false), flags.rendererZygotes);
    if (flags.userFlags) {
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(flags.userFlags));
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"));
    }
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

INSTANTIATE_TEST_SUITE_P(Flags, EngineStart,
                         testing::Values(FlagsCase{"None", nullptr, 1},
                                         FlagsCase{"OthersOfTheUser", "--renderer-process-limit=4", 1},
                                         // A user who names a zygote decides about zygotes: none at all here.
                                         FlagsCase{"NoZygoteAtAll", "--no-zygote", 0}),
                         [](const testing::TestParamInfo<FlagsCase>& instance) {
                             return std::string(instance.param.name);
                         });

} // namespace
