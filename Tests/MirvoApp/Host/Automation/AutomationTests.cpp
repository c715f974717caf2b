/*
 * Drives the program's command-line automation: a test run that feeds a file to the calculator
 * page and writes an answer and a picture, and a screenshot run that photographs a chosen module.
 * The parsing and decision functions are checked directly with tables of cases. The runs get
 * callbacks in place of the real page and window, and a ManualScheduler as their clock, so a test
 * moves time with advance() and sees what has happened by then. Each run reports once through an
 * exit code and a problem text, which the fixtures store. Files go to temporary folders.
 */
#include "MirvoApp/Host/Automation.h"

#include "Support/AppEnvironment.h"
#include "Support/FileContents.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Initialising a variable at namespace scope runs the call before main() starts any test. The
// value is never read, hence maybe_unused.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

using FileContents::contents;
using FileContents::entries;
using FileContents::put;

// ---- Test run: names, formats, decisions ----

TEST(OskelTest, InputIsTakenLiterallyFromTheArguments) {
    // The value is passed on as typed: the tilde is not expanded to a home folder. A missing
    // switch gives nullopt, which differs from a switch with an empty value.
    EXPECT_EQ(OskelTest::input({{"MirvoOskelTest", "~/case.txt"}}), QStringLiteral("~/case.txt"));
    EXPECT_EQ(OskelTest::input({{"MirvoOskelShot", "percent"}}), std::nullopt);
    // The suffix is added to the whole name, extension included, so case.txt and case.dat would
    // not share an answer file.
    EXPECT_EQ(OskelTest::answerPath(QStringLiteral("/tmp/case.txt")),
              QStringLiteral("/tmp/case.txt.out.txt"));
    EXPECT_EQ(OskelTest::picturePath(QStringLiteral("/tmp/case.txt")),
              QStringLiteral("/tmp/case.txt.out.png"));
}

TEST(OskelTest, AnswerFileLayout) {
    struct Case {
        double seconds;
        QString message;
        QString result;
        QByteArray expected;
    };
    // Empty texts still take a line each, so the headings are always followed by a line of their
    // own. 3.25 is exact in binary and rounds to the even digit, giving 3.2 and not 3.3.
    const std::vector<Case> cases = {
        {2.0, "", "42", "SECONDS 2.0\nMESSAGE\n\nRESULT\n42\n"},
        {10.04, "two\nlines", "", "SECONDS 10.0\nMESSAGE\ntwo\nlines\nRESULT\n\n"},
        {120.5, "", "", "SECONDS 120.5\nMESSAGE\n\nRESULT\n\n"},
        {3.25, QStringLiteral("الناتج"), QStringLiteral("١٢"),
         QStringLiteral("SECONDS 3.2\nMESSAGE\nالناتج\nRESULT\n١٢\n").toUtf8()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OskelTest::answerText(c.seconds, c.message, c.result), c.expected) << c.seconds;
    }
}

TEST(OskelTest, SecondsRoundAsPrintfDoesAndKeepThePointUnderAnyLocale) {
    std::vector<std::string> printed;
    for (int step = 0; step <= 2000; ++step) {
        char buffer[32];
        // Multiples of 0.05 include exact ties: step 5 is 0.25, printed as 0.2, where rounding
        // halves upwards would give 0.3.
        std::snprintf(buffer, sizeof buffer, "%.1f", step * 0.05);
        printed.emplace_back(buffer);
    }
    // The reference is printed first; a comma locale must not change what the program writes.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // The value is computed by the same expression as in the first loop, so both sides round the
    // very same double.
    for (int step = 0; step <= 2000; ++step) {
        ASSERT_EQ(OskelTest::secondsText(step * 0.05).toStdString(), printed[std::size_t(step)]) << step;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    if (!comma) {
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; checked under the C locale only";
    }
}

TEST(OskelTest, ReadsOnlyUtf8TextOfARegularFileUpToTheLimitAndNeverWaits) {
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.txt"));
    put(good, QStringLiteral("12 + 30\n٣ × ٤").toUtf8());
    // The preset text shows that a successful read leaves the reason alone.
    QString why = QStringLiteral("untouched");
    EXPECT_EQ(OskelTest::readInput(good, &why), QStringLiteral("12 + 30\n٣ × ٤"));
    EXPECT_EQ(why, QStringLiteral("untouched"));

    const QString full = folder.filePath(QStringLiteral("full.txt"));
    // The limit itself is accepted and one byte more is refused further down. value_or turns a
    // refused read into an empty text, so the size check fails instead of reading an empty
    // optional.
    put(full, QByteArray(OskelTest::maximumInputSize, '7'));
    EXPECT_EQ(OskelTest::readInput(full).value_or(QString()).size(), OskelTest::maximumInputSize);

    // The byte 0xff occurs nowhere in valid UTF-8, so the whole file is refused; it is not read
    // with a replacement character in the middle.
    put(folder.filePath(QStringLiteral("bad.txt")), QByteArray("12 \xff 30"));
    put(folder.filePath(QStringLiteral("over.txt")), QByteArray(OskelTest::maximumInputSize + 1, '7'));
    put(folder.filePath(QStringLiteral("twenty.txt")), QByteArray(20'000'000, '7'));
    // A FIFO nobody writes to: opening it for reading the ordinary way waits for a writer for ever.
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        QString path;
        QString why;
    };
    // The pipe and /dev/zero report no useful size: one could block and the other never ends, so
    // they have to be told apart by kind, before any reading. A missing file gives the system's
    // own wording, taken from strerror for the same error.
    const std::vector<Case> cases = {
        {folder.filePath(QStringLiteral("bad.txt")), QStringLiteral("not UTF-8 text")},
        {folder.filePath(QStringLiteral("over.txt")), QStringLiteral("larger than 10485760 bytes")},
        {folder.filePath(QStringLiteral("twenty.txt")), QStringLiteral("larger than 10485760 bytes")},
        {fifo, QStringLiteral("not a regular file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("not a regular file")},
        {folder.path(), QStringLiteral("not a regular file")},
        {folder.filePath(QStringLiteral("missing.txt")), QString::fromLocal8Bit(std::strerror(ENOENT))},
        {QString(), QStringLiteral("no file named")},
    };
    for (const Case& c : cases) {
        QString reason;
        EXPECT_EQ(OskelTest::readInput(c.path, &reason), std::nullopt) << c.path.toStdString();
        EXPECT_EQ(reason, c.why) << c.path.toStdString();
    }
}

TEST(OskelTest, PollRepliesThatAreNotTwoTextsReadAsEmpty) {
    using Text = OskelTest::WebText;
    struct Case {
        QVariant reply;
        Text expected;
    };
    // A reply counts only as a list of exactly two strings. In {"msg", 42} the number is not
    // converted, and the good first text is dropped with it, so a half-read reply never reaches
    // the decision.
    const std::vector<Case> cases = {
        {QVariantList{"msg", "42"}, {"msg", "42"}},
        {QVariantList{"", "42"}, {"", "42"}},
        {QVariantList{"msg", 42}, {}},
        {QVariantList{"msg"}, {}},
        {QVariant(QStringLiteral("42")), {}},
        {QVariant(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OskelTest::readReply(c.reply), c.expected) << c.reply.toString().toStdString();
    }
}

TEST(OskelTest, DecisionAfterEachPoll) {
    using OskelTest::Step;
    struct Case {
        QString message;
        QString result;
        double elapsed;
        Step expected;
    };
    // Time is compared strictly at both ends: 1.5 still waits and so does 120.0, while 120.5 gives
    // up. In between, a working message outweighs a result already on the page, since 41 may be
    // only a partial answer, and it is recognised in both interface languages. Any other text,
    // even a message alone, counts as an answer.
    const std::vector<Case> cases = {
        {"", "42", 1.5, Step::wait}, // never before 1.5 s
        {"", "42", 2.0, Step::answer},
        {"note", "", 2.0, Step::answer},
        {"", "", 2.0, Step::wait},                // nothing shown yet
        {"Asking Gemini…", "41", 60, Step::wait}, // still working
        {QStringLiteral("جارٍ حل المسألة…"), "", 60, Step::wait},
        {"Asking Gemini…", "", 120.5, Step::giveUp},
        {"", "", 120.5, Step::giveUp},
        {"", "", 120.0, Step::wait},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OskelTest::decide({c.message, c.result}, c.elapsed), c.expected)
            << c.message.toStdString() << " / " << c.elapsed;
    }
}

// ---- Test run: the steps against a page that answers on cue ----

class TestRunFixture : public testing::Test {
protected:
    // Only the path is set here. Each test writes the file itself, and the one about unreadable
    // input relies on its absence.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        input_ = folder_.filePath(QStringLiteral("case.txt"));
    }

    /// Starts a run whose page shows `shown(elapsed)` on every poll.
    void start(std::function<OskelTest::WebText(double)> shown, bool pictures = true) {
        OskelTest::WebPage page;
        page.showCalculator = [this] { ++shows_; };
        page.send = [this](const QJsonObject& message) { sent_.push_back(message); };
        // The reply is given at once, inside the call. `shown` is copied into the callback because
        // polls arrive long after start() has returned.
        page.evaluate = [this, shown](const QString& script, std::function<void(const QVariant&)> done) {
            EXPECT_EQ(script, OskelTest::pollScript());
            ++polls_;
            const auto text = shown(scheduler_->now() - start_);
            done(QVariantList{text.message, text.result});
        };
        // A null image stands for a page that could not be photographed.
        page.snapshot = [pictures] {
            if (!pictures) {
                return QImage();
            }
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            return image;
        };
        // The start is read before the run begins, from the clock the run uses, so `shown`
        // receives seconds since this start even when a test starts several runs.
        start_ = scheduler_->now();
        auto* run = new OskelTest::Run(
            input_, page, scheduler_,
            [this](int code, const QString& problem) {
                exit_ = code;
                problem_ = problem;
            },
            &owner_);
        run->start();
    }

    QTemporaryDir folder_;
    QString input_;
    // The run takes its time from here, so the tests pass the 120-second limit without waiting for
    // it.
    std::shared_ptr<ManualScheduler> scheduler_ = std::make_shared<ManualScheduler>();
    QObject owner_;
    double start_ = 0;
    int shows_ = 0;
    int polls_ = 0;
    std::vector<QJsonObject> sent_;
    // Empty until the run reports its end, which tells a run still going from one that ended with
    // status 0.
    std::optional<int> exit_;
    QString problem_;
};

TEST_F(TestRunFixture, AnswerIsTakenAtTheFirstPollAfterTheEarliestMoment) {
    put(input_, "12 + 30");
    start([](double) { return OskelTest::WebText{"", "42"}; });
    ASSERT_EQ(sent_.size(), 1u);
    // The file's text reaches the page as one message, before any time has passed.
    EXPECT_EQ(sent_[0], QJsonObject({{"text", "12 + 30"}}));
    EXPECT_EQ(shows_, 1);

    // Polls come every half second: 0.5, 1.0 and 1.5 have passed by 1.9. The one at 1.5 already
    // sees 42 but is too early, so the fourth, at 2.0, takes the answer.
    scheduler_->advance(1.9);
    EXPECT_EQ(exit_, std::nullopt);
    EXPECT_EQ(polls_, 3);
    scheduler_->advance(0.1);
    EXPECT_EQ(exit_, 0);
    EXPECT_EQ(polls_, 4);
    EXPECT_EQ(contents(input_ + ".out.txt"), "SECONDS 2.0\nMESSAGE\n\nRESULT\n42\n");
    QImage picture;
    ASSERT_TRUE(picture.load(input_ + ".out.png"));
    EXPECT_EQ(picture.size(), QSize(40, 30));
    EXPECT_EQ(problem_, QString());
    // Nothing may stay scheduled after the end, or a late poll would reach a finished run.
    EXPECT_EQ(scheduler_->pendingCount(), 0u);
}

TEST_F(TestRunFixture, WaitsWhileThePageIsWorking) {
    put(input_, "ask");
    start([](double elapsed) {
        return elapsed < 10 ? OskelTest::WebText{"Asking Gemini…", ""} : OskelTest::WebText{"done", "7"};
    });
    // The last poll before this moment is at 9.5 and still sees the working message; the one at
    // 10.0 is the first to see the result.
    scheduler_->advance(9.9);
    EXPECT_EQ(exit_, std::nullopt);
    scheduler_->advance(0.1);
    EXPECT_EQ(exit_, 0);
    EXPECT_EQ(contents(input_ + ".out.txt"), "SECONDS 10.0\nMESSAGE\ndone\nRESULT\n7\n");
}

TEST_F(TestRunFixture, TheRunEndsAtTheLimitWhateverThePageDoes) {
    put(input_, "12 + 30");
    // A page too busy to answer a poll at all, and one that answers but is still working.
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "busy page" : "silent page");
        // Both passes share the fixture, so the status and the count of the first are cleared
        // before the second.
        exit_.reset();
        polls_ = 0;
        OskelTest::WebPage page;
        page.showCalculator = [] {};
        page.send = [](const QJsonObject&) {};
        // For the silent page `done` is dropped without being called, which leaves the first poll
        // open for good.
        page.evaluate = [this, answers](const QString&, std::function<void(const QVariant&)> done) {
            ++polls_;
            if (answers) {
                done(QVariantList{QStringLiteral("Asking Gemini…"), QString()});
            }
        };
        page.snapshot = [] { return QImage(8, 8, QImage::Format_RGB32); };
        (new OskelTest::Run(
             input_, page, scheduler_,
             [this](int code, const QString& problem) {
                 exit_ = code;
                 problem_ = problem;
             },
             &owner_))
            ->start();
        // The answering page is polled at 0.5, 1.0 and so on up to 119.5, which makes 239 polls.
        scheduler_->advance(119.9);
        EXPECT_EQ(exit_, std::nullopt);
        // A poll that is never answered is not followed by another.
        EXPECT_EQ(polls_, answers ? 239 : 1);
        // The end at exactly 120 s cannot hang on a poll's reply, because the silent page never
        // gives one. The clock is not set back between the passes, so the second answer also
        // reading 120.0 shows that seconds count from each run's own start.
        scheduler_->advance(0.1);
        ASSERT_TRUE(exit_);
        EXPECT_EQ(*exit_, OskelTest::exitCode(OskelTest::Outcome::timedOut));
        EXPECT_EQ(*exit_, 3);
        EXPECT_EQ(problem_, QStringLiteral("the calculator page gave no answer within 120 s"));
        EXPECT_EQ(contents(input_ + ".out.txt"), answers
                                                     ? "SECONDS 120.0\nMESSAGE\nAsking Gemini…\nRESULT\n\n"
                                                     : "SECONDS 120.0\nMESSAGE\n\nRESULT\n\n");
        EXPECT_TRUE(QFileInfo::exists(input_ + ".out.png"));
        EXPECT_EQ(scheduler_->pendingCount(), 0u);
        // Deferred deletions wait for the event loop, which this test does not run; sending them
        // by hand clears away the finished run before the next one starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TestRunFixture, AnAnswerOrPictureThatIsNotWrittenEndsWithAFailureStatusAndTheReason) {
    put(input_, "12 + 30");
    const auto blockWithFolder = [](const QString& path) {
        // A folder with something in it: no rename can put a file in its place.
        QDir().mkpath(path + QStringLiteral("/inside"));
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool pictures;
        QString problemStart;
    };
    const std::vector<Case> cases = {
        {"answer", [&] { blockWithFolder(input_ + ".out.txt"); }, true,
         QStringLiteral("the answer could not be written to ") + input_ + QStringLiteral(".out.txt: ")},
        {"picture", [&] { blockWithFolder(input_ + ".out.png"); }, true,
         QStringLiteral("the picture could not be written to ") + input_ + QStringLiteral(".out.png: ")},
        {"no picture", [] {}, false,
         QStringLiteral("there was no picture to write to ") + input_ + ".out.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves files or a filled folder at the output names. Both kinds are removed so
        // that only this case's own obstacle can make it fail.
        for (const char* suffix : {".out.txt", ".out.png"}) {
            QDir(input_ + suffix).removeRecursively();
            QFile::remove(input_ + suffix);
        }
        c.prepare();
        exit_.reset();
        start([](double) { return OskelTest::WebText{"", "42"}; }, c.pictures);
        // 2.0 is the first poll that may take the answer, so the outputs are written within this
        // call.
        scheduler_->advance(2.0);
        ASSERT_TRUE(exit_);
        EXPECT_EQ(*exit_, OskelTest::exitCode(OskelTest::Outcome::outputNotWritten));
        EXPECT_NE(*exit_, 0);
        // Only the beginning is fixed, as the rest is the system's reason. The text has to stay on
        // one line.
        EXPECT_TRUE(problem_.startsWith(c.problemStart)) << problem_.toStdString();
        EXPECT_FALSE(problem_.contains(u'\n'));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TestRunFixture, UnreadableInputQuitsAtOnceWithoutTouchingThePage) {
    // No input file was written, so the run ends inside start(), without the clock being moved.
    start([](double) { return OskelTest::WebText{"", "1"}; });
    ASSERT_TRUE(exit_);
    EXPECT_EQ(*exit_, OskelTest::exitCode(OskelTest::Outcome::unreadableInput));
    EXPECT_NE(*exit_, 0);
    EXPECT_NE(*exit_, OskelTest::exitCode(OskelTest::Outcome::timedOut));
    EXPECT_EQ(problem_, QStringLiteral("the test input ") + input_ + QStringLiteral(" cannot be used: ") +
                            QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(shows_, 0);
    EXPECT_EQ(scheduler_->pendingCount(), 0u);
    // The folder is still empty: a refused input leaves neither an answer nor a picture behind.
    EXPECT_EQ(entries(folder_.path()), QStringList());
}

// ---- Screenshot and demo switches ----

TEST(OskelShot, WhatTheSwitchAsksFor) {
    const auto calculator = OskelShot::target({{"MirvoOskelShot", "calculator"}});
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->module, Module::calculator);
    EXPECT_EQ(calculator->picture, QStringLiteral("/tmp/mirvo-shot-calculator.png"));
    EXPECT_EQ(calculator->webPicture, QStringLiteral("/tmp/mirvo-shot-calculator-web.png"));

    const auto settings = OskelShot::target({{"MirvoOskelShot", "settings"}});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->module, Module::settings);
    EXPECT_EQ(settings->picture, QStringLiteral("/tmp/mirvo-shot-settings.png"));

    // The month picker is no module, so the target names a picture and leaves the module empty;
    // the caller has to handle that case apart.
    const auto month = OskelShot::target({{"MirvoOskelShot", "monthpicker"}});
    ASSERT_TRUE(month);
    EXPECT_EQ(month->module, std::nullopt);
    EXPECT_EQ(month->picture, QStringLiteral("/tmp/mirvo-shot-monthpicker.png"));

    // Names are matched exactly, upper and lower case included. As the name becomes part of the
    // picture's path, one that is not on the list yields no target at all.
    for (const char* other : {"Percent", "../../etc/x", "", "monthPicker"}) {
        EXPECT_FALSE(OskelShot::target({{"MirvoOskelShot", other}})) << other;
    }
    EXPECT_FALSE(OskelShot::target({}));
}

TEST(OskelShot, SizeNeedsExactlyTwoNumbers) {
    struct Case {
        const char* text;
        std::optional<QSize> expected;
    };
    // The text is split at each x and pieces that are not numbers are dropped; exactly two have to
    // remain. So "1200xabcx800" keeps 1200 and 800, while "1200x800x600" keeps three and is
    // refused. Fractions are rounded to the nearest pixel, and zero, negative, infinite or huge
    // sides are refused.
    const std::vector<Case> cases = {
        {"1200x800", QSize(1200, 800)},
        {"1200xx800", QSize(1200, 800)},
        {"x1200x800x", QSize(1200, 800)},
        {"1200xabcx800", QSize(1200, 800)}, // a piece that is no number is dropped
        {"640.4x480.6", QSize(640, 481)},
        {"1200x800x600", std::nullopt},
        {"1200", std::nullopt},
        {"widexhigh", std::nullopt},
        {"", std::nullopt},
        {"0x800", std::nullopt},
        {"-5x800", std::nullopt},
        {"infx800", std::nullopt},
        {"1e9x800", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OskelShot::size(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
    // The type is spelled out to pick the overload that takes all the arguments; here the switch
    // is missing.
    EXPECT_EQ(OskelShot::size(QHash<QString, QString>{}), std::nullopt);
}

TEST(OskelShot, PresenceSwitches) {
    // Being present is enough: the value is ignored, so "0", an empty text and "no" all switch the
    // feature on.
    EXPECT_TRUE(OskelShot::demo({{"MirvoOskelDemo", "0"}}));
    EXPECT_TRUE(OskelShot::demo({{"MirvoOskelDemo", ""}}));
    EXPECT_FALSE(OskelShot::demo({{"MirvoOskelShot", "qr"}}));
    EXPECT_TRUE(OskelShot::scroll({{"MirvoOskelScroll", "no"}}));
    EXPECT_FALSE(OskelShot::scroll({}));
}

/// A scroll area whose content is `extra` pixels taller than its visible part.
QScrollArea* scrollArea(QWidget* parent, int extra) {
    auto* area = new QScrollArea(parent);
    // Without a frame and a horizontal bar the visible part is exactly 100 high, which makes the
    // scroll range equal to `extra`.
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->resize(200, 100);
    auto* content = new QWidget;
    content->setFixedSize(150, 100 + extra);
    // setWidget() makes the area the owner of its content.
    area->setWidget(content);
    return area;
}

TEST(OskelShot, ScrollsOnlyContentMoreThanTwentyPixelsTaller) {
    QWidget window;
    window.resize(400, 400);
    auto* tall = scrollArea(&window, 300);
    auto* nearlyFits = scrollArea(&window, 20);
    auto* justOver = scrollArea(&window, 21);
    // A scroll area inside the content of another is reached too.
    auto* nested = scrollArea(tall->widget(), 50);
    // Hidden widgets get their resize events only when shown, so the scroll ranges can be relied
    // on from here.
    window.show();

    // The count covers the areas that were moved: 300, 21 and 50 pixels over. The one that is 20
    // over does not count, since the limit itself is excluded.
    EXPECT_EQ(OskelShot::scrollToEnd(&window), 3);
    EXPECT_EQ(tall->verticalScrollBar()->value(), 300);
    EXPECT_EQ(nearlyFits->verticalScrollBar()->value(), 0);
    EXPECT_EQ(justOver->verticalScrollBar()->value(), 21);
    EXPECT_EQ(nested->verticalScrollBar()->value(), 50);
}

class ShotRunFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        window_.setWindowTitle(QStringLiteral("main"));
        auto* layout = new QVBoxLayout(&window_);
        // The area starts without a parent and passes to the window when the layout takes it in,
        // so area_ is only a pointer to look at it with.
        area_ = scrollArea(nullptr, 500);
        layout->addWidget(new QLabel(QStringLiteral("Percentage")));
        layout->addWidget(area_);
        window_.setGeometry(100, 120, 700, 500);
        window_.show();
    }

    // The run is returned unstarted, so a test can prepare files first and then call start(). Its
    // callbacks record the selected module and count the page pictures.
    OskelShot::Run* makeRun(Module module, std::optional<QSize> size, bool scroll) {
        OskelShot::Windows windows;
        windows.mainWindow = [this] { return &window_; };
        windows.select = [this](Module selected) { selected_ = selected; };
        windows.webSnapshot = [this] {
            ++webShots_;
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(Qt::blue);
            return image;
        };
        // The target is built by hand to send the pictures to the test's own folder, where the
        // switch would name fixed paths in /tmp.
        const OskelShot::Target target{module, folder_.filePath(QStringLiteral("window.png")),
                                       folder_.filePath(QStringLiteral("web.png"))};
        return new OskelShot::Run(
            target, size, scroll, windows, scheduler_,
            [this](int code, const QString& problem) {
                exit_ = code;
                problem_ = problem;
            },
            &owner_);
    }

    // Gives an invalid size when the picture is missing or cannot be read, so a comparison with an
    // expected size fails instead of crashing.
    QSize pictureSize() const {
        QImage picture;
        return picture.load(folder_.filePath(QStringLiteral("window.png"))) ? picture.size() : QSize();
    }

    QTemporaryDir folder_;
    QWidget window_;
    QScrollArea* area_ = nullptr;
    std::shared_ptr<ManualScheduler> scheduler_ = std::make_shared<ManualScheduler>();
    QObject owner_;
    std::optional<Module> selected_;
    int webShots_ = 0;
    std::optional<int> exit_;
    QString problem_;
};

TEST_F(ShotRunFixture, ResizesWaitsPhotographsAtTheSizeAskedAndRestores) {
    makeRun(Module::percent, QSize(1200, 800), false)->start();
    // The module is selected at once; the 3 seconds that follow pass before the window is touched.
    EXPECT_EQ(selected_, Module::percent);
    scheduler_->advance(2.9);
    EXPECT_EQ(window_.size(), QSize(700, 500));
    // At 3.0 the window takes the asked size and moves to the screen's origin. The picture follows
    // 1.5 s later, at 4.5, which gives the page time to lay itself out again.
    scheduler_->advance(0.1);
    EXPECT_EQ(window_.size(), QSize(1200, 800));
    EXPECT_EQ(window_.frameGeometry().topLeft(), QPoint(0, 0));
    scheduler_->advance(1.4);
    EXPECT_EQ(exit_, std::nullopt);
    scheduler_->advance(0.1);
    EXPECT_EQ(exit_, 0);
    EXPECT_EQ(pictureSize(), QSize(1200, 800));
    // The position comes back along with the size, and no page picture is made for a module other
    // than the calculator.
    EXPECT_EQ(window_.geometry(), QRect(100, 120, 700, 500));
    EXPECT_EQ(webShots_, 0);
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath(QStringLiteral("web.png"))));
    EXPECT_EQ(problem_, QString());
}

TEST_F(ShotRunFixture, APictureThatCannotReplaceWhatHoldsItsNameEndsWithAFailureStatus) {
    // Something at the picture's name that no rename replaces (as another user's file in the sticky
    // temporary folder is for everyone but its owner).
    ASSERT_TRUE(QDir().mkpath(folder_.filePath(QStringLiteral("window.png/inside"))));
    makeRun(Module::percent, QSize(1200, 800), false)->start();
    // 4.5 is the 3.0 before resizing plus the 1.5 before the picture, so the failed write has
    // happened by the end of this call.
    scheduler_->advance(4.5);
    ASSERT_TRUE(exit_);
    EXPECT_EQ(*exit_, OskelTest::exitCode(OskelTest::Outcome::outputNotWritten));
    EXPECT_TRUE(problem_.startsWith(QStringLiteral("the picture could not be written to ") +
                                    folder_.filePath(QStringLiteral("window.png: "))))
        << problem_.toStdString();
    // The window gets its frame back all the same.
    EXPECT_EQ(window_.geometry(), QRect(100, 120, 700, 500));
}

TEST_F(ShotRunFixture, WithoutAUsableSizeThePictureIsTakenAtOnceAtTheCurrentSize) {
    makeRun(Module::settings, std::nullopt, false)->start();
    // With nothing to resize there is no second wait: the picture is taken at 3.0, and the list
    // stays at its top because scrolling was not asked for.
    scheduler_->advance(3.0);
    EXPECT_EQ(exit_, 0);
    EXPECT_EQ(pictureSize(), QSize(700, 500));
    EXPECT_EQ(area_->verticalScrollBar()->value(), 0);
}

TEST_F(ShotRunFixture, CalculatorAlsoWritesThePageAloneAndScrollWaitsBeforeThePicture) {
    makeRun(Module::calculator, std::nullopt, true)->start();
    // At 3.0 the page's own picture is written and the list jumps to its end, but the window's
    // picture waits another 0.8 s, so the run is still open.
    scheduler_->advance(3.0);
    EXPECT_EQ(webShots_, 1);
    QImage web;
    ASSERT_TRUE(web.load(folder_.filePath(QStringLiteral("web.png"))));
    EXPECT_EQ(web.size(), QSize(30, 20));
    EXPECT_EQ(area_->verticalScrollBar()->value(), area_->verticalScrollBar()->maximum());
    // Being at the maximum would prove nothing if the maximum were 0.
    EXPECT_GT(area_->verticalScrollBar()->value(), 0);
    EXPECT_EQ(exit_, std::nullopt);
    scheduler_->advance(0.8);
    EXPECT_EQ(exit_, 0);
    EXPECT_EQ(pictureSize(), QSize(700, 500));
}

TEST(OskelShot, MonthGridIsPhotographedAloneInAWindowOfItsOwn) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("month.png"));
    auto scheduler = std::make_shared<ManualScheduler>();
    std::optional<int> exitCode;
    auto* grid = new QLabel(QStringLiteral("grid"));
    grid->setFixedSize(280, 300);
    // The grid has no parent, so it is shown as a window of its own, and the picture is exactly as
    // large as the widget. The wait before the picture is 1.5 s, as after a resize.
    OskelShot::photographAlone(grid, path, scheduler, [&](int code, const QString&) { exitCode = code; });
    ASSERT_TRUE(grid->window()->isVisible());
    scheduler->advance(1.4);
    EXPECT_FALSE(QFileInfo::exists(path));
    scheduler->advance(0.1);
    EXPECT_EQ(exitCode, 0);
    QImage picture;
    ASSERT_TRUE(picture.load(path));
    EXPECT_EQ(picture.size(), QSize(280, 300));
    // Objects queued for deletion are removed while the folder and the scheduler still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
