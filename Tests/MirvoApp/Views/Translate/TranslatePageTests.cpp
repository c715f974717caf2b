#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Base/LibraryHttpClient.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/MediaServices.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/MeasuredBox.h"
#include "MirvoApp/Shell/PagesAhead.h"
#include "MirvoApp/Views/Translate/Speaker.h"
#include "MirvoApp/Views/Translate/TranslateView.h"
#include "MirvoCore/Network/NetworkSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <vector>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::settle;

TEST(Speech, TheExactLanguageFirstThenTheBaseLanguage) {
    const QStringList installed = {QStringLiteral("en-US"), QStringLiteral("zh-TW"), QStringLiteral("ar")};
    EXPECT_EQ(Speaker::voiceFor(QStringLiteral("zh-CN"), installed), QStringLiteral("zh-TW"));
    EXPECT_EQ(Speaker::voiceFor(QStringLiteral("en"), installed), QStringLiteral("en-US"));
    EXPECT_EQ(Speaker::voiceFor(QStringLiteral("ar"), installed), QStringLiteral("ar"));
    EXPECT_EQ(Speaker::voiceFor(QStringLiteral("en-us"), {QStringLiteral("en-GB"), QStringLiteral("en_US")}),
              QStringLiteral("en_US"));
    EXPECT_FALSE(Speaker::voiceFor(QStringLiteral("ko"), installed));

    Speaker speaker;
    int lookups = 0;
    speaker.installed = [&lookups, installed] {
        ++lookups;
        return installed;
    };
    EXPECT_FALSE(speaker.say(QStringLiteral(" \n\t "), QStringLiteral("ko"))); // nothing to read, no lookup
    EXPECT_EQ(lookups, 0);
    const auto message = speaker.say(QStringLiteral("안녕"), QStringLiteral("ko"));
    ASSERT_TRUE(message);
    if (!Loc::arabic()) {
        EXPECT_EQ(*message, QStringLiteral("This computer has no Korean voice installed"));
    }
}

/// Translations that wait until the test answers them.
struct PendingTranslations {
    struct Call {
        QString text, from, to;
        std::function<void(TranslationResult)> done;
    };
    std::vector<Call> calls;
    TranslateModel::Translator translator() {
        return [this](const QString& text, const QString& from, const QString& to, QObject*,
                      std::function<void(TranslationResult)> done) {
            calls.push_back({text, from, to, std::move(done)});
        };
    }
};

TranslationResult translated(const char* text, std::optional<std::string> detected = std::nullopt) {
    return {TranslationResult::Translated{text, std::move(detected), "Google Translate"}};
}

class TranslatePage : public PageTest::PageFixture {
protected:
    PendingTranslations pending;
    std::unique_ptr<TranslateView> view;

    void SetUp() override {
        UserDefaults::remove(QStringLiteral("mirvo.translateFrom"));
        UserDefaults::remove(QStringLiteral("mirvo.translateTo"));
    }
    void TearDown() override {
        view.reset();
        PageFixture::TearDown();
    }
    /// The page over the run's translation service, or (by default) over the translations the test answers.
    TranslateView& open(bool overTheService = false) {
        view = std::make_unique<TranslateView>(context());
        if (!overTheService) {
            view->model().translator() = pending.translator();
        }
        view->resize(900, 800);
        view->show();
        settle();
        return *view;
    }
    void type(const QString& text) {
        view->inputBox()->setPlainText(text);
        settle();
    }
};

/// A speech engine that keeps what it is handed and gives up on it when told.
struct GivingUpEngine final : SpeechEngine {
    struct Said {
        QString text, voice;
        std::function<void()> failed;
    };
    std::vector<Said> said;
    QStringList voices() override { return {QStringLiteral("en-US"), QStringLiteral("ar")}; }
    void say(const QString& text, const QString& voice, std::function<void()> failed) override {
        said.push_back({text, voice, std::move(failed)});
    }
};

// The engine failing on a text (a daemon that died, an engine cut off mid-sentence) is said on the page
// as a missing voice is, instead of leaving the user in silence.
TEST_F(TranslatePage, ATextTheEngineGivesUpOnIsReportedNotSilent) {
    TranslateView& page = open();
    GivingUpEngine engine;
    page.model().speaker()->engineFor = [&engine] { return &engine; };
    page.model().speaker()->installed = [&engine] { return engine.voices(); };
    page.model().edit([](TranslateInputs& inputs) { inputs.fromCode = QStringLiteral("ar"); });
    type(QStringLiteral("مرحبا بكم"));
    ASSERT_TRUE(page.speakButton()->isEnabled());
    page.speakButton()->click();
    settle();
    ASSERT_EQ(engine.said.size(), 1U);
    EXPECT_EQ(engine.said.front().text, QStringLiteral("مرحبا بكم"));
    EXPECT_EQ(engine.said.front().voice, QStringLiteral("ar"));
    EXPECT_FALSE(page.model().flash().has_value());

    engine.said.front().failed();
    settle();
    EXPECT_EQ(page.model().flash(), Speaker::noVoice(QStringLiteral("ar")));
    if (!Loc::arabic()) {
        EXPECT_EQ(page.model().flash(), QStringLiteral("This computer has no Arabic voice installed"));
    }
}

// The speech engine wakes once there is text to read, before Speak can be pressed, and not for a visit
// that reads nothing aloud: the sound and speech library, once open, is held for the rest of the run.
TEST_F(TranslatePage, TheSpeechEngineWakesWithTheFirstLetterNotWithThePage) {
    TranslateView& page = open();
    page.model().edit([](TranslateInputs& inputs) { inputs.fromCode = QStringLiteral("en"); });
    EXPECT_FALSE(page.speakButton()->isEnabled());
    EXPECT_FALSE(page.model().speaker()->prepared());
    type(QStringLiteral("H"));
    EXPECT_TRUE(page.speakButton()->isEnabled());
    EXPECT_TRUE(page.model().speaker()->prepared());
}

TEST_F(TranslatePage, TheFirstRunDetectsIntoArabicAndWaitsForAResultBeforeSwapping) {
    TranslateView& page = open();
    EXPECT_EQ(page.model().source().code, "auto");
    EXPECT_EQ(page.model().target().code, "ar");
    EXPECT_FALSE(page.swapButton()->isEnabled());
    type(QStringLiteral("hello"));
    EXPECT_FALSE(page.speakButton()->isEnabled());
    EXPECT_EQ(page.speakButton()->toolTip(), Loc::t("Choose the language you are typing in first"));

    type(QStringLiteral("   "));
    EXPECT_FALSE(page.translateButton()->isEnabled());
    EXPECT_TRUE(page.clearButton()->isEnabled());

    // A stored target that names no language gives Arabic, in the picker too.
    UserDefaults::setValue(QStringLiteral("mirvo.translateTo"), QStringLiteral("xx"));
    EXPECT_EQ(open().model().target().code, "ar");
    EXPECT_EQ(view->toPicker()->currentData().toString(), QStringLiteral("ar"));
}

TEST_F(TranslatePage, SwapFollowsTheDetectedLanguageOrEnglishOrTheNamedSource) {
    TranslateView& page = open();
    type(QStringLiteral("hello"));
    page.translateButton()->click();
    ASSERT_EQ(pending.calls.size(), 1U);
    EXPECT_EQ(pending.calls[0].from, QStringLiteral("auto"));
    pending.calls[0].done(translated("مرحبا", "en"));
    settle();
    EXPECT_TRUE(page.translationCard()->isVisible());
    EXPECT_EQ(page.captionLabel()->text(), Loc::t("via ") + QStringLiteral("Google Translate") +
                                               Loc::t(" · detected ") + Loc::t("English"));
    page.swapButton()->click();
    settle();
    EXPECT_EQ(page.model().source().code, "ar");
    EXPECT_EQ(page.model().target().code, "en");
    EXPECT_EQ(page.inputBox()->toPlainText(), QStringLiteral("مرحبا"));
    EXPECT_FALSE(page.translationCard()->isVisible());

    // Nothing detected: the target becomes English.
    page.model().edit([](TranslateInputs& inputs) {
        inputs.fromCode = QStringLiteral("auto");
        inputs.toCode = QStringLiteral("fr");
    });
    page.translateButton()->click();
    pending.calls.back().done(translated("Bonjour"));
    page.swapButton()->click();
    EXPECT_EQ(page.model().source().code, "fr");
    EXPECT_EQ(page.model().target().code, "en");

    // French ⇄ German without a translation changes only the languages.
    page.model().edit([](TranslateInputs& inputs) {
        inputs.fromCode = QStringLiteral("fr");
        inputs.toCode = QStringLiteral("de");
    });
    page.model().clear();
    page.swapButton()->click();
    EXPECT_EQ(page.model().source().code, "de");
    EXPECT_EQ(page.model().target().code, "fr");
    EXPECT_TRUE(page.model().inputs().text.isEmpty());
}

// The box the user types in runs right to left for a right-to-left source language, whatever its first
// letters are (a Latin name, a number, nothing yet), and left to right again for another.
TEST_F(TranslatePage, TheInputRunsRightToLeftForARightToLeftSource) {
    TranslateView& page = open();
    QApplication::setActiveWindow(view.get());
    QPlainTextEdit* input = page.inputBox();
    // Picked as a person picks from the list: opened with a click, the arrow keys to the language, Return.
    const auto pick = [&](const char* code) {
        QComboBox* from = page.fromPicker();
        const int index = from->findData(QString::fromLatin1(code));
        ASSERT_GE(index, 0) << code;
        QTest::mouseClick(from, Qt::LeftButton);
        settle();
        ASSERT_TRUE(from->view()->isVisible());
        for (int at = from->currentIndex(); at != index; at += at < index ? 1 : -1) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), at < index ? Qt::Key_Down : Qt::Key_Up);
        }
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        settle();
        ASSERT_EQ(page.model().source().code, code);
        QApplication::setActiveWindow(view.get()); // the offscreen platform leaves it with the list
        settle();
    };
    // Where the caret stands: on the right half of the box, or on the left.
    const auto caretOnTheRight = [input] {
        return input->cursorRect().center().x() > input->viewport()->width() / 2;
    };

    pick("ar");
    QTest::mouseClick(input->viewport(), Qt::LeftButton);
    EXPECT_TRUE(caretOnTheRight()) << "empty";
    QTest::keyClicks(nullptr, QStringLiteral("Oman 2024"));
    settle();
    EXPECT_EQ(input->toPlainText(), QStringLiteral("Oman 2024"));
    EXPECT_TRUE(caretOnTheRight()) << "after Latin letters and digits";

    pick("en");
    input->moveCursor(QTextCursor::End);
    EXPECT_FALSE(caretOnTheRight());
    pick("he");
    input->moveCursor(QTextCursor::End);
    EXPECT_TRUE(caretOnTheRight());
}

TEST_F(TranslatePage, AReplyForAnOlderOrClearedTextIsDropped) {
    TranslateModel& translation = open().model();
    translation.edit([](TranslateInputs& inputs) { inputs.text = QStringLiteral("first"); });
    translation.translate();
    translation.edit([](TranslateInputs& inputs) { inputs.text = QStringLiteral("second"); });
    translation.translate();
    ASSERT_EQ(pending.calls.size(), 2U);
    pending.calls[0].done(translated("one"));
    EXPECT_FALSE(translation.result());
    EXPECT_TRUE(translation.working());
    pending.calls[1].done(translated("two"));
    EXPECT_EQ(translation.result()->text(), "two");
    EXPECT_FALSE(translation.working());

    translation.translate();
    translation.clear();
    pending.calls.back().done(translated("late"));
    EXPECT_FALSE(translation.result());
}

TEST_F(TranslatePage, SavingStoresTheTranslatedTextAndItsFlashGetsAFullTurn) {
    TranslateView& page = open();
    type(QStringLiteral("good morning"));
    page.translateButton()->click();
    pending.calls.back().done(translated("صباح الخير"));
    settle();
    type(QStringLiteral("good morning, edited after"));

    page.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("صباح الخير"));
    EXPECT_EQ(page.model().flash(), Loc::t("Copied"));
    scheduler->advance(1.0);
    page.saveButton()->click();
    EXPECT_EQ(page.model().flash(), Loc::t("Saved to history"));
    scheduler->advance(1.0); // the copy's time is over, the save's is not
    EXPECT_EQ(page.model().flash(), Loc::t("Saved to history"));
    scheduler->advance(0.6);
    EXPECT_FALSE(page.model().flash());

    const auto entries = store->history(std::nullopt, "", 10);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].module, "translate");
    EXPECT_EQ(entries[0].title, "Detect language → Arabic");
    EXPECT_EQ(entries[0].summary, "صباح الخير");
    EXPECT_EQ(entries[0].detail, "good morning");
}

TEST_F(TranslatePage, ATranslationComesOverTheRealHttpsPathAndAServerErrorKeepsTheInput) {
    int status = 200;
    TestHttpsServer web([&status](const TestRequest&) {
        return TestHttpsServer::Reply{status, R"([[["Bonjour",null,null]],null,"en"])"};
    });
    AppTest::allowUserText({QStringLiteral("Bonjour")}); // the service's translation of the user's text
    TestHttpsServer memory([](const TestRequest&) { return TestHttpsServer::Reply{500, "down"}; });
    // The program's own client, which finds libcurl's in the process.
    endpoints.client = std::make_shared<LibraryHttpClient>(testSettings());
    endpoints.translation = TranslationHosts{web.host(), memory.host()};
    TranslateView& page = open(true);
    page.model().edit([](TranslateInputs& inputs) { inputs.toCode = QStringLiteral("fr"); });
    type(QStringLiteral("Hello"));
    page.translateButton()->click();
    QElapsedTimer waited;
    waited.start();
    while (page.model().working() && waited.elapsed() < 20'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(page.translationCard()->isVisible());
    EXPECT_EQ(page.translationText()->text(), QStringLiteral("Bonjour"));

    status = 500;
    page.translateButton()->click();
    waited.restart();
    while (page.model().working() && waited.elapsed() < 20'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(page.failureCard()->isVisible());
    EXPECT_EQ(
        page.failureText()->text(),
        Loc::t("No translator answered. Check the connection, or choose the language you are translating "
               "from and try again."));
    EXPECT_EQ(page.inputBox()->toPlainText(), QStringLiteral("Hello"));
}

TEST_F(TranslatePage, TabLeavesTheInputBoxWithoutTypingATab) {
    PageTest::WindowOnPage window(*this, Module::translate);
    auto* page = qobject_cast<TranslateView*>(window.page());
    ASSERT_NE(page, nullptr);
    AppTest::tabUntil(page->inputBox());
    QTest::keyClicks(page->inputBox(), QStringLiteral("good morning"));
    QWidget* next = window.press(Qt::Key_Tab);
    EXPECT_EQ(page->inputBox()->toPlainText(), QStringLiteral("good morning"));
    EXPECT_EQ(page->model().inputs().text, QStringLiteral("good morning"));
    EXPECT_NE(next, page->inputBox());
    EXPECT_TRUE(page->isAncestorOf(next));
    EXPECT_EQ(window.press(Qt::Key_Backtab), page->inputBox());
}

// The language pickers' names are measured ahead, on a thread of their own, once the window has been
// painted; the page chosen afterwards takes them (no list measured ahead is left unused, so the page
// had the same names in the same font) and its pickers have the sizes QComboBox gives those names.
TEST_F(TranslatePage, ThePickersTakeTheirNamesMeasuredAheadOnceTheWindowIsPainted) {
    const TranslateView::PickerNames names = TranslateView::pickerNames();
    ASSERT_EQ(names.lists.size(), 2U);
    const bool measuredBefore = MeasuredBox::known(names.font, names.lists.front());
    PageTest::WindowOnPage window(*this, Module::translate);
    const auto* ahead = window.window()->findChild<PagesAhead*>();
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(ahead->started());
    auto* page = qobject_cast<TranslateView*>(window.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(MeasuredBox::expectedLeft(), 0);
    if (!measuredBefore) {
        EXPECT_TRUE(MeasuredBox::known(names.font, names.lists.front()));
    }
    for (QComboBox* picker : {page->fromPicker(), page->toPicker()}) {
        QComboBox plain;
        for (int i = 0; i < picker->count(); ++i) {
            plain.addItem(picker->itemText(i));
        }
        plain.setFont(picker->font());
        EXPECT_EQ(picker->font().key().toStdString(), names.font.key().toStdString());
        EXPECT_EQ(picker->sizeHint(), plain.sizeHint()) << picker->objectName().toStdString();
    }
}

TEST_F(TranslatePage, Pictures) {
    TranslateView& page = open();
    page.model().edit([](TranslateInputs& inputs) { inputs.fromCode = QStringLiteral("en"); });
    type(QStringLiteral("Where is the nearest pharmacy?"));
    page.translateButton()->click();
    pending.calls.back().done(translated("أين أقرب صيدلية؟"));
    settle();
    PageTest::shoot(&page, 900, QStringLiteral("translate"));

    // The languages' own names, Korean, Chinese and Japanese among them, in the picker's list: a font
    // for each script is there, so none is drawn as empty boxes.
    for (const auto system :
         {QFontDatabase::Korean, QFontDatabase::SimplifiedChinese, QFontDatabase::Japanese}) {
        EXPECT_FALSE(QFontDatabase::families(system).isEmpty())
            << QFontDatabase::writingSystemName(system).toStdString();
    }
    QComboBox* picker = page.toPicker();
    for (const char* code : {"ko", "zh-CN", "ja"}) {
        EXPECT_GE(picker->findData(QString::fromLatin1(code)), 0) << code;
    }
    picker->setMaxVisibleItems(picker->count());
    picker->showPopup();
    settle();
    QWidget* list = picker->view()->window();
    PageTest::keep(list->grab().toImage(), QStringLiteral("translate-languages"));
    picker->hidePopup();
}

} // namespace
