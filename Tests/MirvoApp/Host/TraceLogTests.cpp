/*
 * Checks the trace log from the text of a line to the file it ends in. A line is made from a time
 * and a message, appending adds bytes to a file and reports whether that worked, and oskelTrace
 * does both when MIRVO_TRACE names a file. Files lie in temporary folders, and the locale and the
 * variable are process-wide, so the tests that change them also reset them.
 */
#include "MirvoApp/Host/TraceLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TraceLog, LinesCarryTheSecondsModuloAThousandWithTwoDecimals) {
    const std::pair<double, const char*> cases[] = {
        {1'750'000'483.2712, "483.27 page loaded\n"},
        {1'750'000'000.0, "0.00 page loaded\n"},
        {1'750'000'999.994, "999.99 page loaded\n"},
        {1'750'000'999.996, "0.00 page loaded\n"}, // rounds to the next thousand: starts again
        {1'750'001'007.5, "7.50 page loaded\n"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(TraceLog::line(seconds, QStringLiteral("page loaded")), QByteArray(expected)) << seconds;
    }
}

TEST(TraceLog, TheNumberIgnoresTheCLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite what the pointer shows.
    const std::string saved = before ? before : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    }
    // Made under the German locale, whose decimal sign is a comma: a number printed by the locale
    // would give "12,50 x".
    const QByteArray line = TraceLog::line(12.5, QStringLiteral("x"));
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(line, QByteArray("12.50 x\n"));
}

TEST(TraceLog, TheFirstLineCreatesTheFileAndLaterLinesAreAppended) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.log"));
    EXPECT_TRUE(TraceLog::append(path, "1.00 one\n"));
    EXPECT_TRUE(TraceLog::append(path, "2.00 two\n"));
    EXPECT_EQ(contents(path), QByteArray("1.00 one\n2.00 two\n"));

    // A file that already holds text keeps it.
    const QString kept = dir.filePath(QStringLiteral("kept.log"));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier\n");
    // Closed first, so that the buffered text is in the file before the append.
    file.close();
    EXPECT_TRUE(TraceLog::append(kept, "3.00 three\n"));
    EXPECT_EQ(contents(kept), QByteArray("earlier\n3.00 three\n"));
}

TEST(TraceLog, ALineThatCannotBeWrittenIsLostWithoutHarm) {
    QTemporaryDir dir;
    EXPECT_FALSE(TraceLog::append(dir.path(), "a folder is no file\n"));
    // Missing folders are not created on the way.
    EXPECT_FALSE(TraceLog::append(dir.filePath(QStringLiteral("no/such/folder/trace.log")), "x\n"));
    EXPECT_FALSE(TraceLog::append(QString(), "x\n"));
}

TEST(TraceLog, OskelTraceFollowsTheVariable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.log"));
    qunsetenv("MIRVO_TRACE");
    oskelTrace(QStringLiteral("unheard"));
    EXPECT_FALSE(QFile::exists(path));

    // The variable counts at the time of the call: set after an unheard message, it is followed
    // from here on.
    qputenv("MIRVO_TRACE", QFile::encodeName(path));
    oskelTrace(QStringLiteral("web view made"));
    oskelTrace(QStringLiteral("page: error Ünïcode ✓"));
    qunsetenv("MIRVO_TRACE");

    // Two lines with their closing breaks split into three parts, the last one empty.
    const QList<QByteArray> lines = contents(path).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(QString::fromUtf8(lines[0]).contains(
        QRegularExpression(QStringLiteral("^\\d{1,3}\\.\\d\\d web view made$"))));
    EXPECT_TRUE(lines[1].endsWith(" page: error Ünïcode ✓"));
}

} // namespace
