#include "MirvoCore/Notes/TextTableDetection.h"

#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace TextTable {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::size_t indexOf(Delimiter delimiter) {
    return static_cast<std::size_t>(delimiter);
}

// The characters of one text. ASCII text without a CR LF pair has one character per byte, so only
// other text pays for grapheme segmentation.
class Characters {
public:
    explicit Characters(std::string_view text)
        : text_(text), bytewise_(Unicode::isAscii(text) && text.find("\r\n") == std::string_view::npos) {
        if (!bytewise_) {
            clusters_ = Unicode::graphemes(text);
        }
    }

    std::size_t size() const { return bytewise_ ? text_.size() : clusters_.size(); }
    std::string_view operator[](std::size_t i) const { return bytewise_ ? text_.substr(i, 1) : clusters_[i]; }
    bool is(std::size_t i, char c) const {
        const std::string_view ch = (*this)[i];
        return ch.size() == 1 && ch[0] == c;
    }
    /// Byte offset of character i; size() gives the end of the text.
    std::size_t offset(std::size_t i) const {
        if (bytewise_) {
            return i;
        }
        return i < clusters_.size() ? static_cast<std::size_t>(clusters_[i].data() - text_.data())
                                    : text_.size();
    }
    bool contains(char c) const {
        if (text_.find(c) == std::string_view::npos) {
            return false;
        }
        if (bytewise_) {
            return true;
        }
        return std::any_of(clusters_.begin(), clusters_.end(),
                           [c](std::string_view ch) { return ch.size() == 1 && ch[0] == c; });
    }
    bool containsTwoSpaces() const {
        if (text_.find("  ") == std::string_view::npos) {
            return false;
        }
        for (std::size_t i = 0; i + 1 < size(); ++i) {
            if (is(i, ' ') && is(i + 1, ' ')) {
                return true;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    bool bytewise_;
    std::vector<std::string_view> clusters_;
};

/// The scalar of a character made of exactly one scalar.
std::optional<char32_t> singleScalar(std::string_view ch) {
    if (ch.empty()) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    const char32_t c = Unicode::decodeNext(ch, pos);
    return pos == ch.size() ? std::optional<char32_t>(c) : std::nullopt;
}

bool isDashScalar(char32_t c) {
    return c == U'-' || c == U'\u2013' || c == U'\u2014';
}

bool isDash(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && isDashScalar(*c);
}

bool isBlankCharacter(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && Unicode::isBlank(*c);
}

bool isDigitCharacter(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && Unicode::digitValue(*c).has_value();
}

bool isBullet(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && (*c == U'\u2022' || *c == U'\u00B7' || *c == U'*' || *c == U'\u25AA' || isDashScalar(*c));
}

bool isNumberPunctuation(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && (*c == U'.' || *c == U')' || *c == U'-' || *c == U'\u060C' || *c == U':');
}

bool isBlankText(std::string_view text) {
    return Unicode::trimBlanks(text).empty();
}

/// One line as the splitting rules see it: trimmed and without its list marker, with its characters
/// found at most once for all the rules that need them.
class BareLine {
public:
    explicit BareLine(std::string_view line) : text_(Unicode::trimBlanks(line)) {
        const std::string_view t = text_;
        // Most lines begin with an ASCII letter or sign that starts no marker.
        if (t.empty() || (static_cast<unsigned char>(t[0]) < 0x80 && (t[0] < '0' || t[0] > '9') &&
                          t[0] != '*' && t[0] != '-')) {
            return;
        }
        const Characters& ch = characters();
        const std::size_t n = ch.size();
        if (n >= 2 && isBullet(ch[0]) && ch.is(1, ' ')) {
            strip(ch.offset(1));
            return;
        }
        std::size_t digits = 0;
        while (digits < n && isDigitCharacter(ch[digits])) {
            ++digits;
        }
        // The blank after the punctuation tells "1. Apple" from "1.5", "10:30" and "2024-01-05".
        if (digits >= 1 && digits + 1 < n && isNumberPunctuation(ch[digits]) &&
            isBlankCharacter(ch[digits + 1])) {
            strip(ch.offset(digits + 1));
        }
    }

    std::string_view text() const { return text_; }
    const Characters& characters() const {
        if (!characters_) {
            characters_.emplace(text_);
        }
        return *characters_;
    }

private:
    void strip(std::size_t markerEnd) {
        text_ = Unicode::trimBlanks(text_.substr(markerEnd));
        characters_.reset();
    }

    std::string_view text_;
    mutable std::optional<Characters> characters_;
};

std::string_view unquoted(std::string_view cell) {
    if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') {
        return cell;
    }
    const Characters ch(cell);
    const std::size_t n = ch.size();
    if (n > 1 && ch.is(0, '"') && ch.is(n - 1, '"')) {
        return cell.substr(ch.offset(1), ch.offset(n - 1) - ch.offset(1));
    }
    return cell;
}

std::string_view cellView(std::string_view piece) {
    return unquoted(Unicode::trimBlanks(piece));
}

// The visit functions below hand each cell of a line to a sink as a view that lasts for the call, so
// that measuring a line (as the run search does for every delimiter) allocates nothing.

// A tab is a character of its own in every text (grapheme clusters break around controls), so the
// bytes can be split directly.
template <typename Sink> void visitTabCells(std::string_view line, Sink& sink) {
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        sink(cellView(line.substr(start, tab - start)));
        start = tab + 1;
    }
    sink(cellView(line.substr(start)));
}

bool isPipeSeparatorRow(std::string_view line) {
    bool any = false;
    for (char c : line) {
        if (c == ' ' || c == '|') {
            continue;
        }
        if (c != '-' && c != ':' && c != '=') {
            return false;
        }
        any = true;
    }
    return any;
}

template <typename Sink> void visitPipeCells(const BareLine& line, Sink& sink) {
    const std::string_view t = line.text();
    const Characters& ch = line.characters();
    std::size_t begin = 0;
    std::size_t end = ch.size();
    if (end > begin && ch.is(begin, '|')) {
        ++begin;
    }
    if (end > begin && ch.is(end - 1, '|')) {
        --end;
    }
    std::size_t start = ch.offset(begin);
    for (std::size_t i = begin; i < end; ++i) {
        if (ch.is(i, '|')) {
            sink(cellView(t.substr(start, ch.offset(i) - start)));
            start = ch.offset(i + 1);
        }
    }
    sink(cellView(t.substr(start, ch.offset(end) - start)));
}

template <typename Sink>
void visitSeparatedCells(std::string_view line, const Characters& ch, std::string_view separator,
                         Sink& sink) {
    // A cell without quotes is handed over as a view of the line; the first quote moves the cell
    // into `buffer`, where quotes can be dropped and doubled ones merged.
    std::string buffer;
    bool buffered = false;
    std::size_t cellStart = 0;
    bool inQuotes = false;
    auto finish = [&](std::size_t end) {
        sink(cellView(buffered ? std::string_view(buffer) : line.substr(cellStart, end - cellStart)));
        buffer.clear();
        buffered = false;
    };
    for (std::size_t i = 0; i < ch.size(); ++i) {
        if (ch.is(i, '"')) {
            if (!buffered) {
                buffer.assign(line.substr(cellStart, ch.offset(i) - cellStart));
                buffered = true;
            }
            if (inQuotes && i + 1 < ch.size() && ch.is(i + 1, '"')) {
                buffer += '"';
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (!inQuotes && ch[i] == separator) {
            finish(ch.offset(i));
            cellStart = ch.offset(i + 1);
        } else if (buffered) {
            buffer += ch[i];
        }
    }
    finish(line.size());
}

std::size_t spacedDashes(const Characters& ch) {
    const std::size_t n = ch.size();
    std::size_t count = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (isDash(ch[i]) && ch.is(i - 1, ' ') && ch.is(i + 1, ' ')) {
            ++count;
        }
    }
    return count;
}

/// Whether the bytes of a spaced dash occur at all: lines without them need no segmentation.
bool mayHaveSpacedDash(std::string_view line) {
    return line.find(" - ") != std::string_view::npos || line.find(" \u2013 ") != std::string_view::npos ||
           line.find(" \u2014 ") != std::string_view::npos;
}

template <typename Sink> void visitDashCells(std::string_view line, Sink& sink) {
    auto add = [&](std::string_view piece) {
        piece = Unicode::trimBlanks(piece);
        if (!piece.empty()) {
            sink(piece);
        }
    };
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t at = pos;
        if (isDashScalar(Unicode::decodeNext(line, pos))) {
            add(line.substr(start, at - start));
            start = pos;
        }
    }
    add(line.substr(start));
}

// Runs of two or more blanks separate cells; a single blank stays inside a cell as one space.
template <typename Sink> void visitSpacedCells(const BareLine& line, Sink& sink) {
    const std::string_view t = line.text();
    const Characters& ch = line.characters();
    std::string group;
    // An empty word (between two neighbouring blanks) ends the group of words before it.
    auto word = [&](std::string_view w) {
        if (!w.empty()) {
            if (!group.empty()) {
                group += ' ';
            }
            group += w;
        } else if (!group.empty()) {
            sink(std::string_view(group));
            group.clear();
        }
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < ch.size(); ++i) {
        if (isBlankCharacter(ch[i])) {
            word(t.substr(start, ch.offset(i) - start));
            start = ch.offset(i + 1);
        }
    }
    word(t.substr(start));
    word({});
}

/// The byte that a line must hold to fit the delimiter's rule, when there is one.
char requiredByte(Delimiter delimiter) {
    switch (delimiter) {
    case Delimiter::tab:
        return '\t';
    case Delimiter::pipe:
        return '|';
    case Delimiter::semicolon:
        return ';';
    case Delimiter::comma:
        return ',';
    case Delimiter::dash:
    case Delimiter::spaces:
        break;
    }
    return 0;
}

/// Hands the cells of one line (already without list marker) under a delimiter's rule to `sink`;
/// false, with no cell handed over, when the line does not fit the rule. A pipe separator row fits
/// the pipe rule; dropping it is the caller's part.
/// Hands the cells of one line under a delimiter's rule to `sink`; false, with no cell handed over,
/// when the line does not fit the rule. A pipe separator row fits the pipe rule; dropping it is the
/// caller's part. The bytes settle most refusals before any segmentation.
template <typename Sink> bool visitCells(const BareLine& line, Delimiter delimiter, Sink& sink) {
    const std::string_view text = line.text();
    if (const char required = requiredByte(delimiter);
        required && text.find(required) == std::string_view::npos) {
        return false;
    }
    switch (delimiter) {
    case Delimiter::tab:
        visitTabCells(text, sink);
        return true;
    case Delimiter::pipe:
        if (!line.characters().contains('|')) {
            return false;
        }
        visitPipeCells(line, sink);
        return true;
    case Delimiter::semicolon:
    case Delimiter::comma: {
        const char separator = requiredByte(delimiter);
        if (!line.characters().contains(separator)) {
            return false;
        }
        visitSeparatedCells(text, line.characters(), std::string_view(&separator, 1), sink);
        return true;
    }
    case Delimiter::dash: {
        if (!mayHaveSpacedDash(text)) {
            return false;
        }
        const Characters& ch = line.characters();
        if (ch.size() < 3 || spacedDashes(ch) != 1) {
            return false;
        }
        visitDashCells(text, sink);
        return true;
    }
    case Delimiter::spaces:
        if (text.find("  ") == std::string_view::npos || !line.characters().containsTwoSpaces()) {
            return false;
        }
        visitSpacedCells(line, sink);
        return true;
    }
    return false;
}

std::optional<std::vector<std::string>> lineCells(const BareLine& line, Delimiter delimiter) {
    std::vector<std::string> cells;
    if (const char required = requiredByte(delimiter)) {
        // Quoted separators make this an upper bound; one allocation per row is the point.
        const std::string_view text = line.text();
        const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), required));
        if (count == 0) {
            return std::nullopt;
        }
        cells.reserve(count + 1);
    }
    auto sink = [&cells](std::string_view cell) { cells.emplace_back(cell); };
    if (!visitCells(line, delimiter, sink)) {
        return std::nullopt;
    }
    return cells;
}

using Rows = std::vector<std::vector<std::string>>;

std::vector<BareLine> bareLines(const std::vector<std::string_view>& lines) {
    std::vector<BareLine> bare;
    bare.reserve(lines.size());
    for (std::string_view line : lines) {
        bare.emplace_back(line);
    }
    return bare;
}

std::optional<Rows> splitBare(const std::vector<BareLine>& lines, Delimiter delimiter) {
    Rows rows;
    if (delimiter == Delimiter::pipe) {
        for (const BareLine& line : lines) {
            if (line.text().find('|') == std::string_view::npos || !line.characters().contains('|')) {
                return std::nullopt;
            }
        }
        for (const BareLine& line : lines) {
            if (!isPipeSeparatorRow(line.text())) {
                rows.push_back(*lineCells(line, Delimiter::pipe));
            }
        }
        if (rows.size() < minimumRows) {
            return std::nullopt;
        }
        return rows;
    }
    rows.reserve(lines.size());
    for (const BareLine& line : lines) {
        auto cells = lineCells(line, delimiter);
        if (!cells) {
            return std::nullopt;
        }
        rows.push_back(std::move(*cells));
    }
    return rows;
}

/// Positions (in characters) where a run of two or more spaces begins. The characters of `bare`, the
/// line's bare form, serve when it is the line itself.
std::vector<std::size_t> gapStarts(std::string_view line, const BareLine* bare = nullptr) {
    std::vector<std::size_t> starts;
    if (line.find("  ") == std::string_view::npos) {
        return starts;
    }
    std::optional<Characters> own;
    const bool same = bare && bare->text().data() == line.data() && bare->text().size() == line.size();
    const Characters& ch = same ? bare->characters() : own.emplace(line);
    const std::size_t n = ch.size();
    for (std::size_t i = 0; i + 1 < n;) {
        if (ch.is(i, ' ') && ch.is(i + 1, ' ')) {
            starts.push_back(i);
            i += 2;
            while (i < n && ch.is(i, ' ')) {
                ++i;
            }
        } else {
            ++i;
        }
    }
    return starts;
}

/// Keeps the positions of `common` that `other` holds too; both are sorted.
void intersect(std::vector<std::size_t>& common, const std::vector<std::size_t>& other) {
    std::size_t kept = 0;
    std::size_t j = 0;
    for (const std::size_t position : common) {
        while (j < other.size() && other[j] < position) {
            ++j;
        }
        if (j < other.size() && other[j] == position) {
            common[kept++] = position;
        }
    }
    common.resize(kept);
}

/// The text with line endings unified: the text itself when it holds no carriage return (pasted
/// sheets can be large, and most need no copy), else `storage`.
std::string_view unifiedLines(std::string_view text, std::string& storage) {
    if (text.find('\r') == std::string_view::npos) {
        return text;
    }
    storage = Unicode::unifyLineEndings(text);
    return storage;
}

/// The text from the start of line `first` to the end of line `last - 1`: lines that lie one after
/// another in one text, joined by their own line feeds.
std::string_view span(const std::vector<std::string_view>& lines, std::size_t first, std::size_t last) {
    const char* begin = lines[first].data();
    const char* end = lines[last - 1].data() + lines[last - 1].size();
    return {begin, static_cast<std::size_t>(end - begin)};
}

/// looksAligned(), with the lines' bare forms when the caller has them.
bool aligned(const std::vector<std::string_view>& lines, const std::vector<BareLine>* bare) {
    if (lines.empty()) {
        return false;
    }
    std::vector<std::size_t> common = gapStarts(lines.front(), bare ? &bare->front() : nullptr);
    for (std::size_t k = 1; k < lines.size() && !common.empty(); ++k) {
        intersect(common, gapStarts(lines[k], bare ? &(*bare)[k] : nullptr));
    }
    return !common.empty();
}

std::optional<Detection> detectLines(const std::vector<std::string_view>& lines) {
    if (lines.size() < minimumRows) {
        return std::nullopt;
    }
    const std::vector<BareLine> bare = bareLines(lines);
    for (Delimiter delimiter : allDelimiters) {
        // Alignment is one more condition on the spaces rule, and much cheaper than splitting.
        if (delimiter == Delimiter::spaces && !aligned(lines, &bare)) {
            continue;
        }
        std::optional<Rows> rows = splitBare(bare, delimiter);
        if (!rows || rows->size() < minimumRows) {
            continue;
        }
        const std::size_t width = rows->front().size();
        if (width < minimumColumns || std::any_of(rows->begin(), rows->end(),
                                                  [width](const auto& row) { return row.size() != width; })) {
            continue;
        }
        Rows trimmed = trimmingEmptyEdgeColumns(std::move(*rows));
        if (trimmed.front().size() < minimumColumns) {
            continue;
        }
        std::vector<std::string> header;
        if (firstRowLooksLikeHeader(trimmed)) {
            header = std::move(trimmed.front());
            trimmed.erase(trimmed.begin());
        }
        const bool usedHeader = !header.empty();
        return Detection{GridTable(std::move(header), std::move(trimmed)), delimiter, usedHeader};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Runs of table lines in mixed text.
//
// Searched afresh from each line, a run is split and detected again for every line it starts at,
// which is quadratic in a text whose lines share a width but never form a table (columns lined
// up unevenly, say). Instead, what detection needs of each line is measured once per delimiter, and
// for every block of lines that share a width under some delimiter, the verdict of detection on each
// suffix of the block is built from the back, one line at a time. A run from a line always ends
// where its block ends, so these suffix verdicts are exactly the detections that the run search asks
// for, and the whole search is linear.

/// What detection needs to know of one line under one delimiter.
struct LineFacts {
    bool fits = false;      // the line fits the delimiter's rule
    bool separator = false; // a pipe separator row, dropped rather than split
    std::size_t cells = 0;
    std::size_t firstFilled = kNone; // first and last non-blank cell
    std::size_t lastFilled = kNone;
};

LineFacts factsOf(const BareLine& bareLine, Delimiter delimiter) {
    LineFacts facts;
    std::size_t index = 0;
    auto sink = [&](std::string_view cell) {
        if (!isBlankText(cell)) {
            if (facts.firstFilled == kNone) {
                facts.firstFilled = index;
            }
            facts.lastFilled = index;
        }
        ++index;
    };
    if (!visitCells(bareLine, delimiter, sink)) {
        return LineFacts{};
    }
    facts.fits = true;
    facts.separator = delimiter == Delimiter::pipe && isPipeSeparatorRow(bareLine.text());
    facts.cells = index;
    return facts;
}

/// Columns left after trimming blank edge columns from rows of `cells` columns whose non-blank cells
/// lie between `firstFilled` and `lastFilled`.
std::size_t trimmedWidth(std::size_t cells, std::size_t firstFilled, std::size_t lastFilled) {
    if (cells == 0) {
        return 0;
    }
    if (firstFilled == kNone || firstFilled + 2 > cells) {
        return 1; // no filled cell before the last column: only the last one remains
    }
    return lastFilled - firstFilled + 1;
}

/// The lines from some index to the end of a block, as detection under one delimiter sees them.
struct Suffix {
    explicit Suffix(Delimiter d) : delimiter(d) {}

    Delimiter delimiter;
    bool fits = true;
    std::size_t rows = 0;
    bool sameWidth = true;
    std::size_t cells = 0;
    std::size_t firstFilled = kNone;
    std::size_t lastFilled = 0;
    bool alignedStarted = false;
    std::vector<std::size_t> commonGaps;

    /// `gaps` are the line's gap positions, asked for only under the spaces rule while it still fits.
    template <typename Gaps> void prepend(const LineFacts& facts, Gaps&& gapsOfLine) {
        if (!fits) {
            return;
        }
        if (!facts.fits) {
            fits = false;
            return;
        }
        if (delimiter == Delimiter::spaces) {
            const std::vector<std::size_t>& gaps = gapsOfLine();
            if (alignedStarted) {
                intersect(commonGaps, gaps);
            } else {
                commonGaps = gaps;
                alignedStarted = true;
            }
        }
        if (facts.separator) {
            return;
        }
        if (rows == 0) {
            cells = facts.cells;
        } else if (cells != facts.cells) {
            sameWidth = false;
        }
        ++rows;
        if (facts.firstFilled != kNone) {
            firstFilled = std::min(firstFilled, facts.firstFilled);
            lastFilled = std::max(lastFilled, facts.lastFilled);
        }
    }

    bool detects() const {
        if (!fits || rows < minimumRows || !sameWidth || cells < minimumColumns) {
            return false;
        }
        if (trimmedWidth(cells, firstFilled, lastFilled) < minimumColumns) {
            return false;
        }
        return delimiter != Delimiter::spaces || !commonGaps.empty();
    }
};

class RunFinder {
public:
    explicit RunFinder(const std::vector<std::string_view>& lines) : lines_(lines), bare_(bareLines(lines)) {
        const std::size_t n = lines.size();
        blank_.resize(n);
        gaps_.resize(n);
        gapsKnown_.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            blank_[k] = isBlankText(lines[k]);
        }
        for (Delimiter delimiter : allDelimiters) {
            auto& facts = facts_[indexOf(delimiter)];
            facts.resize(n);
            for (std::size_t k = 0; k < n; ++k) {
                if (!blank_[k]) {
                    facts[k] = factsOf(bare_[k], delimiter);
                }
            }
        }
        for (Delimiter delimiter : allDelimiters) {
            measureRuns(delimiter);
        }
    }

    /// The end of the longest run from `start` that detection accepts; of equal runs the one of the
    /// earlier delimiter would win, and all of them end at the same line.
    std::optional<std::size_t> longestRunEnd(std::size_t start) const {
        if (start >= lines_.size() || blank_[start]) {
            return std::nullopt;
        }
        std::optional<std::size_t> best;
        for (Delimiter delimiter : allDelimiters) {
            const std::size_t d = indexOf(delimiter);
            if (width_[d][start] < 2 || !accepted_[d][start]) {
                continue;
            }
            const std::size_t end = runEnd_[d][start];
            if (!best || *best < end) {
                best = end;
            }
        }
        return best;
    }

private:
    void measureRuns(Delimiter delimiter) {
        const std::size_t d = indexOf(delimiter);
        const std::size_t n = lines_.size();
        auto& width = width_[d];
        auto& runEnd = runEnd_[d];
        auto& accepted = accepted_[d];
        width.assign(n, 0);
        runEnd.assign(n, 0);
        accepted.assign(n, 0);
        // A pipe row needs a second line to exist, so a single line never starts a pipe run.
        if (delimiter != Delimiter::pipe) {
            for (std::size_t k = 0; k < n; ++k) {
                const LineFacts& f = facts_[d][k];
                width[k] = f.fits ? trimmedWidth(f.cells, f.firstFilled, f.lastFilled) : 0;
            }
        }

        std::vector<Suffix> suffixes;
        std::size_t blockEnd = kNone;
        for (std::size_t k = n; k-- > 0;) {
            if (width[k] < 2) {
                blockEnd = kNone;
                continue;
            }
            runEnd[k] = (k + 1 < n && width[k + 1] == width[k]) ? runEnd[k + 1] : k + 1;
            if (runEnd[k] != blockEnd) {
                blockEnd = runEnd[k];
                suffixes.clear();
                for (Delimiter each : allDelimiters) {
                    suffixes.emplace_back(each);
                }
            }
            bool detects = false;
            for (Suffix& suffix : suffixes) {
                suffix.prepend(
                    facts_[indexOf(suffix.delimiter)][k], [ this, k ]() -> const auto& { return gapsOf(k); });
                detects = detects || suffix.detects();
            }
            accepted[k] = runEnd[k] - k >= minimumRows && detects;
        }
    }

    /// Measured once per line, though a line can lie in a block of every delimiter.
    const std::vector<std::size_t>& gapsOf(std::size_t k) {
        if (!gapsKnown_[k]) {
            gaps_[k] = gapStarts(lines_[k], &bare_[k]);
            gapsKnown_[k] = 1;
        }
        return gaps_[k];
    }

    const std::vector<std::string_view>& lines_;
    std::vector<BareLine> bare_;
    std::vector<char> blank_;
    std::vector<std::vector<std::size_t>> gaps_;
    std::vector<char> gapsKnown_;
    std::array<std::vector<LineFacts>, 6> facts_;
    std::array<std::vector<std::size_t>, 6> width_;
    std::array<std::vector<std::size_t>, 6> runEnd_;
    std::array<std::vector<char>, 6> accepted_;
};

std::vector<std::string_view> nonBlankLines(std::string_view text) {
    std::vector<std::string_view> lines = Unicode::splitLines(text);
    lines.erase(std::remove_if(lines.begin(), lines.end(), isBlankText), lines.end());
    return lines;
}

/// Num::parse reads a number only where some digit is; a table of words would otherwise have every
/// cell segmented and parsed.
bool givesNumber(std::string_view cell) {
    bool digit = false;
    for (std::size_t pos = 0; pos < cell.size() && !digit;) {
        const auto byte = static_cast<unsigned char>(cell[pos]);
        if (byte < 0x80) {
            digit = byte >= '0' && byte <= '9';
            ++pos;
        } else {
            digit = Unicode::digitValue(Unicode::decodeNext(cell, pos)).has_value();
        }
    }
    return digit && Num::parse(cell).has_value();
}

} // namespace

std::optional<Detection> detect(std::string_view text) {
    std::string storage;
    return detectLines(nonBlankLines(unifiedLines(text, storage)));
}

bool looksLikeTable(std::string_view text) {
    return detect(text).has_value();
}

std::string stripListMarker(std::string_view line) {
    return std::string(BareLine(line).text());
}

std::vector<std::string> parseSeparated(std::string_view line, char32_t separator) {
    std::vector<std::string> cells;
    auto sink = [&cells](std::string_view cell) { cells.emplace_back(cell); };
    visitSeparatedCells(line, Characters(line), Unicode::utf8(separator), sink);
    return cells;
}

std::vector<std::vector<std::string>> trimmingEmptyEdgeColumns(std::vector<std::vector<std::string>> rows) {
    if (rows.empty() || rows.front().empty()) {
        return rows;
    }
    const std::size_t w = rows.front().size();
    auto filled = [&](std::size_t c) {
        return std::any_of(rows.begin(), rows.end(),
                           [c](const auto& row) { return c < row.size() && !isBlankText(row[c]); });
    };
    std::size_t first = w - 1;
    for (std::size_t c = 0; c + 1 < w; ++c) {
        if (filled(c)) {
            first = c;
            break;
        }
    }
    std::size_t last = first;
    for (std::size_t c = w - 1; c > first; --c) {
        if (filled(c)) {
            last = c;
            break;
        }
    }
    if (first == 0 && last == w - 1) {
        return rows;
    }
    for (auto& row : rows) {
        // Rows are meant to share one length; a shorter one keeps what it has of the kept columns.
        const std::size_t end = std::min(last + 1, row.size());
        const std::size_t begin = std::min(first, end);
        row = std::vector<std::string>(
            std::make_move_iterator(row.begin() + static_cast<std::ptrdiff_t>(begin)),
            std::make_move_iterator(row.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    return rows;
}

bool firstRowLooksLikeHeader(const std::vector<std::vector<std::string>>& rows) {
    if (rows.size() < 2) {
        return false;
    }
    for (const std::string& cell : rows.front()) {
        if (cell.empty() || givesNumber(cell)) {
            return false;
        }
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (const std::string& cell : rows[r]) {
            if (givesNumber(cell)) {
                return true;
            }
        }
    }
    return false;
}

std::size_t spacedDashCount(std::string_view line) {
    return spacedDashes(Characters(line));
}

std::vector<Segment> segments(std::string_view text) {
    std::string storage;
    const std::vector<std::string_view> lines = Unicode::splitLines(unifiedLines(text, storage));
    const RunFinder finder(lines);

    std::vector<Segment> result;
    std::size_t proseStart = 0;
    auto flushProse = [&](std::size_t end) {
        if (proseStart < end) {
            const std::string_view prose = Unicode::trimNewlines(span(lines, proseStart, end));
            if (!prose.empty()) {
                result.push_back(Segment::text(std::string(prose)));
            }
        }
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        if (const auto end = finder.longestRunEnd(i)) {
            std::optional<Detection> found =
                detectLines(std::vector<std::string_view>(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                                          lines.begin() + static_cast<std::ptrdiff_t>(*end)));
            if (found) {
                flushProse(i);
                result.push_back(Segment::table(std::move(found->table)));
                i = *end;
                proseStart = i;
                continue;
            }
        }
        ++i;
    }
    flushProse(lines.size());
    return result;
}

std::size_t tableCount(std::string_view text) {
    std::string storage;
    const std::vector<std::string_view> lines = Unicode::splitLines(unifiedLines(text, storage));
    const RunFinder finder(lines);
    std::size_t count = 0;
    for (std::size_t i = 0; i < lines.size();) {
        if (const auto end = finder.longestRunEnd(i)) {
            ++count;
            i = *end;
        } else {
            ++i;
        }
    }
    return count;
}

namespace detail {

std::optional<std::vector<std::vector<std::string>>> split(const std::vector<std::string_view>& lines,
                                                           Delimiter delimiter) {
    return splitBare(bareLines(lines), delimiter);
}

bool looksAligned(const std::vector<std::string_view>& lines) {
    return aligned(lines, nullptr);
}

} // namespace detail

} // namespace TextTable
