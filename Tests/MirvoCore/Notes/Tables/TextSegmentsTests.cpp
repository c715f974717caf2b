#include "MirvoCore/Notes/TextTableDetection.h"

#include "MirvoCore/Text/Unicode.h"

#include <gtest/gtest.h>

#include <random>

using namespace TextTable;
using Rows = std::vector<std::vector<std::string>>;

namespace {

std::string describe(const std::vector<Segment>& segments) {
    std::string out;
    for (const Segment& s : segments) {
        if (const std::string* prose = s.prose()) {
            out += "text<" + *prose + "> ";
        } else {
            out += "table<" + s.grid()->markdown() + "> ";
        }
    }
    return out;
}

// The run search read literally: split each line on its own, extend while the widths agree, and run
// detection on the joined lines. Quadratic, but plainly right; the library must agree with it.
bool isBlank(std::string_view line) {
    return Unicode::trimBlanks(line).empty();
}

std::optional<std::size_t> oneLineWidth(std::string_view line, Delimiter delimiter) {
    const auto rows = detail::split({line}, delimiter);
    if (!rows || rows->empty()) {
        return std::nullopt;
    }
    return trimmingEmptyEdgeColumns(*rows).front().size();
}

std::optional<std::pair<GridTable, std::size_t>> referenceLongestRun(const std::vector<std::string>& lines,
                                                                     std::size_t start) {
    if (start >= lines.size() || isBlank(lines[start])) {
        return std::nullopt;
    }
    std::optional<std::pair<GridTable, std::size_t>> best;
    for (Delimiter delimiter : allDelimiters) {
        const auto width = oneLineWidth(lines[start], delimiter);
        if (!width || *width <= 1) {
            continue;
        }
        std::size_t end = start + 1;
        while (end < lines.size() && !isBlank(lines[end]) && oneLineWidth(lines[end], delimiter) == width) {
            ++end;
        }
        if (end - start < 2) {
            continue;
        }
        std::string joined;
        for (std::size_t k = start; k < end; ++k) {
            joined += (k > start ? "\n" : "") + lines[k];
        }
        if (auto found = detect(joined); found && (!best || best->second < end)) {
            best = std::make_pair(found->table, end);
        }
    }
    return best;
}

std::vector<Segment> referenceSegments(std::string_view text) {
    const std::string unified = Unicode::unifyLineEndings(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = unified.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(unified.substr(start, end - start));
    }
    lines.push_back(unified.substr(start));

    std::vector<Segment> result;
    std::vector<std::string> pending;
    auto flushProse = [&] {
        std::string joined;
        for (std::size_t k = 0; k < pending.size(); ++k) {
            joined += (k > 0 ? "\n" : "") + pending[k];
        }
        const std::string_view trimmed = Unicode::trimNewlines(joined);
        if (!trimmed.empty()) {
            result.push_back(Segment::text(std::string(trimmed)));
        }
        pending.clear();
    };
    for (std::size_t i = 0; i < lines.size();) {
        if (auto run = referenceLongestRun(lines, i)) {
            flushProse();
            result.push_back(Segment::table(run->first));
            i = run->second;
        } else {
            pending.push_back(lines[i++]);
        }
    }
    flushProse();
    return result;
}

} // namespace

TEST(TextTableSegments, ProseAndTablesInTextOrder) {
    const GridTable ab({}, {{"a", "1"}, {"b", "2"}});
    const struct {
        const char* text;
        std::vector<Segment> expected;
    } cases[] = {
        {"", {}},
        {"\n\r\n\r", {}},
        {"  \n   ", {Segment::text("  \n   ")}},
        {"Intro\n\na\t1\nb\t2\n\nOutro",
         {Segment::text("Intro"), Segment::table(ab), Segment::text("Outro")}},
        {"Intro\r\na\t1\r\nb\t2\r\nOutro",
         {Segment::text("Intro"), Segment::table(ab), Segment::text("Outro")}},
        {"Intro\na\t1\nOutro", {Segment::text("Intro\na\t1\nOutro")}},
        // Runs stop at blank lines, although the whole text is a table to detect().
        {"a\t1\n\nb\t2", {Segment::text("a\t1\n\nb\t2")}},
        {"a\t1\nb\t2\n\nc,3\nd,4",
         {Segment::table(ab), Segment::table(GridTable({}, {{"c", "3"}, {"d", "4"}}))}},
        {"Line one\n\nLine two", {Segment::text("Line one\n\nLine two")}},
        // Equal widths, but the gaps do not line up: detection refuses the run.
        {"Name  Age\nBob   30", {Segment::text("Name  Age\nBob   30")}},
        // Edge line breaks of prose go, its leading spaces and inner blank lines stay.
        {"\n\n  Intro\n\n\nmore\n\na\t1\nb\t2", {Segment::text("  Intro\n\n\nmore"), Segment::table(ab)}},
        // The run's table comes from detection, with its header.
        {"Fruit\tQty\nApple\t3\nok",
         {Segment::table(GridTable({"Fruit", "Qty"}, {{"Apple", "3"}})), Segment::text("ok")}},
        // The longest run wins: commas run over three lines, tabs over two.
        {"a\t1,x\nb\t2,y\nc;3,z",
         {Segment::table(GridTable({}, {{"a\t1", "x"}, {"b\t2", "y"}, {"c;3", "z"}}))}},
        // A Markdown table in prose: no single line makes a pipe row, so it stays prose.
        {"Intro\n| a | b |\n|---|---|\n| 1 | 2 |", {Segment::text("Intro\n| a | b |\n|---|---|\n| 1 | 2 |")}},
    };
    for (const auto& c : cases) {
        const std::vector<Segment> found = segments(c.text);
        EXPECT_EQ(found, c.expected) << c.text << "\n got " << describe(found);
        std::size_t tables = 0;
        for (const Segment& s : c.expected) {
            tables += s.isTable() ? 1 : 0;
        }
        EXPECT_EQ(tableCount(c.text), tables) << c.text;
    }
}

TEST(TextTableSegments, TablesBackToText) {
    const GridTable table({"A", "B"}, {{"1", "2"}});
    EXPECT_EQ(text(table, Delimiter::comma), "A, B\n1, 2");
    EXPECT_EQ(text(table, Delimiter::tab), "A\tB\n1\t2");
    EXPECT_EQ(text(table, Delimiter::semicolon), "A; B\n1; 2");
    EXPECT_EQ(text(table, Delimiter::dash), "A \u2013 B\n1 \u2013 2");
    EXPECT_EQ(text(table, Delimiter::spaces), "A  B\n1  2");
    EXPECT_EQ(text(table, Delimiter::pipe), table.markdown());
    EXPECT_EQ(text(GridTable({}, {{"a,b", "c"}}), Delimiter::comma), "a,b, c");
    EXPECT_EQ(text(GridTable(), Delimiter::tab), "");
    const GridTable even({"Ab", "Cd"}, {{"12", "34"}});
    EXPECT_EQ(detect(text(even, Delimiter::spaces))->table, even);

    // Written out with a delimiter and detected again, a plain table comes back whole; two spaces
    // between cells do not line columns up, so that form comes back only when the cells do.
    const GridTable fruit({"Fruit", "Qty"}, {{"Apple", "3"}, {"Pear", "10"}});
    EXPECT_FALSE(detect(text(fruit, Delimiter::spaces)));
    for (Delimiter delimiter : allDelimiters) {
        if (delimiter == Delimiter::spaces) {
            continue;
        }
        const auto again = detect(text(fruit, delimiter));
        ASSERT_TRUE(again) << rawValue(delimiter);
        EXPECT_EQ(again->table, fruit) << rawValue(delimiter);
    }
}

TEST(TextTableSegments, AgreesWithTheLiteralRunSearch) {
    // Lines built from pieces that trip every rule: separators, quotes, list markers, dashes, gaps
    // of spaces at shifting positions, separator rows, blank lines and non-ASCII characters.
    const std::vector<std::string> pieces = {
        "a",        "bb", "1",   "22",  "\t",      ",",      ";",      "|",   " ",     "  ",      "   ", "-",
        " \u2013 ", "\"", "---", "1. ", "\u2022 ", "\u00e9", "\u00A0", "x y", "|---|", "e\u0301", ":"};
    std::mt19937 random(20240105);
    std::uniform_int_distribution<int> lineCount(1, 9);
    std::uniform_int_distribution<int> pieceCount(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    int tablesSeen = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::string> lines;
        const int n = lineCount(random);
        for (int k = 0; k < n; ++k) {
            std::string line;
            if (percent(random) < 50 && !lines.empty()) {
                // Often a variation of the previous line, so runs of equal width form.
                line = lines.back();
                line.replace(0, std::min<std::size_t>(line.size(), 1), pieces[pick(random)]);
            } else {
                for (int p = pieceCount(random); p > 0; --p) {
                    line += pieces[pick(random)];
                }
            }
            lines.push_back(line);
        }
        std::string text;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            text += (k > 0 ? "\n" : "") + lines[k];
        }
        const auto expected = referenceSegments(text);
        const auto found = segments(text);
        ASSERT_EQ(found, expected) << "text:\n"
                                   << text << "\n got " << describe(found) << "\n want "
                                   << describe(expected);
        std::size_t tables = 0;
        for (const Segment& s : expected) {
            tables += s.isTable() ? 1 : 0;
        }
        ASSERT_EQ(tableCount(text), tables) << text;
        tablesSeen += static_cast<int>(tables);
    }
    // The generator must actually reach the table paths.
    EXPECT_GT(tablesSeen, 400);
}
