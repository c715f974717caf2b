/*
 * Drives the calculator page inside a real CalculatorHost and checks the traffic in both
 * directions: commands the page posts and messages the host sends it. Most tests run on a fixture
 * that empties the settings file and the clipboard and then loads a fresh page, because both
 * outlive a single test. Effects are read from what the page recorded, through received() for host
 * messages and replies() for answers, or from the clipboard, the settings and the URLs that were
 * caught. The page answers asynchronously, so tests wait for a condition before they compare.
 * Later tests also reload the page, end its process and click in it.
 */
#include "HostTestSupport.h"

#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Host/ReaderLoader.h"
#include "MirvoApp/Host/Web/CalculatorWebPage.h"
#include "MirvoApp/Host/WebPictures.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <signal.h>

using namespace HostTest;

namespace {

// Receives what the program hands to the user's browser or mail program, instead of starting one.
class Opened final : public QObject {
    Q_OBJECT

public:
    // Handlers count for the whole process, so while this object lives a URL of these four schemes
    // goes to open(). The schemes that must not be opened are registered too: a URL handed over by
    // mistake then shows up in the list instead of starting a program.
    Opened() {
        for (const char* scheme : {"https", "http", "mailto", "file"}) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
        }
    }
    // The registrations name this object as receiver, so they are withdrawn before it goes and
    // later tests do not find a handler that no longer exists.
    ~Opened() override {
        for (const char* scheme : {"https", "http", "mailto", "file"}) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }
    QList<QUrl> urls;

public slots:
    // Qt finds this slot through the string "open" given to setUrlHandler, so it must stay a slot
    // that takes one QUrl, and a new name has to be changed in the constructor as well.
    void open(const QUrl& url) { urls.append(url); }
};

class BridgeTest : public testing::Test {
protected:
    void SetUp() override {
        // Cleared before the host is made, because the page receives the stored settings as it
        // starts and leftovers of an earlier test would reach it.
        QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
        QGuiApplication::clipboard()->clear();
        host_ = std::make_unique<CalculatorHost>(fixtureRoot());
        // A fatal failure here makes GoogleTest skip the test body, so each body may take a loaded
        // page for granted.
        ASSERT_TRUE(loadPage(*host_));
    }
    void TearDown() override { host_.reset(); }

    // Text that does not parse, or whose top level is not an object, gives an empty object. A
    // typing mistake in a literal therefore posts a message without "cmd" and does not fail here.
    QJsonObject message(const char* json) { return QJsonDocument::fromJson(json).object(); }

    // Takes the total number of replies on record, not the number of new ones. The result of the
    // wait is dropped, so a caller has to check the size itself; the >= lets a surplus reply
    // appear there as a wrong size.
    QJsonArray waitForReplies(int count) {
        waitUntil([&] { return replies(*host_).size() >= count; });
        return replies(*host_);
    }

    // Works like waitForReplies(), but on the messages the host sent to the page's receiver.
    QJsonArray waitForReceived(int count) {
        waitUntil([&] { return received(*host_).size() >= count; });
        return received(*host_);
    }

    std::unique_ptr<CalculatorHost> host_;
};

// Draws large black letters on white, an easy picture for text recognition, and returns it as a
// PNG data URL. A failed encoding gives an empty string, which the caller must check before using
// it.
QString pictureOfText(const QString& text) {
    QImage picture(900, 160, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(64);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    // Painting has to end before the picture is encoded, since the painter is still active on it
    // until then.
    painter.end();
    return WebPictures::pngDataUrl(picture).value_or(QString());
}

TEST(BridgeBeforeReady, MessagesSentBeforeReadyArriveInOrderRightAfterIt) {
    CalculatorHost host(fixtureRoot());
    host.web();
    ASSERT_FALSE(host.ready());
    // The host is not ready yet, so these three messages have to wait in pending() instead of
    // going to a page that could not take them.
    host.send({{QStringLiteral("text"), QStringLiteral("one")}});
    host.send({{QStringLiteral("text"), QStringLiteral("two")}});
    host.send({{QStringLiteral("text"), QStringLiteral("three")}});
    EXPECT_EQ(host.pending().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return host.ready(); }));
    // The queue is already empty when ready() is seen to be true, so "four", sent next, cannot
    // overtake the three that waited.
    EXPECT_TRUE(host.pending().isEmpty());
    host.send({{QStringLiteral("text"), QStringLiteral("four")}});
    ASSERT_TRUE(waitUntil([&] { return received(host).size() >= 4; }));
    QStringList texts;
    for (const auto& value : received(host)) {
        texts.append(value.toObject().value(QStringLiteral("text")).toString());
    }
    // Comparing the whole list checks the order and also that no message was lost or delivered
    // twice.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                  QStringLiteral("four")}));
}

// The page's scripts find the handler they post to and the channel's library already there (its
// first exchange with the host starts before the page's scripts), and the hand-over between the
// bridge and the channel serves once and is gone.
TEST(BridgeChannel, TheHandlerAndTheChannelComeBeforeThePagesScripts) {
    CalculatorHost host(fixtureRoot());
    ASSERT_TRUE(loadPage(host));
    EXPECT_EQ(evaluate(host, QStringLiteral("JSON.stringify(window.found)")).toString(),
              QStringLiteral(R"({"handler":"function","channel":"function"})"));
    EXPECT_EQ(evaluate(host, QStringLiteral("typeof window.QWebChannel")).toString(),
              QStringLiteral("function"));
    // The "in" operator asks whether the property exists at all, so a hand-over that was merely
    // set to undefined would still fail here.
    EXPECT_EQ(evaluate(host, QStringLiteral("'pendraChannel' in window")).toBool(), false);
    // The page's "ready" went through the channel once it came.
    EXPECT_TRUE(host.ready());
}

TEST(BridgeDescription, ThePageFindsTheHostDescriptionBeforeItsScriptsRun) {
    // Stores the language opposite to the one expected below: an Arabic run stores "en" and must
    // still describe "ar". This proves that the run's language wins over the stored one.
    UserDefaults::setValue(QStringLiteral("pendra.lang"),
                           arabicRun() ? QStringLiteral("en") : QStringLiteral("ar"));
    UserDefaults::setValue(QStringLiteral("pendra.places"), QStringLiteral("3"));
    // A list is not text, so the page must not be given this entry although its key has the right
    // prefix.
    UserDefaults::setValue(QStringLiteral("pendra.list"),
                           QStringList{QStringLiteral("a"), QStringLiteral("b")});
    // Without the "pendra." prefix a key does not belong to the page and must stay out of the
    // description.
    UserDefaults::setValue(QStringLiteral("other.key"), QStringLiteral("not the page's"));
    CalculatorHost host(fixtureRoot());
    ASSERT_TRUE(loadPage(host));
    // The object crosses from the page as JSON text and is parsed again here, which keeps its
    // nested settings intact.
    const QJsonObject description =
        QJsonDocument::fromJson(
            evaluate(host, QStringLiteral("JSON.stringify(window.PENDRA_HOST)")).toString().toUtf8())
            .object();
    QStringList keys = description.keys();
    keys.sort();
    // The comparison is exact, so a new entry in the description has to be added to this list in
    // sorted place.
    EXPECT_EQ(keys,
              (QStringList{QStringLiteral("appName"), QStringLiteral("brand"), QStringLiteral("nativeOcr"),
                           QStringLiteral("platform"), QStringLiteral("settings"), QStringLiteral("shortcut"),
                           QStringLiteral("version")}));
    EXPECT_EQ(description.value(QStringLiteral("platform")).toString(), QStringLiteral("linux"));
    EXPECT_EQ(description.value(QStringLiteral("brand")).toString(), QStringLiteral("mirvo"));
    EXPECT_EQ(description.value(QStringLiteral("appName")).toString(), QStringLiteral("Mirvo Oskel"));
    EXPECT_EQ(description.value(QStringLiteral("shortcut")).toString(), QStringLiteral("Ctrl+Alt+T"));
    EXPECT_EQ(description.value(QStringLiteral("version")).toString(), QStringLiteral("1.0"));
    // Whether a reader is offered can differ between machines, so the value is compared with
    // ReaderLoader and not with a fixed answer.
    EXPECT_EQ(description.value(QStringLiteral("nativeOcr")).toBool(), ReaderLoader::offered());
    const QJsonObject settings = description.value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(settings.value(QStringLiteral("lang")).toString(),
              arabicRun() ? QStringLiteral("ar") : QStringLiteral("en"));
    EXPECT_EQ(settings.value(QStringLiteral("places")).toString(), QStringLiteral("3"));
    EXPECT_FALSE(settings.contains(QStringLiteral("list")));
    // Exactly "lang" and "places" remain, which rules out both the list and the key with the
    // foreign prefix.
    EXPECT_EQ(settings.size(), 2);
    // This test does not use the fixture, so it removes its own entries; a later test without the
    // fixture would otherwise start with them.
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
}

TEST_F(BridgeTest, SetStoresAndRemovesThePagesOwnSettings) {
    // The next line reads the settings at once, so the test relies on the message having been
    // handled by the time post() returns true.
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"set","key":"places","value":"4"})")));
    EXPECT_EQ(UserDefaults::value(QStringLiteral("pendra.places")).toString(), QStringLiteral("4"));
    // The number 4 is not the text "4". A value of the wrong type removes the stored entry instead
    // of being converted or ignored.
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"set","key":"places","value":4})")));
    EXPECT_FALSE(UserDefaults::value(QStringLiteral("pendra.places")).isValid());

    ASSERT_TRUE(post(*host_, message(R"({"cmd":"set","key":"sheet","value":"1\n2"})")));
    // With no "value" at all the entry is removed too. It was stored just before with a line break
    // inside, so there is something to remove.
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"set","key":"sheet"})")));
    EXPECT_FALSE(UserDefaults::value(QStringLiteral("pendra.sheet")).isValid());

    // Keys that are not short plain names never reach the settings file.
    const char* refused[] = {
        R"({"cmd":"set","key":"a/b","value":"x"})",  R"({"cmd":"set","key":"","value":"x"})",
        R"({"cmd":"set","key":"ключ","value":"x"})", R"({"cmd":"set","key":"a b","value":"x"})",
        R"({"cmd":"set","key":7,"value":"x"})",      R"({"cmd":"set","value":"x"})",
        R"({"cmd":"set","key":"a=b","value":"x"})",
    };
    for (const char* json : refused) {
        ASSERT_TRUE(post(*host_, message(json))) << json;
    }
    // All 65 characters are plain letters, so length is the one ground on which this key can be
    // refused.
    ASSERT_TRUE(post(
        *host_, message((R"({"cmd":"set","key":")" + std::string(65, 'k') + R"(","value":"x"})").c_str())));
    // Reads every key in the file, with or without the page's prefix. The accepted entries were
    // removed above, so whatever is left must come from a refused message.
    QStringList keys = QSettings(UserDefaults::filePath(), QSettings::IniFormat).allKeys();
    EXPECT_TRUE(keys.isEmpty()) << keys.join(u',').toStdString();
}

TEST_F(BridgeTest, CopyPutsPlainTextOnTheClipboard) {
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"copy","text":"42 \"q\"\n"})")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42 \"q\"\n"));
    // Exactly one format may be offered, so a program that prefers rich text finds nothing but the
    // plain text.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    // A copy without text empties the clipboard; the text copied before must not stay behind.
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"copy"})")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    // The clipboard is empty already, so what this adds is that the number 12 is not turned into
    // the text "12".
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"copy","text":12})")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(BridgeTest, ReadTextAnswersWithTheClipboardTextUnchanged) {
    // Holds quotes, a backslash, both kinds of line end, the separator U+2028 and a closing script
    // tag. Each could break or change the reply if it were put into script source without proper
    // escaping.
    const QString tricky = QStringLiteral("a \"quote\" and \\ backslash\nline\r\n\u2028tab\t</script>'");
    QGuiApplication::clipboard()->setText(tricky);
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"readText","id":5})")));
    // Cleared straight after the first request, so reply 5 has to carry the text as it was when
    // the request was handled, while request 6 finds nothing.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"readText","id":6})")));
    // The text "7" and the fraction 7.5 are not whole numbers. Both requests are still answered,
    // with the id 0.
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"readText","id":"7"})")));
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"readText","id":7.5})")));
    const QJsonArray answers = waitForReplies(4);
    ASSERT_EQ(answers.size(), 4);
    // Lists the answers in the order the requests were posted, which is also the order in which
    // they must arrive.
    const std::pair<int, QString> expected[] = {{5, tricky}, {6, QString()}, {0, QString()}, {0, QString()}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject answer = answers[i].toObject();
        EXPECT_EQ(answer.value(QStringLiteral("fn")).toString(), QStringLiteral("pendraText"));
        EXPECT_EQ(answer.value(QStringLiteral("id")).toInt(), expected[i].first);
        EXPECT_EQ(answer.value(QStringLiteral("text")).toString(), expected[i].second);
    }
}

TEST_F(BridgeTest, PasteHandsOverTheClipboardTextElseItsPictureElseItsFilesElseEmpty) {
    QTemporaryDir dir;
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(png));
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be opened, and its first bytes resemble a PNG, but there is no
    // picture in it to decode.
    file.write("\x89PNG not really");
    file.close();

    // The clipboard takes ownership of the QMimeData, so it must not be deleted here. Each call
    // replaces all that the clipboard held before.
    auto clip = [](auto fill) {
        auto* data = new QMimeData;
        fill(data);
        QGuiApplication::clipboard()->setMimeData(data);
    };
    struct Case {
        const char* name;
        std::function<void(QMimeData*)> fill;
        // The one key the delivered message must have for this clipboard content.
        QString key;
    };
    const Case cases[] = {
        {"text beside a picture",
         [&](QMimeData* d) {
             d->setText(QStringLiteral(" 12 + 30\n"));
             d->setImageData(red);
         },
         QStringLiteral("text")},
        {"blank text and a picture",
         [&](QMimeData* d) {
             d->setText(QStringLiteral(" \n\t"));
             d->setImageData(red);
         },
         QStringLiteral("image")},
        {"picture files",
         [&](QMimeData* d) {
             d->setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(png)});
         },
         QStringLiteral("pictures")},
        {"only blanks", [&](QMimeData* d) { d->setText(QStringLiteral("  \n ")); }, QStringLiteral("empty")},
        {"picture files of which none can be read",
         [&](QMimeData* d) { d->setUrls({QUrl::fromLocalFile(broken)}); }, QStringLiteral("empty")},
        {"nothing", [&](QMimeData*) {}, QStringLiteral("empty")},
    };
    // The page's record grows through the loop, so case number n waits for n messages and looks at
    // the last. The third case, for instance, expects three in total.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clip(c.fill);
        ASSERT_TRUE(post(*host_, message(R"({"cmd":"paste"})")));
        const QJsonArray got = waitForReceived(++count);
        ASSERT_EQ(got.size(), count);
        const QJsonObject delivered = got.last().toObject();
        // Demands exactly one key, so a message carrying both text and a picture would fail.
        ASSERT_EQ(delivered.keys(), QStringList{c.key});
        if (c.key == QLatin1String("text")) {
            // Blanks decide whether text counts as present, but text that is delivered keeps its
            // leading space and its line break.
            EXPECT_EQ(delivered.value(c.key).toString(), QStringLiteral(" 12 + 30\n"));
        } else if (c.key == QLatin1String("image")) {
            const auto picture = WebPictures::decodeDataUrl(delivered.value(c.key).toString());
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->size(), QSize(30, 20));
            EXPECT_TRUE(
                delivered.value(c.key).toString().startsWith(QStringLiteral("data:image/png;base64,")));
        } else if (c.key == QLatin1String("pictures")) {
            // The same file was offered twice and two pictures are expected, so repeated files are
            // not merged.
            EXPECT_EQ(delivered.value(c.key).toArray().size(), 2);
        } else {
            // When there is nothing to paste the page is still told so, with "empty" set to true,
            // and is not left waiting.
            EXPECT_EQ(delivered.value(c.key), QJsonValue(true));
        }
    }
}

TEST_F(BridgeTest, OcrAlwaysAnswersWithItsIdAndTheTextOfTheReadablePictures) {
    const QString picture = pictureOfText(QStringLiteral("Coffee 4.75"));
    ASSERT_FALSE(picture.isEmpty());
    // Puts one readable picture among three that fail in different ways: no comma, characters
    // outside base64, and valid base64 that decodes to three zero bytes. The bad ones must not
    // spoil the reading of the good one.
    const QJsonObject withPicture{
        {QStringLiteral("cmd"), QStringLiteral("ocr")},
        {QStringLiteral("id"), 8},
        {QStringLiteral("images"),
         QJsonArray{QStringLiteral("no comma"), QStringLiteral("data:image/png;base64,@@@"), picture,
                    QStringLiteral("data:image/png;base64,AAAA")}}};
    // There are no pictures in this request, yet it must be answered, with empty text.
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"ocr","id":7})")));
    ASSERT_TRUE(post(*host_, withPicture));
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"ocr","id":9,"images":["data:,x", 3]})")));
    const QJsonArray answers = waitForReplies(3);
    ASSERT_EQ(answers.size(), 3);
    // Answers are matched by id, so the test does not depend on which request finishes first.
    QMap<int, QString> byId;
    for (const auto& value : answers) {
        const QJsonObject answer = value.toObject();
        EXPECT_EQ(answer.value(QStringLiteral("fn")).toString(), QStringLiteral("pendraOcr"));
        byId.insert(answer.value(QStringLiteral("id")).toInt(),
                    answer.value(QStringLiteral("text")).toString());
    }
    // The default "missing" tells an answer that never came from one that came with empty text.
    EXPECT_EQ(byId.value(7, QStringLiteral("missing")), QString());
    EXPECT_EQ(byId.value(9, QStringLiteral("missing")), QString());
    EXPECT_TRUE(byId.value(8).contains(QStringLiteral("Coffee"))) << byId.value(8).toStdString();
    EXPECT_TRUE(byId.value(8).contains(QStringLiteral("4.75"))) << byId.value(8).toStdString();
    // The picture holds a single line, so a line break could only come from the unreadable
    // pictures or from an untrimmed end.
    EXPECT_FALSE(byId.value(8).contains(u'\n'));
}

// The header of a PNG of 30000 × 30000 RGBA pixels (3.6 GB decoded) with no picture data.
QByteArray hugePng() {
    // PNG readers check this CRC-32 for each chunk. It has to be right, or the picture would be
    // turned down for damage before its size mattered.
    auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xffffffffu;
        for (char byte : bytes) {
            // Where char is signed, a byte such as 0x89 would widen to 0xffffff89 and disturb the
            // upper bits; the cast keeps it to eight.
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
        }
        return c ^ 0xffffffffu;
    };
    // PNG stores numbers with the highest byte first, whatever the machine's own order: 30000 is
    // 0x7530 and becomes 00 00 75 30.
    auto be32 = [](quint32 v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // The length counts the data alone, while the checksum covers the type and the data. An empty
    // IEND chunk thus has length 0 but still a checksum over its four letters.
    auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        return be32(quint32(data.size())) + type + data + be32(crc(type + data));
    };
    // The length 5 is given because the bytes contain zeros; as a plain C string the array would
    // end after two bytes and the header would be short of its 13.
    const QByteArray header = be32(30000) + be32(30000) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", {});
}

TEST(WebPictures, DataUrlsAreDecodedStrictlyAndWithinBounds) {
    QImage small(4, 3, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QString url = WebPictures::pngDataUrl(small).value();
    EXPECT_EQ(WebPictures::decodeDataUrl(url)->size(), QSize(4, 3));
    // Base64 has no comma of its own, so the first comma ends the prefix and the rest is the pure
    // data used to build the bad URLs below.
    const QString base64 = url.mid(url.indexOf(u',') + 1);
    EXPECT_FALSE(WebPictures::decodeDataUrl(base64).has_value()); // no comma
    // Qt's base64 decoder skips foreign characters by default, so a line break after the eighth
    // character would go unnoticed without a strict check.
    EXPECT_FALSE(WebPictures::decodeDataUrl(QStringLiteral("data:image/png;base64,") + base64.left(8) +
                                            u'\n' + base64.mid(8))
                     .has_value());
    EXPECT_FALSE(WebPictures::decodeDataUrl(QStringLiteral("data:image/png;base64,") + base64.left(8) + u'é' +
                                            base64.mid(8))
                     .has_value());
    // The letters alone already fill the allowed length, and the six characters of "data:," take
    // the URL over it.
    EXPECT_FALSE(
        WebPictures::decodeDataUrl(QStringLiteral("data:,") + QString(WebPictures::maxDataUrlLength, u'A'))
            .has_value());

    // A picture whose declared size needs more memory than the limit is not decoded.
    EXPECT_FALSE(WebPictures::decodeDataUrl(QStringLiteral("data:image/png;base64,") +
                                            QString::fromLatin1(hugePng().toBase64()))
                     .has_value());

    QJsonArray many;
    for (int i = 0; i < WebPictures::maxPictures + 5; ++i) {
        many.append(url);
    }
    // Five pictures more than the limit are offered, all readable. The surplus is dropped and the
    // rest are still returned.
    EXPECT_EQ(WebPictures::decodeAll(many).size(), WebPictures::maxPictures);
}

TEST_F(BridgeTest, OpenHandsOnlyHttpsLinksToTheBrowser) {
    // Has to exist before the first message is posted, since a URL opened earlier would go to a
    // real program.
    Opened opened;
    const char* messages[] = {
        R"({"cmd":"open","url":"https://example.org/help?a=1"})",
        R"({"cmd":"open","url":"http://example.org/"})",
        R"({"cmd":"open","url":"mailto:someone@example.org"})",
        R"({"cmd":"open","url":"file:///etc/passwd"})",
        R"({"cmd":"open","url":"not a url"})",
        R"({"cmd":"open","url":"https://"})",
        R"({"cmd":"open"})",
    };
    for (const char* json : messages) {
        ASSERT_TRUE(post(*host_, message(json))) << json;
    }
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help?a=1"))});
}

TEST_F(BridgeTest, NavigationsLeaveThePageOnlyForTheBrowserOverHttps) {
    Opened opened;
    const QUrl start = pageOf(*host_)->url();
    // The closing "true" gives evaluate() a plain result, so the value of the script is not the
    // assigned address.
    evaluate(*host_, QStringLiteral("location.href = 'http://example.org/plain'; true"));
    evaluate(*host_, QStringLiteral("location.href = 'https://example.org/help'; true"));
    evaluate(*host_, QStringLiteral("location.href = 'mailto:someone@example.org'; true"));
    evaluate(*host_, QStringLiteral("location.href = 'data:text/html,<p>x'; true"));
    ASSERT_TRUE(waitUntil([&] { return !opened.urls.isEmpty(); }));
    // Nothing replaced the page, and it still takes messages at once.
    ASSERT_TRUE(waitUntil([&] { return host_->ready(); }));
    host_->send({{QStringLiteral("text"), QStringLiteral("still here")}});
    ASSERT_EQ(waitForReceived(1).size(), 1);
    EXPECT_EQ(pageOf(*host_)->url(), start);
    // The fixture page counts its loads; 1 means that none of the four navigations made it start
    // again.
    EXPECT_EQ(evaluate(*host_, QStringLiteral("window.loads")).toInt(), 1);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});

    // The decision is also checked directly, without an engine. An empty URL is allowed while
    // about:blank, further down, is refused.
    EXPECT_EQ(CalculatorWebPage::decide(QUrl()), CalculatorWebPage::Navigation::allow);
    EXPECT_EQ(CalculatorWebPage::decide(QUrl(QStringLiteral("pendra://app/x.html"))),
              CalculatorWebPage::Navigation::allow);
    // QUrl turns the scheme into lower case, so the spelling in capitals is treated like "https".
    EXPECT_EQ(CalculatorWebPage::decide(QUrl(QStringLiteral("HTTPS://example.org"))),
              CalculatorWebPage::Navigation::openOutside);
    EXPECT_EQ(CalculatorWebPage::decide(QUrl(QStringLiteral("http://example.org"))),
              CalculatorWebPage::Navigation::refuse);
    EXPECT_EQ(CalculatorWebPage::decide(QUrl(QStringLiteral("about:blank"))),
              CalculatorWebPage::Navigation::refuse);
}

TEST_F(BridgeTest, AReloadHoldsMessagesForTheNewPageAndDeliversEachOnce) {
    // The engine reports a reload's start only once the first load has finished.
    ASSERT_TRUE(waitUntil([&] { return !pageOf(*host_)->isLoading(); }));
    // Sent the moment the reload starts: the old page must not swallow it.
    bool sent = false;
    // Connected before the reload is triggered, so that its start cannot be missed. The flag keeps
    // a second start from sending the message again, which would upset the count of one below.
    QObject::connect(pageOf(*host_), &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus && !sent) {
            sent = true;
            // The host must have given up its ready state by the time this handler runs, or the
            // message would go to the page that is about to vanish.
            EXPECT_FALSE(host_->ready());
            host_->send({{QStringLiteral("text"), QStringLiteral("after reload")}});
        }
    });
    int readies = 0;
    QObject::connect(host_.get(), &CalculatorHost::webPageReady, [&readies] { ++readies; });
    pageOf(*host_)->triggerAction(QWebEnginePage::Reload);
    // Waits for the signal rather than for ready(), which could still be true for the old page
    // right after the reload was asked for.
    ASSERT_TRUE(waitUntil([&] { return readies == 1; }));
    ASSERT_TRUE(sent);
    EXPECT_EQ(evaluate(*host_, QStringLiteral("window.loads")).toInt(), 2);
    const QJsonArray got = waitForReceived(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("after reload"));
}

TEST_F(BridgeTest, AMessageThatFindsNoReceiverWaitsInItsPlaceForTheNextReady) {
    // The receiver is set aside and then deleted, so the host still believes the page is ready
    // although nothing there can take a message.
    evaluate(*host_, QStringLiteral("window.keep = window.pendraReceive; delete window.pendraReceive; true"));
    host_->send({{QStringLiteral("text"), QStringLiteral("first")}});
    // The failed delivery is what makes the host stop being ready; until that is noticed the
    // second message must not be sent.
    ASSERT_TRUE(waitUntil([&] { return !host_->ready(); }));
    host_->send({{QStringLiteral("text"), QStringLiteral("second")}});
    // Both are waiting: the first was put back after its failure, and the second joined behind it.
    EXPECT_EQ(host_->pending().size(), 2);
    EXPECT_TRUE(received(*host_).isEmpty());
    // Restores the receiver first and only then reports ready, because the report sets off the
    // delivery of the waiting messages.
    evaluate(*host_, QStringLiteral("window.pendraReceive = window.keep; window.post({cmd: 'ready'}); true"));
    ASSERT_TRUE(waitUntil([&] { return received(*host_).size() == 2; }));
    const QJsonArray got = received(*host_);
    EXPECT_EQ(got[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("first"));
    EXPECT_EQ(got[1].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("second"));
}

TEST_F(BridgeTest, AnEndedPageProcessIsReloadedAndMessagesWaitForIt) {
    // Qt gives 0 when the page has no process, and kill() with 0 would signal the test's own
    // process group, hence the check that follows.
    const qint64 pid = pageOf(*host_)->renderProcessPid();
    ASSERT_GT(pid, 0);
    bool ended = false;
    QObject::connect(pageOf(*host_), &QWebEnginePage::renderProcessTerminated, [&ended] { ended = true; });
    // SIGKILL cannot be caught, so the page's process ends with no chance to say goodbye, as in a
    // crash.
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    // Checked as soon as the end is known: the message sent next must wait for the new page.
    EXPECT_FALSE(host_->ready());
    host_->send({{QStringLiteral("text"), QStringLiteral("after the crash")}});
    ASSERT_TRUE(waitUntil([&] { return host_->ready(); }));
    const QJsonArray got = waitForReceived(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("after the crash"));
}

TEST_F(BridgeTest, MalformedMessagesAndOtherCommandsDoNothing) {
    int handled = 0;
    QObject::connect(host_.get(), &CalculatorHost::handled, [&handled] { ++handled; });
    // A bare string, an array, a "cmd" that is a number and an object with no "cmd": none of them
    // may count as handled.
    evaluate(*host_,
             QStringLiteral(
                 "window.post('ready'); window.post([1]); window.post({cmd: 3}); window.post({}); true"));
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"unknown"})")));
    ASSERT_TRUE(post(*host_, message(R"({"cmd":"error","text":"x"})")));
    // The two well-formed messages account for the count, even though the host does nothing for
    // "unknown".
    EXPECT_EQ(handled, 2);
    EXPECT_TRUE(received(*host_).isEmpty());
    EXPECT_TRUE(replies(*host_).isEmpty());
}

} // namespace

namespace {

TEST_F(BridgeTest, TheFileInputOfferedByThePageAsksForPictures) {
    bool askedForSeveral = false;
    int asked = 0;
    const QString picture = QStringLiteral(MIRVO_TEST_DATA "/pictures/two-lines.png");
    // Stands in for the file dialog, which would block the test, and notes whether the page
    // allowed several files.
    pageOf(*host_)->setFileChooser([&](QWidget*, bool multiple) {
        ++asked;
        askedForSeveral = multiple;
        return QStringList{picture};
    });
    QWebEngineView* view = viewOf(*host_);
    view->resize(800, 600);
    view->show();
    // The engine takes mouse input through an inner widget, the focus proxy. It may not exist
    // right after show(), and clicks sent to the view itself would not reach the page.
    ASSERT_TRUE(waitUntil([&] { return view->focusProxy() != nullptr; }));
    const QVariantList box =
        evaluate(
            *host_,
            QStringLiteral("(() => { const r = document.getElementById('pictures').getBoundingClientRect(); "
                           "return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
            .toList();
    ASSERT_EQ(box.size(), 2);
    // The page measures from the corner of its visible area, which matches the widget's
    // coordinates as long as the page is neither zoomed nor moved.
    const QPoint centre(int(box[0].toDouble()), int(box[1].toDouble()));
    // A real click: a page may open its file chooser only from what the user does.
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(waitUntil([&] { return asked == 1; }));
    EXPECT_TRUE(askedForSeveral);
    // The chosen file reaches the page some time after the chooser returns, so the test asks
    // repeatedly until the page has noted it.
    ASSERT_TRUE(
        waitUntil([&] { return evaluate(*host_, QStringLiteral("window.chosen !== null")).toBool(); }));
    EXPECT_EQ(evaluate(*host_, QStringLiteral("window.chosen.join('|')")).toString(),
              QStringLiteral("two-lines.png image/png"));
}

} // namespace

namespace {

// Finds the middle of an element for a click, rounded down to whole pixels: 60.5 becomes 60. The
// id is put into the script between single quotes and must contain none. If no pair of numbers
// comes back, the result is the point (0, 0).
QPoint centreOf(CalculatorHost& host, const QString& id) {
    const QVariantList box =
        evaluate(host, QStringLiteral("(() => { const r = document.getElementById('%1')"
                                      ".getBoundingClientRect(); return [r.left + r.width / 2, "
                                      "r.top + r.height / 2]; })()")
                           .arg(id))
            .toList();
    return box.size() == 2 ? QPoint(int(box[0].toDouble()), int(box[1].toDouble())) : QPoint();
}

TEST_F(BridgeTest, ClickedLinksOpenInTheBrowserOnlyOverHttps) {
    Opened opened;
    QWebEngineView* view = viewOf(*host_);
    view->resize(800, 600);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return view->focusProxy() != nullptr; }));
    // The https link comes last: once its URL has been caught, the clicks on the two links that
    // must open nothing have already been sent.
    for (const char* id : {"mail-link", "http-link", "https-link"}) {
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, centreOf(*host_, QLatin1String(id)));
    }
    ASSERT_TRUE(waitUntil([&] { return !opened.urls.isEmpty(); }));
    // Whatever else the clicks might still do has happened by the time the page answers again.
    ASSERT_TRUE(waitUntil([&] { return host_->ready(); }));
    evaluate(*host_, QStringLiteral("true"));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});
    EXPECT_EQ(evaluate(*host_, QStringLiteral("window.loads")).toInt(), 1);
}

} // namespace

#include "BridgeTests.moc"
