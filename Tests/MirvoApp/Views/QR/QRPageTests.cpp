/*
 * Exercises QR codes at two levels: the model alone, for payload text, drawn codes and the
 * pictures kept between pages, and the page on screen, for saving, copying, keyboard use and
 * painting. Inputs enter through edit() or the page's controls and come out as a payload, which is
 * then drawn as art, a preview and one thumbnail per design. Pictures are decoded again by
 * readBack, so those checks compare what a scanner would read with the text that went in. The
 * chosen design is a stored setting and the kept pictures are static to QRModel, so tests share
 * both; the tests that set a design remove the setting before and after. Thumbnails can be drawn
 * later than the code, so page tests settle events and wait for thumbnailsDone() before relying on
 * a full set.
 */
#include "Support/DrawnText.h"
#include "Support/FullDisk.h"
#include "Support/PageFixture.h"
#include "Support/WaitUntil.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/StartFolders.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Views/QR/QRView.h"

#include <ZXing/ReadBarcode.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Set at namespace scope so that the call runs during static initialisation, before a test body
// starts. The bool only gives the call somewhere to stand; nothing reads it.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::settle;

/// The text of the one QR symbol in the picture, read without guessing a character set.
std::optional<std::string> readBack(QImage image) {
    // One byte per pixel is what ImageFormat::Lum expects below. QImage pads its rows to four
    // bytes, so a picture 1022 pixels wide has rows of 1024 bytes; bytesPerLine is handed over as
    // the row stride for that reason.
    image = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result =
        ZXing::ReadBarcode(ZXing::ImageView(image.constBits(), image.width(), image.height(),
                                            ZXing::ImageFormat::Lum, int(image.bytesPerLine())),
                           hints);
    // A picture without a readable code gives nullopt, which compares unequal to any string, so
    // callers can compare the result directly and fail normally.
    if (!result.isValid()) {
        return std::nullopt;
    }
    // The raw bytes keep UTF-8 text as it was encoded, so the result can be compared with
    // toStdString() of a payload.
    const auto& bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// One model runs through the whole test, and each edit changes only the fields it names: the
// network name set for the first Wi-Fi code is still there after the password is cleared.
TEST(QRPayload, WiFiPhoneAndContactAreWrittenAsTheirReadersExpect) {
    QRModel model;
    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::wifi; });
    EXPECT_TRUE(model.payload().isEmpty()); // no network name, no code
    model.edit([](QRInputs& inputs) {
        // The name holds each character that needs a backslash in a Wi-Fi code: semicolon, comma,
        // colon, quote and backslash. The password puts a backslash straight before a semicolon,
        // so p\;w must become p\\\;w, two characters for each of the two, or a reader would end
        // the field early.
        inputs.ssid = QStringLiteral(R"(Home;Net,1:"x"\)");
        inputs.password = QStringLiteral(R"(p\;w)");
    });
    EXPECT_EQ(model.payload(), QStringLiteral(R"(WIFI:T:WPA;S:Home\;Net\,1\:\"x\"\\;P:p\\\;w;;)"));
    // An open network is written as nopass, and the P field stays in place with nothing in it.
    model.edit([](QRInputs& inputs) {
        inputs.password.clear();
        inputs.security = QStringLiteral("None");
    });
    EXPECT_EQ(model.payload(), QStringLiteral(R"(WIFI:T:nopass;S:Home\;Net\,1\:\"x\"\\;P:;;)"));

    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::phone; });
    // Digits and a leading plus survive while spaces, brackets, hyphens and letters drop out, so
    // "call me" leaves a bare "tel:". Arabic digits are kept as typed, not turned into Latin ones.
    // Only an empty text gives an empty payload, and so no code.
    const std::vector<std::pair<QString, QString>> phones = {
        {QStringLiteral("+971 (50) 123-4567"), QStringLiteral("tel:+971501234567")},
        {QStringLiteral("call me"), QStringLiteral("tel:")},
        {QStringLiteral("٠٥٠ ١٢٣"), QStringLiteral("tel:٠٥٠١٢٣")},
        {QString(), QString()},
    };
    for (const auto& [typed, payload] : phones) {
        model.edit([&typed](QRInputs& inputs) { inputs.text = typed; });
        EXPECT_EQ(model.payload(), payload) << typed.toStdString();
    }
}

TEST(QRPayload, TheContactCardIsAVCardWithEscapedValuesAndNoTrailingBreak) {
    // A phone number, a website and a street do not count as a name for the contact, so a card
    // with only these stays empty and draws no code.
    ContactCard card;
    card.work = QStringLiteral("+1 555");
    card.website = QStringLiteral("https://a.example");
    card.street = QStringLiteral("Main St");
    EXPECT_TRUE(card.vCard().isEmpty()); // nothing identifies the contact

    ContactCard mailOnly;
    // The blanks around the address are trimmed, and with no name to show the address also serves
    // as FN. N keeps its four semicolons although all five of its parts are empty.
    mailOnly.email = QStringLiteral(" a@b.example ");
    EXPECT_EQ(mailOnly.vCard(), QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:a@b.example\r\n"
                                               "EMAIL;TYPE=INTERNET:a@b.example\r\nEND:VCARD"));

    // Each value tries one rule: blanks trimmed from the first name, a comma escaped in the last
    // name, a semicolon and a backslash escaped in the company, a line break written as \n in the
    // title. Phone numbers lose spaces and hyphens, so "04-2" becomes 042, and the empty parts of
    // the address still keep their semicolons.
    ContactCard full;
    full.first = QStringLiteral(" Layla ");
    full.last = QStringLiteral("Haddad, Jr.");
    full.company = QStringLiteral("A;B\\C");
    full.title = QStringLiteral("Line1\nLine2");
    full.mobile = QStringLiteral("+971 50 1");
    full.work = QStringLiteral("04-2");
    full.street = QStringLiteral("1 Road");
    full.country = QStringLiteral("UAE");
    EXPECT_EQ(full.vCard(),
              QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Haddad\\, Jr.;Layla;;;\r\n"
                             "FN:Layla Haddad\\, Jr.\r\nORG:A\\;B\\\\C\r\nTITLE:Line1\\nLine2\r\n"
                             "TEL;TYPE=CELL:+971501\r\nTEL;TYPE=WORK,VOICE:042\r\n"
                             "ADR;TYPE=WORK:;;1 Road;;;;UAE\r\nEND:VCARD"));
}

TEST(QRPayload, ChangingTheKindClearsOrFillsTheTextOnlyAfterThePageAppeared) {
    // The order of the edits matters, as each step starts from the text the one before it left
    // behind.
    QRModel model;
    EXPECT_EQ(model.inputs().kind, QRModel::Kind::link);
    model.edit([](QRInputs& inputs) {
        inputs.kind = QRModel::Kind::text;
    }); // before the page appeared: nothing changes
    EXPECT_EQ(model.inputs().text.toStdString(), std::string(QRModel::sampleLink));
    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::link; });
    model.appear(false);
    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::text; });
    EXPECT_TRUE(model.inputs().text.isEmpty());
    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::link; });
    EXPECT_EQ(model.inputs().text, QStringLiteral("https://"));
    model.edit([](QRInputs& inputs) { inputs.text = QStringLiteral("https://kept.example"); });
    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::wifi; });
    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::link; });
    EXPECT_EQ(model.inputs().text, QStringLiteral("https://kept.example"));
    model.edit([](QRInputs& inputs) { inputs.kind = QRModel::Kind::phone; });
    EXPECT_TRUE(model.inputs().text.isEmpty());
}

TEST(QRPayload, TheDesignIsKeptAndAnUnknownOneDrawsTheFirst) {
    // A design left in the settings by an earlier run would otherwise decide what the new model
    // starts with.
    UserDefaults::remove(QStringLiteral("qr.design"));
    QRModel model;
    EXPECT_EQ(model.designID(), QStringLiteral("classic"));
    model.setDesignID(QStringLiteral("ocean"));
    // A second model has nothing in common with the first but the stored setting, so getting ocean
    // here proves that the choice was written out.
    EXPECT_EQ(QRModel().design().id, "ocean");
    model.setDesignID(QStringLiteral("no-such-design"));
    // An unknown id is no error: design() falls back to the first design, so there is something to
    // draw with.
    EXPECT_EQ(model.design().id, "classic");
    UserDefaults::remove(QStringLiteral("qr.design"));
}

// The preview is made from the picture's pixels without a PNG; it must be the very picture the PNG
// holds, and follow every change of the text or design, not only the first.
TEST(QRPayload, ThePreviewIsThePngPictureAndFollowsTheTextAndDesign) {
    UserDefaults::remove(QStringLiteral("qr.design"));
    QRModel model;
    // Coming back to classic after ocean catches a preview that is refreshed for a new design but
    // not for one it has shown before. With two texts each, the picture is checked six times.
    for (const char* design : {"classic", "ocean", "classic"}) {
        model.setDesignID(QString::fromLatin1(design));
        for (const char* text : {"https://example.com/a", "https://example.com/b"}) {
            SCOPED_TRACE(std::string(design) + " " + text);
            model.edit([text](QRInputs& inputs) { inputs.text = QString::fromLatin1(text); });
            ASSERT_TRUE(model.art());
            // The size asked for here must match the preview's own, or the size check below stops
            // the test before the two pictures are walked row by row.
            const QRArt::Bytes png = *model.art()->png(600);
            QImage file;
            ASSERT_TRUE(file.loadFromData(png.data(), qsizetype(png.size()), "PNG"));
            // Both pictures are brought to plain ARGB32, because a premultiplied pixel cannot be
            // compared channel by channel with one that is not.
            const QImage shown = model.preview().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(shown.size(), file.size());
            // Premultiplying and back may move a half-covered edge pixel by one step, nothing more.
            int furthest = 0;
            const QImage expected = file.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < shown.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                for (int x = 0; x < shown.width(); ++x) {
                    furthest = std::max(
                        {furthest, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                         std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
                }
            }
            // The largest difference of any channel in the whole picture is what counts, so a
            // single pixel that is off by 3 fails, however well the rest matches.
            EXPECT_LE(furthest, 2);
            EXPECT_EQ(readBack(model.preview()), text);
        }
    }
    UserDefaults::remove(QStringLiteral("qr.design"));
}

// The page is made anew at each opening; the code it showed last is drawn once, so a page made again
// must show the code of its own text and design, never the one drawn before.
TEST(QRPayload, APageMadeAgainShowsTheCodeOfItsOwnTextAndDesign) {
    UserDefaults::remove(QStringLiteral("qr.design"));
    std::map<std::string, QImage> firstDrawn;
    // The second ocean asks for the very code drawn last, while the classic after it asks for the
    // same text in another design and must not be given the ocean picture.
    for (const char* design : {"classic", "ocean", "ocean", "classic"}) {
        SCOPED_TRACE(design);
        // The setting is written before the model is made, so the new page starts with this design
        // without a call to setDesignID.
        UserDefaults::setValue(QStringLiteral("qr.design"), QString::fromLatin1(design));
        QRModel page;
        ASSERT_TRUE(page.art());
        EXPECT_EQ(page.design().id, design);
        const QImage shown = page.preview();
        EXPECT_EQ(readBack(shown), std::string(QRModel::sampleLink));
        // Drawn afresh: another text in between leaves nothing of the first to take.
        page.edit([](QRInputs& inputs) { inputs.text = QStringLiteral("https://example.com/between"); });
        page.edit([](QRInputs& inputs) { inputs.text = QString::fromLatin1(QRModel::sampleLink); });
        EXPECT_EQ(shown, page.preview());
        // try_emplace keeps the picture already stored for a design. The first visit therefore
        // compares the picture with itself, and the third and fourth rounds compare a new page
        // with an earlier one.
        const auto [earlier, first] = firstDrawn.try_emplace(design, shown);
        EXPECT_EQ(earlier->second, shown);
    }
    // Without this, a model that ignored the design and drew both alike would pass every
    // comparison above.
    EXPECT_NE(firstDrawn["classic"], firstDrawn["ocean"]);
    UserDefaults::remove(QStringLiteral("qr.design"));
}

TEST(QRPayload, ATextTooLongForACodeGivesNoPicture) {
    QRModel model;
    // A lower-case x needs the byte mode of a QR code, which holds at most 2953 bytes even in the
    // largest symbol, so 8000 of them cannot fit. The result must be an empty picture at every
    // level: art, preview and thumbnail.
    model.edit([](QRInputs& inputs) { inputs.text = QString(8000, u'x'); });
    EXPECT_FALSE(model.art());
    EXPECT_TRUE(model.preview().isNull());
    EXPECT_TRUE(QRModel::thumbnail(QRDesign::named("classic"), model.inputs().text).isNull());
}

TEST(QRThumbnails, TheCacheIsEmptiedWholeAboveItsLimit) {
    const QRDesign& design = QRDesign::named("classic");
    // The loop watches the count rather than a number of rounds, since other tests may have left
    // thumbnails behind. Each number is a new text and so a new entry; a text that is already
    // cached merely costs another round.
    for (int i = 0; QRModel::thumbnailCount() <= QRModel::thumbnailLimit; ++i) {
        ASSERT_FALSE(QRModel::thumbnail(design, QString::number(i)).isNull());
    }
    // The cache may stand one above its limit, because the limit is looked at when the next
    // picture is added and not after the last one.
    EXPECT_EQ(QRModel::thumbnailCount(), QRModel::thumbnailLimit + 1);
    // This addition finds the cache above its limit, so everything goes first and only the new
    // picture is left.
    QRModel::thumbnail(design, QStringLiteral("one more"));
    EXPECT_EQ(QRModel::thumbnailCount(), 1);
}

// What a page keeps for the next one (the thumbnails, the code drawn last) stays while a QR page is made,
// to come back to, and goes once none is; the next page draws its code afresh.
TEST(QRThumbnails, ThePicturesKeptForTheNextPageGoOnceNoPageIsLeft) {
    {
        // The inner block sets the lifetime of the page: the first release happens while it is
        // alive and must drop nothing, the second after its closing brace and must drop
        // everything.
        QRModel page;
        ASSERT_TRUE(page.art());
        ASSERT_FALSE(QRModel::thumbnail(QRDesign::named("ocean"), page.payload()).isNull());
        const int kept = QRModel::keptPictures();
        EXPECT_EQ(kept, QRModel::thumbnailCount() + 1); // and the code drawn
        QRModel::releaseLeftBehind();
        EXPECT_EQ(QRModel::keptPictures(), kept);
    }
    QRModel::releaseLeftBehind();
    EXPECT_EQ(QRModel::keptPictures(), 0);
    EXPECT_EQ(QRModel::thumbnailCount(), 0);
    QRModel again;
    ASSERT_TRUE(again.art());
    EXPECT_EQ(readBack(again.preview()), std::string(QRModel::sampleLink));
    // Only the code just drawn is kept, as no thumbnail has been asked for since the release.
    EXPECT_EQ(QRModel::keptPictures(), 1);
}

class QRPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<QRView> view;
    // Everything a test saves goes into this directory, which is deleted together with the
    // fixture.
    QTemporaryDir files;

    void SetUp() override { UserDefaults::remove(QStringLiteral("qr.design")); }
    void TearDown() override {
        // The view was built on the fixture's context, so it is destroyed before the base class
        // tears down. The setting is removed after that, when the page can no longer write it.
        view.reset();
        UserDefaults::remove(QStringLiteral("qr.design"));
        PageFixture::TearDown();
    }
    // Shows a page of a fixed size and lets its first events run. The fixture owns the view, so
    // the returned reference is good only until the next open() or view.reset().
    QRView& open(bool demo = false) {
        PageContext made = context();
        made.launch.demo = demo;
        view = std::make_unique<QRView>(made);
        view->resize(1000, 900);
        view->show();
        settle();
        return *view;
    }
};

TEST_F(QRPage, EachSavedFileReadsBackToThePayloadAndPickingADesignHidesSaved) {
    QRView& page = open();
    page.textEditor()->setPlainText(QStringLiteral("https://mirvo.example/saved"));
    settle();
    QString asked;
    // Answers in place of a file dialog. The name comes back without an extension, so the page has
    // to add the one that belongs to the button, and the file is looked for under that full name
    // below.
    page.askPath = [&](const QString& proposed, const QString&) {
        asked = proposed;
        return files.filePath(QStringLiteral("QR code")); // no extension typed
    };
    for (const char* extension : {"png", "svg", "pdf"}) {
        page.saveButton(QString::fromLatin1(extension))->click();
        settle();
        // Proposed in the pictures folder (or home), never the working folder.
        EXPECT_EQ(asked, QDir(StartFolders::pictures())
                             .filePath(QStringLiteral("QR code.") + QString::fromLatin1(extension)));
        EXPECT_TRUE(page.savedNote()->isVisibleTo(&page)) << extension;
        QFile file(files.filePath(QStringLiteral("QR code.") + QString::fromLatin1(extension)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << extension;
        const QByteArray bytes = file.readAll();
        QImage picture;
        if (QLatin1String(extension) == QLatin1String("svg")) {
            QSvgRenderer svg(bytes);
            // A new QImage holds undefined pixels, so it is filled before drawing; white also
            // gives the code the light ground a reader needs.
            picture = QImage(800, 800, QImage::Format_ARGB32);
            picture.fill(Qt::white);
            // The painter ends with this block, before readBack looks at the picture it draws on.
            QPainter painter(&picture);
            svg.render(&painter);
        } else if (QLatin1String(extension) == QLatin1String("png")) {
            picture.loadFromData(bytes, "PNG");
            EXPECT_EQ(picture.width(), 1024);
        } else {
            // A PDF is checked by its header alone, and the loop moves on without decoding it.
            EXPECT_TRUE(bytes.startsWith("%PDF")); // drawn by the same code as the others
            continue;
        }
        EXPECT_EQ(readBack(picture), "https://mirvo.example/saved") << extension;
    }

    page.askPath = [](const QString&, const QString&) { return QString(); }; // cancelled
    page.saveButton(QStringLiteral("png"))->click();
    // An empty path means that nothing was written and nothing failed, so the note about the last
    // successful save stays.
    EXPECT_TRUE(page.savedNote()->isVisibleTo(&page));
    // The fourth tile is not the design the page opened with, so the click is a real change, and
    // the old note no longer describes the code on show.
    AppTest::click(page.tiles()[3]);
    settle();
    EXPECT_FALSE(page.savedNote()->isVisibleTo(&page));
    EXPECT_EQ(page.model().designID(), page.tiles()[3]->id());
    EXPECT_TRUE(page.tiles()[3]->chosen());
    EXPECT_FALSE(page.tiles()[0]->chosen());
}

TEST_F(QRPage, AFailedSaveLeavesTheOldFileAndNoSavedNote) {
    QRView& page = open();
    // The folder "locked" is never made, so the save has nowhere to write. The page must report
    // that and must not create the folder or the file itself.
    const QString target = files.filePath(QStringLiteral("locked/QR code.png"));
    page.askPath = [&](const QString&, const QString&) { return target; }; // its folder does not exist
    page.saveButton(QStringLiteral("png"))->click();
    settle();
    EXPECT_FALSE(page.savedNote()->isVisibleTo(&page));
    EXPECT_EQ(page.failedNote()->text(), Loc::t("Not saved.") + u' ' + Loc::t("The folder does not exist."));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(QRPage, OnAFullDiskTheOldFileStaysAndThePageSaysTheSaveFailed) {
    QRView& page = open();
    page.textEditor()->setPlainText(QStringLiteral("https://mirvo.example/full"));
    settle();
    ASSERT_TRUE(page.model().art());
    const QString disk = files.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString target = disk + QStringLiteral("/QR code.png");
    // Being larger matters: writing over the file in place would free enough room for the new
    // picture even on a full disk, and the content check below would then find the old file
    // replaced.
    const QByteArray old(20000, 'o'); // an earlier picture, larger than the new one
    page.askPath = [&](const QString&, const QString&) { return target; };

    // The first step writes the old file while there is room, and the second saves and looks
    // around once the disk is full. Each returns an empty string for success or the reason it
    // failed, and the report passes that on.
    const std::string report = FullDisk::run(
        QFile::encodeName(disk).toStdString(),
        [&]() -> std::string {
            QFile file(target);
            // QFile buffers what it is given, so write() can succeed before the bytes reach the
            // disk; only with flush() is the old file known to be there.
            return file.open(QIODevice::WriteOnly) && file.write(old) == old.size() && file.flush()
                       ? ""
                       : "could not write the old file";
        },
        [&]() -> std::string {
            // Nothing settles events after this click, so the save and the note about it must both
            // be complete when click() returns.
            page.saveButton(QStringLiteral("png"))->click();
            QFile file(target);
            if (!file.open(QIODevice::ReadOnly)) {
                return "the old file is gone";
            }
            if (const QByteArray now = file.readAll(); now != old) {
                return "the old file was replaced by " + std::to_string(now.size()) + " bytes";
            }
            if (page.savedNote()->isVisibleTo(&page)) {
                return "the page says \"Saved\"";
            }
            const QString said = Loc::t("Not saved.") + u' ' + Loc::t("The disk is full.");
            if (!page.failedNote()->isVisibleTo(&page) || page.failedNote()->text() != said) {
                return "the page does not say the save failed: " + page.failedNote()->text().toStdString();
            }
            // Hidden files are listed too, so that a half-written temporary file with a leading
            // dot would show up. The names sort by character code, which puts the capital Q before
            // the small f of the filler.
            const QStringList left =
                QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
            if (left != QStringList({QStringLiteral("QR code.png"), QStringLiteral("filler")})) {
                return "files left on the disk: " + left.join(u' ').toStdString();
            }
            return {};
        });
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix. Such a report skips the test instead of failing it.
    if (report.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << report;
    }
    EXPECT_EQ(report, "");

    // With room again the same save goes through, and picking a design clears what was said.
    page.saveButton(QStringLiteral("png"))->click();
    EXPECT_FALSE(page.failedNote()->isVisibleTo(&page));
    EXPECT_TRUE(page.savedNote()->isVisibleTo(&page));
    EXPECT_EQ(readBack(QImage(target)), "https://mirvo.example/full");
}

TEST_F(QRPage, CopyPutsThePictureInOneItemAsPngPdfAndTiffWhereWritten) {
    QRView& page = open();
    page.copyButton()->click();
    // The clipboard owns this object, so the pointer is used only while nothing else is copied.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/pdf")));
    // Whether Qt can write TIFF depends on the image plugins installed. The format must be offered
    // exactly when it can be written, so both sides may also be false.
    EXPECT_EQ(data->hasFormat(QStringLiteral("image/tiff")),
              QImageWriter::supportedImageFormats().contains("tiff"));
    QImage copied;
    copied.loadFromData(data->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(readBack(copied), std::string(QRModel::sampleLink));
}

// A person without a mouse, from the sidebar: the kind tabs, the code's text (Tab leaves it, typing no
// tab into the code), Copy and the three Saves, then the designs, one stop walked with the arrows and
// chosen with Space or Enter, each stop showing the focus.
TEST_F(QRPage, TheKeyboardReachesTheCodeTheButtonsAndTheDesignsFromTheSidebar) {
    PageTest::WindowOnPage window(*this, Module::qr);
    auto* page = qobject_cast<QRView*>(window.page());
    ASSERT_NE(page, nullptr);
    const std::vector<QRTile*>& tiles = page->tiles();
    // The list begins with the widget that had the focus at the start, the sidebar's, which is why
    // the first Tab stop is at index 1.
    const std::vector<QWidget*> stops = AppTest::tabUntil(page->textEditor());
    ASSERT_GE(stops.size(), 2u);
    EXPECT_EQ(stops[1], page->tabs()->pills()[0]) << "the first Tab from the sidebar lands elsewhere";

    const QString before = page->textEditor()->toPlainText();
    QTest::keyClicks(page->textEditor(), QStringLiteral("x"));
    QWidget* next = window.press(Qt::Key_Tab);
    // One typed x makes the text longer by exactly one; a Tab taken as input would make it two.
    // For a link the payload is the text itself, so the two are compared directly.
    EXPECT_EQ(page->textEditor()->toPlainText().size(), before.size() + 1);
    EXPECT_FALSE(page->textEditor()->toPlainText().contains(u'\t'));
    EXPECT_EQ(page->model().payload(), page->textEditor()->toPlainText());
    EXPECT_EQ(next, page->copyButton());
    const std::vector<QWidget*> buttons = AppTest::tabUntil(tiles[0]);
    EXPECT_EQ(buttons, (std::vector<QWidget*>{page->copyButton(), page->saveButton(QStringLiteral("png")),
                                              page->saveButton(QStringLiteral("svg")),
                                              page->saveButton(QStringLiteral("pdf")), tiles[0]}));

    // On the chosen design (the first), the ring; forward in reading order moves it, not the choice.
    EXPECT_TRUE(tiles[0]->chosen());
    EXPECT_TRUE(Theme::showsFocusRing(tiles[0]));
    // In the Arabic run the tiles are laid out from right to left, so the arrow that moves on to
    // the next design is the left one.
    const Qt::Key forward = AppTest::arabicRun() ? Qt::Key_Left : Qt::Key_Right;
    // Taken before the focus arrives, to compare with the tile once it has its ring.
    const QImage plain = AppTest::drawn(tiles[1]);
    EXPECT_EQ(window.press(forward), tiles[1]);
    EXPECT_TRUE(Theme::showsFocusRing(tiles[1]));
    // A ring runs down both sides of the tile, so it must change more pixels than a single column
    // of the tile's height.
    EXPECT_GT(AppTest::differingPixels(plain, AppTest::drawn(tiles[1])), tiles[1]->height());
    EXPECT_TRUE(tiles[0]->chosen());
    window.press(Qt::Key_Space);
    EXPECT_EQ(page->model().designID(), tiles[1]->id());
    EXPECT_TRUE(tiles[1]->chosen());

    // Down goes a row on, as many tiles as the grid's width holds; Enter chooses there.
    const auto columns =
        std::count_if(tiles.begin(), tiles.end(), [&](QRTile* t) { return t->y() == tiles[0]->y(); });
    // The column count comes from the tiles that share the first tile's top edge. With four in a
    // row, the tile below index 1 is index 5; the check keeps the lookup inside the list.
    ASSERT_LT(std::size_t(1 + columns), tiles.size());
    QRTile* below = tiles[std::size_t(1 + columns)];
    EXPECT_EQ(window.press(Qt::Key_Down), below);
    EXPECT_EQ(below->visibleRegion().boundingRect(), below->rect()) << "the page hides the focused design";
    window.press(Qt::Key_Return);
    EXPECT_EQ(page->model().designID(), below->id());
    // Back before the first design nothing moves.
    EXPECT_EQ(window.press(Qt::Key_Up), tiles[1]);
    EXPECT_EQ(window.press(AppTest::arabicRun() ? Qt::Key_Right : Qt::Key_Left), tiles[0]);
    EXPECT_EQ(window.press(AppTest::arabicRun() ? Qt::Key_Right : Qt::Key_Left), tiles[0]);

    // The designs are one stop: Tab leaves them, Shift+Tab comes back to the design that had the focus.
    QWidget* after = window.press(Qt::Key_Tab);
    EXPECT_TRUE(std::find(tiles.begin(), tiles.end(), after) == tiles.end());
    // The chosen design is still the one picked with Enter further down, so landing on the first
    // tile shows that the stop remembers the focus and not the choice.
    EXPECT_EQ(window.press(Qt::Key_Backtab), tiles[0]);
}

TEST_F(QRPage, TheDemoOpensOnTheSampleContactAndTheThumbnailsFillIn) {
    QRView& page = open(true);
    EXPECT_EQ(page.model().inputs().kind, QRModel::Kind::contact);
    EXPECT_EQ(page.field(QStringLiteral("First name"))->text(), page.model().inputs().card.first);
    EXPECT_TRUE(page.model().payload().startsWith(QStringLiteral("BEGIN:VCARD")));
    // The sample card is decoded from the preview as well, so the long payload is known to be
    // drawn and not merely composed.
    EXPECT_EQ(readBack(page.model().preview()), page.model().payload().toStdString());
    // The tiles on screen get the card's pictures, those below the page's view as they are scrolled to.
    ASSERT_TRUE(AppTest::waitUntil([&] { return page.thumbnailsDone(); }));
    // Does two jobs: it compares each tile on screen with the picture its design should have, and
    // counts all the tiles that have a picture, on screen or not.
    const auto drawn = [&] {
        std::size_t count = 0;
        for (QRTile* tile : page.tiles()) {
            if (!tile->visibleRegion().isEmpty()) {
                EXPECT_EQ(tile->thumbnail(), QRModel::thumbnail(QRDesign::named(tile->id().toStdString()),
                                                                page.model().payload()))
                    << tile->id().toStdString();
            }
            count += !tile->thumbnail().isNull();
        }
        return count;
    };
    // Called for its comparisons alone; how many tiles have a picture at this window size is left
    // open.
    drawn();
    page.chrome()->scrollArea()->ensureWidgetVisible(page.tiles().back());
    settle();
    ASSERT_TRUE(AppTest::waitUntil([&] { return page.thumbnailsDone(); }));
    EXPECT_FALSE(page.tiles().back()->thumbnail().isNull());
    // At this height no tile is left below the view, so after the wait the count must equal the
    // number of tiles.
    page.resize(1000, 4000);
    settle();
    ASSERT_TRUE(AppTest::waitUntil([&] { return page.thumbnailsDone(); }));
    EXPECT_EQ(drawn(), page.tiles().size());
    // An unknown stored design marks no tile.
    page.model().setDesignID(QStringLiteral("gone"));
    settle();
    // The model still draws an unknown design as the first one, but the tiles go by the stored id,
    // so not even the first tile is marked.
    for (QRTile* tile : page.tiles()) {
        EXPECT_FALSE(tile->chosen());
    }
}

/// Counts the paints each widget gets.
class Paints final : public QObject {
public:
    Paints() { qApp->installEventFilter(this); }
    ~Paints() override { qApp->removeEventFilter(this); }
    Paints(const Paints&) = delete;
    Paints& operator=(const Paints&) = delete;
    // A widget that was never painted is not in the table and gives 0.
    int of(const QObject* widget) const { return counts_.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The Arabic run's reading of what a widget draws is no paint of the page's.
        if (event->type() == QEvent::Paint && !AppTest::watchIsDrawing()) {
            ++counts_[watched];
            // Each paint is also logged with its running number and area, so that a count above
            // one can be traced to the widget and the part that was repainted.
            fprintf(stderr, "paint %s#%s %d %s\n", watched->metaObject()->className(),
                    qPrintable(watched->objectName()), counts_[watched],
                    qPrintable(QDebug::toString(static_cast<QPaintEvent*>(event)->rect())));
        }
        // The event is only watched: returning true would swallow it, and the widget would never
        // paint.
        return false;
    }

private:
    // The pointers serve only as keys and are never followed, so a widget deleted in the meantime
    // does no harm here.
    QHash<const QObject*, int> counts_;
};

// Chosen in the sidebar, the page is painted once, the designs on screen with their pictures: drawn on a
// later turn, each one painted the page once more.
TEST_F(QRPage, ChosenThePageIsPaintedOnceWithTheDesignsPicturesOnScreen) {
    PageHost host(context());
    // Starting on another page makes the later selection a real change, which builds and shows the
    // QR page inside a window that is already visible.
    model->setSelection(Module::duration);
    host.resize(1000, 900);
    host.show();
    settle();
    // Made only after the first page has settled, so that its paints and those of the opening
    // window are not counted.
    const Paints paints;
    model->setSelection(Module::qr);
    settle();
    auto* page = qobject_cast<QRView*>(host.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(paints.of(page), 1);
    std::size_t onScreen = 0;
    for (QRTile* tile : page->tiles()) {
        if (tile->visibleRegion().isEmpty()) {
            continue;
        }
        ++onScreen;
        EXPECT_EQ(paints.of(tile), 1) << tile->id().toStdString();
        EXPECT_EQ(tile->thumbnail(),
                  QRModel::thumbnail(QRDesign::named(tile->id().toStdString()), page->model().payload()))
            << tile->id().toStdString();
    }
    // At least one tile must have been checked, or the loop above would pass without having
    // compared anything.
    EXPECT_GT(onScreen, 0U);
    EXPECT_LT(onScreen, page->tiles().size()) << "the page shows every design: none is left for a scroll";
    // Those below the page's view get theirs as they are scrolled to.
    page->chrome()->scrollArea()->ensureWidgetVisible(page->tiles().back());
    settle();
    ASSERT_TRUE(AppTest::waitUntil([&] { return page->thumbnailsDone(); }));
    EXPECT_FALSE(page->tiles().back()->thumbnail().isNull());
}

// A key redraws the code at once; the design thumbnails keep the text before until typing pauses, and
// are then drawn from the new text.
TEST_F(QRPage, TheThumbnailsFollowTheTextOnceTypingPauses) {
    QRView& page = open();
    // With every tile in view, thumbnailsDone() speaks for the whole list, and the loop at the end
    // can check each tile.
    page.resize(1000, 4000);
    ASSERT_TRUE(AppTest::waitUntil([&] { return page.thumbnailsDone(); }));
    const QRDesign& design = QRDesign::named(page.tiles().front()->id().toStdString());
    const QImage before = page.tiles().front()->thumbnail();
    EXPECT_EQ(before, QRModel::thumbnail(design, page.model().payload()));

    page.textEditor()->setFocus();
    page.textEditor()->moveCursor(QTextCursor::End);
    // Events are processed after each of the six characters, as with real typing, so the page sees
    // six changes and not one.
    for (const QChar typed : QStringLiteral("/typed")) {
        page.textEditor()->insertPlainText(typed);
        settle();
    }
    EXPECT_EQ(readBack(page.model().preview()), page.model().payload().toStdString());
    // Holds because each character puts the redraw off again and the pause is longer than one
    // settle().
    EXPECT_FALSE(page.thumbnailsDone());
    EXPECT_EQ(page.tiles().front()->thumbnail(), before);
    ASSERT_TRUE(AppTest::waitUntil([&] { return page.thumbnailsDone(); }));
    for (QRTile* tile : page.tiles()) {
        EXPECT_EQ(tile->thumbnail(),
                  QRModel::thumbnail(QRDesign::named(tile->id().toStdString()), page.model().payload()))
            << tile->id().toStdString();
    }
}

// Takes pictures for a person to look at and asserts nothing itself.
TEST_F(QRPage, Pictures) {
    // Every tile in view, so that each has its picture in the shot.
    const auto allDrawn = [](QRView& page) {
        page.resize(1000, 4000);
        AppTest::waitUntil([&] { return page.thumbnailsDone(); });
    };
    QRView& page = open();
    allDrawn(page);
    PageTest::shoot(&page, 1000, QStringLiteral("qr-link"));
    page.tabs()->pills()[2]->click();
    page.field(QStringLiteral("Network name"))->setText(QStringLiteral("Mirvo Guests"));
    // setText() does not emit textEdited, which Qt keeps for changes made by the user, so it is
    // sent by hand for the page to take over the new name.
    emit page.field(QStringLiteral("Network name"))->textEdited(QStringLiteral("Mirvo Guests"));
    allDrawn(page);
    PageTest::shoot(&page, 1000, QStringLiteral("qr-wifi"));
    // open() builds the new view before it lets go of the old one, so the old page is dropped
    // first to keep the two from existing together. The reference to it is dead from here on.
    view.reset();
    QRView& demo = open(true);
    allDrawn(demo);
    PageTest::shoot(&demo, 1000, QStringLiteral("qr-contact"));
}

} // namespace
