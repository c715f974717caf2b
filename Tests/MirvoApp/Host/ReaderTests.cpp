/*
 * Checks text recognition from three sides: fragments arranged into lines, the search for the
 * language models, and readings of real pictures. The pictures need the models installed; the
 * arranging works on made-up fragments alone. Pictures are read through Reader directly and
 * through ReaderLoader, and both must give the same text. The search test changes an environment
 * variable of the whole process, so it puts it back before the readings that follow.
 */
#include "MirvoApp/Host/Reader/Reader.h"
#include "MirvoApp/Host/ReaderLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Reader::Piece;

// `x` is the left edge, `y` the centre, growing downwards, and `h` the height.
Piece piece(const char* text, double x, double y, double h) {
    return Piece{QString::fromUtf8(text), x, y, h};
}

TEST(ReaderArrange, FragmentsAreOrderedIntoLines) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        const char* expected;
    };
    // 0.5, 0.625 and 0.25 are exact in binary, so the distance 0.125 is exactly half the smaller
    // height and tests the limit itself: it starts a new line, while 0.12 still joins. The kept
    // "\n" is a line of its own, so "x", the joining break and the fragment give "x\n\n".
    const Case cases[] = {
        {"nothing", {}, ""},
        {"top to bottom whatever the recogniser's order",
         {piece("second", 0.1, 0.6, 0.1), piece("first", 0.1, 0.2, 0.1)},
         "first\nsecond"},
        {"same height, left to right",
         {piece("3.19", 0.7, 0.30, 0.05), piece("Milk", 0.1, 0.31, 0.05)},
         "Milk 3.19"},
        {"one Arabic fragment turns the whole line right to left",
         {piece("Total", 0.1, 0.5, 0.1), piece("المجموع", 0.6, 0.5, 0.1)},
         "المجموع Total"},
        {"centres exactly half the smaller height apart start two lines",
         {piece("a", 0.1, 0.5, 0.25), piece("b", 0.2, 0.625, 0.5)},
         "a\nb"},
        {"just under half the smaller height apart share a line",
         {piece("a", 0.1, 0.5, 0.25), piece("b", 0.2, 0.62, 0.5)},
         "a b"},
        {"fragments of spaces and tabs are dropped; line breaks are not blanks",
         {piece(" \t ", 0.1, 0.1, 0.1), piece("x", 0.1, 0.5, 0.1), piece("\n", 0.1, 0.9, 0.1)},
         "x\n\n"},
        {"same height and same left edge keep the recogniser's order",
         {piece("one", 0.1, 0.5, 0.1), piece("two", 0.1, 0.5, 0.1)},
         "one two"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reader::arrange(c.pieces).toStdString(), std::string(c.expected)) << c.name;
    }
}

TEST(ReaderArrange, OnlyTheFirstFragmentOfTheLineBeingBuiltIsCompared) {
    // "late" lies close to "drift" but far from "head", the line's first fragment: it starts a new
    // line. "near" lies close to "head": it joins, though it comes after "drift".
    const std::vector<Piece> pieces = {
        piece("head", 0.1, 0.50, 0.10),
        piece("drift", 0.3, 0.54, 0.10),
        piece("near", 0.5, 0.545, 0.10),
        piece("late", 0.2, 0.56, 0.10),
    };
    // The limit is half of 0.10. From "head" at 0.50, "drift" is 0.04 and "near" 0.045 away, so
    // both join; "late" is 0.06 away and does not, though it is 0.015 from "near".
    EXPECT_EQ(Reader::arrange(pieces).toStdString(), "head drift near\nlate");
}

TEST(Reader, ArabicAndEnglishAreOffered) {
    EXPECT_TRUE(Reader::available());
    EXPECT_TRUE(ReaderLoader::offered());
}

TEST(Reader, TheModelsAreLookedForWhereTesseractLooks) {
    // qgetenv gives an empty array both for an unset and for an empty variable, so whether it was
    // set is kept apart from its value.
    const QByteArray named = qgetenv("TESSDATA_PREFIX");
    const bool wasNamed = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    struct Case {
        const char* name;
        const char* prefix; // null: unset
        const char* configured;
        QString expected;
    };
    const Case cases[] = {
        {"the variable first", "/models/named", "/usr/share/tessdata", QStringLiteral("/models/named")},
        {"else the configured folder", nullptr, "/usr/share/tessdata", QStringLiteral("/usr/share/tessdata")},
        {"an empty variable counts as none", "", "/usr/share/tessdata",
         QStringLiteral("/usr/share/tessdata")},
        {"neither: unknown", nullptr, nullptr, QString()},
    };
    for (const Case& c : cases) {
        // The pointer is tested, not the text: "" sets the variable to nothing, and null removes
        // it.
        if (c.prefix) {
            qputenv("TESSDATA_PREFIX", c.prefix);
        } else {
            qunsetenv("TESSDATA_PREFIX");
        }
        EXPECT_EQ(ReaderModels::directory(c.configured), c.expected) << c.name;
    }
    // A failed EXPECT goes on, so this is reached; an ASSERT in the loop would leave the last
    // case's folder to the later tests.
    if (wasNamed) {
        qputenv("TESSDATA_PREFIX", named);
    } else {
        qunsetenv("TESSDATA_PREFIX");
    }
}

TEST(Reader, OfferedOnlyWhereAReadableArabicModelLies) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path();
    const QString model = dir + QStringLiteral("/ara.traineddata");
    // Opening truncates, so a second write replaces the first. The file is closed as the lambda
    // ends, which puts the bytes on disk before the next check. A failed ASSERT leaves the lambda,
    // not the test.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };

    EXPECT_FALSE(ReaderModels::offeredIn(dir)) << "an empty folder";
    write(dir + QStringLiteral("/eng.traineddata"), "model");
    EXPECT_FALSE(ReaderModels::offeredIn(dir)) << "English alone";
    write(model, {});
    EXPECT_FALSE(ReaderModels::offeredIn(dir)) << "an empty Arabic file";
    // These five bytes are no real model and are still enough: the file is judged without reading
    // it as a model.
    write(model, "model");
    EXPECT_TRUE(ReaderModels::offeredIn(dir));
    ASSERT_TRUE(QFile::setPermissions(model, QFileDevice::WriteOwner));
    if (!QFileInfo(model).isReadable()) { // root reads whatever the permissions say
        EXPECT_FALSE(ReaderModels::offeredIn(dir)) << "an unreadable file";
    }
    // The file has to go first, since the folder takes its name.
    ASSERT_TRUE(QFile::remove(model));
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("ara.traineddata")));
    EXPECT_FALSE(ReaderModels::offeredIn(dir)) << "a folder of that name";
    EXPECT_FALSE(ReaderModels::offeredIn(dir + QStringLiteral("/missing")));
}

TEST(Reader, APictureWithoutTextGivesNothing) {
    QImage blank(400, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(Reader::read(blank), QString());
    EXPECT_EQ(Reader::read(QImage()), QString());
    // The program's way in, the entry point of the library this process holds.
    QString why;
    // An empty `why` tells a picture without text from a reading that failed.
    EXPECT_EQ(ReaderLoader::read(blank, &why), QString());
    EXPECT_EQ(why, QString());
}

TEST(Reader, AnEnglishAndAnArabicLineAreReadInOrder) {
    const QImage picture(QStringLiteral(MIRVO_TEST_DATA "/pictures/two-lines.png"));
    ASSERT_FALSE(picture.isNull());
    const QString text = Reader::read(picture);
    EXPECT_EQ(ReaderLoader::read(picture), text);
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Total"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("42.50"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("المجموع"))) << lines[1].toStdString();
}

TEST(Reader, TransparentPicturesAreReadOnWhite) {
    const QImage opaque(QStringLiteral(MIRVO_TEST_DATA "/pictures/two-lines.png"));
    ASSERT_FALSE(opaque.isNull());
    // Black text on a clear background: dropping the alpha alone would give black on black.
    QImage clear = opaque.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x) {
            // Darkness becomes opacity: white gets alpha 0, black 255, and a grey of 200 gets 55,
            // which laid on white is 200 again. The smooth edges of the letters survive this way.
            const int darkness = 255 - qGray(row[x]);
            row[x] = qRgba(0, 0, 0, darkness);
        }
    }
    EXPECT_TRUE(Reader::read(clear).contains(QStringLiteral("Total")));
}

} // namespace
