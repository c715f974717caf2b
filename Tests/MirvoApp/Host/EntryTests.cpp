/*
 * Checks the ways into the calculator from outside its page: the window and command-line wiring,
 * the automation run and the hot key's modifier check. Each EntryTest case gets its own database,
 * model and host on the fixture page. Commands go in through the wiring, and what arrived is read
 * back from the page's `received` array, so a case has to wait for the page before it can judge a
 * delivery. The HotKey cases use neither host nor page.
 */
#include "HostTestSupport.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Host/AutomationEntry.h"
#include "MirvoApp/Host/HotKey.h"
#include "MirvoApp/Host/Web/CalculatorWebPage.h"
#include "MirvoApp/Shell/CalculatorWiring.h"
#include "MirvoCore/Store/Store.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace HostTest;

namespace {

class EntryTest : public testing::Test {
protected:
    void SetUp() override {
        model_ = std::make_unique<AppModel>(
            std::make_shared<Store>(dir_.filePath(QStringLiteral("m.sqlite")).toStdString()));
        // Starts away from the calculator, so that finding Module::calculator later proves
        // something selected it.
        model_->setSelection(Module::percent);
        host_ = std::make_unique<CalculatorHost>(fixtureRoot());
    }

    // Members are destroyed in reverse order: the host goes first, then the model, and the folder
    // holding the database last.
    QTemporaryDir dir_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<CalculatorHost> host_;
};

TEST_F(EntryTest, TheWindowEntryMakesTheWebViewAndShowCalculatorSelectsItInAVisibleWindow) {
    // Never shown, so frontWindow has to choose by visibility and not by mere existence.
    QMainWindow hidden;
    QMainWindow window;
    window.show();
    int opened = 0;
    // The callback only counts and opens nothing. No window is visible after the hide below, so
    // each later showCalculator asks for one again: 1, then 2.
    CalculatorWiring::windowShown(*host_, model_.get(), [&opened] { ++opened; });
    EXPECT_TRUE(host_->hasWeb());
    ASSERT_TRUE(waitUntil([&] { return host_->ready(); }));

    host_->showCalculator();
    EXPECT_EQ(model_->selection(), Module::calculator);
    EXPECT_EQ(CalculatorWiring::frontWindow(), &window);
    EXPECT_EQ(opened, 0);

    // With no visible main window, a new one is opened; with the model gone a window still comes.
    window.hide();
    model_->setSelection(Module::percent);
    host_->showCalculator();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(model_->selection(), Module::calculator);
    model_.reset();
    host_->showCalculator();
    EXPECT_EQ(opened, 2);
}

TEST_F(EntryTest, AddUpHandsTheTextToThePageAndShowCalculatorHandsItTheClipboard) {
    int shown = 0;
    // Replaces the hook before any command is handled: a request to show is only counted, and no
    // window or model takes part.
    host_->showCalculator = [&shown] { ++shown; };
    host_->web();
    const auto handle = [&](const QStringList& arguments) {
        return CalculatorWiring::handleCommandLine(*host_, arguments);
    };
    // Sent while the page still loads: delivered once it is ready.
    EXPECT_TRUE(handle({QStringLiteral("--add-up"), QStringLiteral("12 + 30")}));
    EXPECT_EQ(shown, 1);
    // Blank text is still text: it shows the calculator and is delivered unchanged. A null or
    // absent argument is also consumed (true), but shows and sends nothing, so the count stays at
    // 2.
    EXPECT_TRUE(handle({QStringLiteral("--add-up"), QStringLiteral("   ")}));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(handle({QStringLiteral("--add-up"), QString()}));
    EXPECT_TRUE(handle({QStringLiteral("--add-up")}));
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(handle({QStringLiteral("-MirvoDatabase"), QStringLiteral("/tmp/x.sqlite")}));
    QGuiApplication::clipboard()->setText(QStringLiteral("7 * 6"));
    EXPECT_TRUE(handle({QStringLiteral("--show-calculator")}));
    EXPECT_EQ(shown, 3);

    // Five commands were accepted but only three carried text, so exactly three messages arrive,
    // in the order they were sent.
    ASSERT_TRUE(waitUntil([&] { return received(*host_).size() == 3; }));
    const QJsonArray got = received(*host_);
    EXPECT_EQ(got[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("12 + 30"));
    EXPECT_EQ(got[1].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("   "));
    EXPECT_EQ(got[2].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("7 * 6"));
    QGuiApplication::clipboard()->clear();
}

TEST_F(EntryTest, EveryReadyOfThePageStartsATestRunThatHandsItTheFilesText) {
    const QString input = dir_.filePath(QStringLiteral("case.txt"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12 + 30");
    file.close();
    int quits = 0;
    // Set up before the page is loaded, so that the run is there for the first "ready".
    AutomationEntry::testRun(*host_, input, [&quits](int, const QString&) { ++quits; });
    ASSERT_TRUE(loadPage(*host_));
    ASSERT_TRUE(waitUntil([&] { return received(*host_).size() == 1; }));
    EXPECT_EQ(received(*host_)[0].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("12 + 30"));

    // A reloaded page has lost what it was given; its "ready" starts a further run with the text again.
    ASSERT_TRUE(waitUntil([&] { return !pageOf(*host_)->isLoading(); }));
    pageOf(*host_)->triggerAction(QWebEnginePage::Reload);
    // The load count of 2 tells the reloaded page from the first one, which had been ready too.
    ASSERT_TRUE(waitUntil(
        [&] { return host_->ready() && evaluate(*host_, QStringLiteral("window.loads")).toInt() == 2; }));
    // One message and not two: the array began anew with the reloaded page.
    ASSERT_TRUE(waitUntil([&] { return received(*host_).size() == 1; }));
    EXPECT_EQ(received(*host_)[0].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("12 + 30"));
    // The fixture shows no answer: the runs are still waiting when the host ends them.
    EXPECT_EQ(quits, 0);
    // Ended here because the callback refers to the local `quits`; the fixture would destroy the
    // host only after this function's locals are gone.
    host_.reset();
}

TEST_F(EntryTest, APageThatNeverSaysReadyEndsTheTestRunAtTheLimit) {
    const QString input = dir_.filePath(QStringLiteral("case.txt"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12 + 30");
    file.close();
    // Time moves only through advance(), so the two-minute limit is reached without waiting for
    // it.
    auto scheduler = std::make_shared<ManualScheduler>();
    std::optional<int> status;
    QString problem;
    ASSERT_TRUE(AutomationEntry::testRun(
        *host_, input,
        [&](int code, const QString& why) {
            status = code;
            problem = why;
        },
        scheduler));
    // The page is never made, so it never says "ready".
    scheduler->advance(119.9);
    EXPECT_EQ(status, std::nullopt);
    // 119.9 + 0.1 reaches the 120 s limit; just before it no status had been reported.
    scheduler->advance(0.1);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(problem, QStringLiteral("the calculator page did not load within 120 s"));
    // A run that fails this way leaves no result file beside its input, here case.txt.out.txt.
    EXPECT_FALSE(QFileInfo::exists(input + QStringLiteral(".out.txt")));
}

TEST(HotKey, OnlyControlAndAltWithTTriggerWhateverTheLocks) {
    using K = HotKey;
    // The lock bits are ignored and the other modifiers must match exactly: Control+Alt with Num
    // Lock passes, Control+Alt with Shift does not. The state holds modifiers only, so the letter
    // plays no part here.
    const std::pair<std::uint16_t, bool> cases[] = {
        {K::controlMask | K::altMask, true},
        {K::controlMask | K::altMask | K::lockMask, true},
        {K::controlMask | K::altMask | K::numLockMask, true},
        {K::controlMask | K::altMask | K::lockMask | K::numLockMask, true},
        {K::controlMask | K::altMask | K::shiftMask, false},
        {K::controlMask | K::altMask | K::superMask, false},
        {K::controlMask, false},
        {K::altMask, false},
        {0, false},
    };
    for (const auto& [state, expected] : cases) {
        EXPECT_EQ(HotKey::isHotKey(state), expected) << state;
    }
}

TEST(HotKey, OffX11NothingIsGrabbed) {
    // On a real X server the grab could succeed, so the expectation below holds only elsewhere.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        GTEST_SKIP() << "runs on the offscreen platform";
    }
    HotKey key([] {});
    EXPECT_FALSE(key.registered());
}

} // namespace
