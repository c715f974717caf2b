/*
 * Pins down a binary document format byte by byte. The bytes are an eight-character magic, a
 * two-byte version, a four-byte header length, a JSON header, a four-byte attachment count, and
 * then a length and the data for each attachment, with numbers stored high byte first. One sample
 * document is written, read and written again to show that equal content gives equal bytes.
 * Hand-built byte strings then show that the reader refuses whatever the writer would not produce,
 * and a last test settles which properties make a document count as styled.
 */
#include "MirvoApp/NoteEditor/RichTextFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace RichTextFormat;

// The other fields keep their defaults, so a test sets just the properties it is about.
Run text(std::string value) {
    Run run;
    run.text = std::move(value);
    return run;
}

/// One of everything the format holds.
Document everything() {
    Run bold = text("Bold");
    bold.weight = 700;
    Run styled = text("styled ٣");
    styled.size = 20;
    styled.italic = true;
    styled.mono = true;
    styled.underline = true;
    styled.strike = true;
    styled.color = 0xff000080;
    styled.background = 0xffcc00ff;
    Run link = text("site");
    link.link = "https://example.com/a?b=\"c\"";
    // An attachment run holds the object replacement character and nothing else; its number is an
    // index into the document's attachments, so 0 is the picture and 1 the PDF.
    Run picture = text(std::string(attachmentCharacter));
    picture.attachment = 0;
    Run file = text(std::string(attachmentCharacter));
    file.attachment = 1;

    Paragraph first;
    first.alignment = Alignment::center;
    first.direction = Direction::rightToLeft;
    first.indent = 22;
    first.runs = {bold, text(" and "), styled};
    Paragraph empty;
    Paragraph second;
    // The middle run is U+2028, a line separator, which may stand inside a paragraph. A line feed
    // or U+2029 may not, because paragraphs are separate entries.
    second.runs = {link, picture, text("\xE2\x80\xA8"), file};

    Document document;
    document.paragraphs = {first, empty, second};
    // The length of 6 is needed because the data holds a zero byte, at which a plain string
    // literal would be cut short.
    document.attachments = {{"image/png", 1000, 500, "", std::string("\x89PNG\0\x01", 6)},
                            {"application/pdf", 0, 0, "report ٢٠٢٤.pdf", "%PDF-1.7"}};
    return document;
}

// The second call to everything() builds an equal document from scratch, so the bytes depend on
// content alone. In the plain text, paragraphs are joined by line feeds; the empty one in the
// middle gives two in a row.
TEST(RichTextFormat, WritesTheSameBytesForTheSameContentAndReadsThemBack) {
    const Document document = everything();
    const std::string bytes = write(document);
    EXPECT_EQ(bytes, write(everything()));
    EXPECT_EQ(bytes.substr(0, 8), "MIRVORT1");
    const auto back = read(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, document);
    EXPECT_EQ(write(*back), bytes);
    EXPECT_EQ(plainText(document), "Bold and styled ٣\n\nsite\xEF\xBF\xBC\xE2\x80\xA8\xEF\xBF\xBC");
}

TEST(RichTextFormat, LeavesDefaultsOutOfTheHeader) {
    Document document;
    document.paragraphs = {Paragraph{.runs = {text("plain")}}};
    const std::string bytes = write(document);
    const std::string header = R"({"paragraphs":[{"runs":[{"text":"plain"}]}]})";
    std::string expected = "MIRVORT1";
    expected += std::string("\x00\x01", 2);
    // The header is 44 characters long, so three zero bytes and one byte of 44 make up its
    // four-byte length. This works while the header stays under 256 bytes.
    expected += std::string("\x00\x00\x00", 3) + char(header.size());
    expected += header;
    // The attachment count of zero is written even when there are none.
    expected += std::string("\x00\x00\x00\x00", 4);
    EXPECT_EQ(bytes, expected);
}

// Reading is strict so that a document has exactly one valid encoding, and equal bytes and equal
// content mean the same thing.
TEST(RichTextFormat, ReadsNothingThatWriteDidNotMake) {
    const std::string good = write(everything());
    // The header of a one-paragraph document, to be spliced into otherwise valid bytes.
    const auto withHeader = [](const std::string& header, std::string tail = std::string("\0\0\0\0", 4)) {
        std::string bytes = "MIRVORT1";
        bytes += std::string("\x00\x01", 2);
        const auto size = std::uint32_t(header.size());
        // Writes the length high byte first: shifts of 24, 16, 8 and 0 turn 44 into 0, 0, 0, 44.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += char((size >> shift) & 0xFF);
        }
        return bytes + header + tail;
    };
    // Shows that the framing built here is accepted. Without it, the cases below could be refused
    // for a broken frame and not for the reason they name.
    ASSERT_TRUE(read(withHeader(R"({"paragraphs":[{"runs":[{"text":"a"}]}]})")).has_value());

    struct Case {
        const char* why;
        std::string bytes;
    };
    // Byte 9 is the low half of the version and bytes 10 to 13 are the header length, which is
    // where the spliced cases strike. The eight-byte tails are a count of 1 and a data length of
    // 0, so a header that declares one attachment fails for its own fault. The last case promises
    // 9 bytes and supplies 3. A new header case should have one fault and otherwise keep the
    // writer's form: sorted keys, no spaces, no default values.
    const Case cases[] = {
        {"empty", ""},
        {"another magic", "MIRVORT2" + good.substr(8)},
        {"another version", good.substr(0, 9) + "\x02" + good.substr(10)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"cut inside the header", good.substr(0, 20)},
        {"a byte too many", good + "x"},
        {"header length past the end",
         withHeader(R"({"paragraphs":[{}]})").replace(10, 4, "\x7f\xff\xff\xff")},
        {"attachment count that differs",
         withHeader(R"({"paragraphs":[{}]})", std::string("\0\0\0\1\0\0\0\0", 8))},
        {"not JSON", withHeader("{paragraphs")},
        {"JSON that is not an object", withHeader("[1]")},
        {"no paragraphs", withHeader(R"({"paragraphs":[]})")},
        {"spacing of another writer", withHeader(R"({ "paragraphs":[{}]})")},
        {"a default spelled out", withHeader(R"({"paragraphs":[{"runs":[{"size":15,"text":"a"}]}]})")},
        {"keys out of order", withHeader(R"({"paragraphs":[{"runs":[{"text":"a","size":16}]}]})")},
        {"an unknown key", withHeader(R"({"paragraphs":[{"runs":[{"text":"a","x":1}]}]})")},
        {"an empty run", withHeader(R"({"paragraphs":[{"runs":[{"text":""}]}]})")},
        {"a line feed inside a run", withHeader(R"({"paragraphs":[{"runs":[{"text":"a\nb"}]}]})")},
        {"a paragraph separator inside a run",
         withHeader("{\"paragraphs\":[{\"runs\":[{\"text\":\"a\xE2\x80\xA9\"}]}]}")},
        {"a size of 0", withHeader(R"({"paragraphs":[{"runs":[{"size":0,"text":"a"}]}]})")},
        {"a size past 999", withHeader(R"({"paragraphs":[{"runs":[{"size":1000,"text":"a"}]}]})")},
        {"a negative weight", withHeader(R"({"paragraphs":[{"runs":[{"text":"a","weight":-1}]}]})")},
        {"a fractional size", withHeader(R"({"paragraphs":[{"runs":[{"size":15.5,"text":"a"}]}]})")},
        {"a colour that is not #rrggbbaa",
         withHeader(R"({"paragraphs":[{"runs":[{"color":"red","text":"a"}]}]})")},
        {"an upper-case colour",
         withHeader(R"({"paragraphs":[{"runs":[{"color":"#FF0000FF","text":"a"}]}]})")},
        {"an unknown alignment", withHeader(R"({"paragraphs":[{"align":"middle"}]})")},
        {"an attachment that is not there",
         withHeader("{\"paragraphs\":[{\"runs\":[{\"attachment\":0,\"text\":\"\xEF\xBF\xBC\"}]}]}")},
        {"an attachment run with other text",
         withHeader(R"({"attachments":[{}],"paragraphs":[{"runs":[{"attachment":0,"text":"a"}]}]})",
                    std::string("\0\0\0\1\0\0\0\0", 8))},
        {"a picture wider than any", withHeader(R"({"attachments":[{"width":1000001}],"paragraphs":[{}]})",
                                                std::string("\0\0\0\1\0\0\0\0", 8))},
        {"an attachment longer than the bytes left",
         withHeader(R"({"attachments":[{}],"paragraphs":[{}]})",
                    std::string("\0\0\0\1\0\0\0\x09", 8) + "abc")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.bytes).has_value()) << c.why;
    }
}

TEST(RichTextFormat, OnlyFormattingBeyondTheBodyCountsAsStyled) {
    // Text colour, alignment and direction are stored by the format, yet on their own they do not
    // make a document styled.
    const std::function<void(Document&)> plainCases[] = {
        [](Document&) {},
        [](Document& d) { d.paragraphs[0].runs[0].color = 0xff0000ff; },
        [](Document& d) { d.paragraphs[0].alignment = Alignment::center; },
        [](Document& d) { d.paragraphs[0].direction = Direction::rightToLeft; },
    };
    // Each case makes one kind of change, so that kind alone must be enough. A size of 14 counts
    // because it differs from the body's 15, even though it is smaller.
    const std::function<void(Document&)> styledCases[] = {
        [](Document& d) { d.paragraphs[0].runs[0].size = 14; },
        [](Document& d) { d.paragraphs[0].runs[0].weight = 700; },
        [](Document& d) { d.paragraphs[0].runs[0].italic = true; },
        [](Document& d) { d.paragraphs[0].runs[0].mono = true; },
        [](Document& d) { d.paragraphs[0].runs[0].underline = true; },
        [](Document& d) { d.paragraphs[0].runs[0].strike = true; },
        [](Document& d) { d.paragraphs[0].runs[0].background = 0xffff00ff; },
        [](Document& d) { d.paragraphs[0].runs[0].link = "https://example.com"; },
        [](Document& d) { d.paragraphs[0].indent = 22; },
        [](Document& d) {
            // The record and the run that points to it are added together, since index 0 is valid
            // only once the list has an entry.
            d.attachments.push_back({});
            d.paragraphs[0].runs.push_back(text(std::string(attachmentCharacter)));
            d.paragraphs[0].runs.back().attachment = 0;
        },
    };
    // Built anew for every case, so one change cannot carry over into the next.
    const auto base = [] {
        Document d;
        d.paragraphs = {Paragraph{.runs = {text("a")}}};
        return d;
    };
    int i = 0;
    for (const auto& change : plainCases) {
        Document d = base();
        change(d);
        EXPECT_FALSE(isStyled(d)) << "plain case " << i++;
    }
    i = 0;
    for (const auto& change : styledCases) {
        Document d = base();
        change(d);
        EXPECT_TRUE(isStyled(d)) << "styled case " << i++;
    }
}

} // namespace
