// What an attachment becomes when its note is copied to another program: its bracketed name in the
// plain forms, and in the rich form a picture as itself (at the size the note shows it) and any other
// file as its name. Pictures in a type not every program shows go as PNG, drawn safely.

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/NoteEditor/NoteExport.h"
#include "MirvoCore/Dates/DataTable.h"
#include "NotesTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using RichTextFormat::Attachment;

Attachment attachment(std::string mime, int width, int height, std::string name, std::string bytes) {
    return Attachment{std::move(mime), width, height, std::move(name), std::move(bytes)};
}

/// The picture a data: address in an image element holds.
QImage pictureIn(const std::string& html, const std::string& type) {
    const std::string start = "<img src=\"data:" + type + ";base64,";
    if (html.rfind(start, 0) != 0) {
        return {};
    }
    const std::size_t end = html.find('"', start.size());
    return QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(html.substr(start.size(), end - start.size()))));
}

TEST(NoteExport, APictureGoesAsItselfAndAFileByItsName) {
    const std::string wide = NotesTest::png(1000, 500);
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'><rect width='40' "
                            "height='30' fill='red'/></svg>";
    struct Case {
        const char* name;
        Attachment attachment;
        std::string plain;
        /// The image element's type and size as shown, or no picture: then the HTML is the escaped label.
        std::string type;
        int width;
        int height;
    };
    const Case cases[] = {
        {"a wide photo, shown 420 wide", attachment("image/png", 1000, 500, "wide.png", wide), "[wide.png]",
         "image/png", 420, 210},
        {"a pasted picture has no name", attachment("image/png", 1000, 500, "", wide),
         "[" + toStdString(Loc::t("Picture")) + "]", "image/png", 420, 210},
        {"SVG goes as PNG", attachment("image/svg+xml", 40, 30, "plan.svg", svg), "[plan.svg]", "image/png",
         40, 30},
        {"a file", attachment("application/pdf", 0, 0, "a<b>.pdf", "%PDF-1.4"), "[a<b>.pdf]", "", 0, 0},
        {"a picture that does not read", attachment("image/png", 10, 10, "torn.png", "not a png"),
         "[torn.png]", "", 0, 0},
        {"a file that could not be read", attachment("", 0, 0, "lost.txt", ""), "[lost.txt]", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Note::Attached attached = NoteExport::attached(c.attachment);
        EXPECT_EQ(attached.plain, c.plain);
        if (c.type.empty()) {
            EXPECT_EQ(attached.html, DataTable::escapeHtml(c.plain));
            continue;
        }
        EXPECT_NE(attached.html.find("\" width=\"" + std::to_string(c.width) + "\" height=\"" +
                                     std::to_string(c.height) + "\" alt=\"" + c.attachment.name + "\">"),
                  std::string::npos)
            << attached.html.substr(0, 80);
        const QImage picture = pictureIn(attached.html, c.type);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(c.attachment.width, c.attachment.height));
    }
}

TEST(NoteExport, EveryAttachmentCharacterOfABlockGetsItsOwnEntry) {
    // A character typed as text, and an attachment shown twice.
    RichTextFormat::Run typed = NotesTest::run("a\uFFFC ");
    RichTextFormat::Run file = NotesTest::run(std::string(RichTextFormat::attachmentCharacter));
    file.attachment = 0;
    RichTextFormat::Document document;
    document.paragraphs = {{.runs = {typed, file}}, {.runs = {file}}};
    document.attachments = {attachment("text/plain", 0, 0, "memo.txt", "hello")};
    const RichText rich = NotesTest::value(document);
    ASSERT_EQ(rich.plain, "a\uFFFC \uFFFC\n\uFFFC");

    const std::vector<Note::Attached> list = NoteExport::attachments()(rich);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].plain, "");
    EXPECT_EQ(list[1].plain, "[memo.txt]");
    EXPECT_EQ(list[2].plain, "[memo.txt]");
    EXPECT_EQ(
        Note(0, {NoteBlock::text(rich)}, 0, 0, false, std::nullopt).plainText(NoteExport::attachments()),
        "a [memo.txt]\n[memo.txt]");
    // Plain text without bytes has no attachments: its characters are left out.
    EXPECT_TRUE(NoteExport::attachments()(RichText("x\uFFFC")).empty());
}

} // namespace
