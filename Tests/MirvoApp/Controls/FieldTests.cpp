#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/ChoiceBox.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/MeasuredBox.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Exchange/Translate.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

TEST(ChoiceBox, MeasuresAndOpensItsListAsAPlainBoxDoesThoughItMakesTheListOnlyWhenOpened) {
    // A box in a font of its own, shown, then in a larger font (a page's zoom): at every step its
    // sizes are a plain box's, and its list opens in the box's font as the plain box's does.
    const QStringList names = {QStringLiteral("1st"), QStringLiteral("Wednesday"), QStringLiteral("Last")};
    for (const auto policy :
         {QComboBox::AdjustToContentsOnFirstShow, QComboBox::AdjustToMinimumContentsLengthWithIcon}) {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* lazy = new ChoiceBox(&page);
        auto* plain = new QComboBox(&page);
        QFont font = page.font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        for (QComboBox* box : {static_cast<QComboBox*>(lazy), plain}) {
            box->setSizeAdjustPolicy(policy);
            box->addItems(names);
            box->setFont(font);
            column->addWidget(box);
        }
        // A policy that fits the box to its names has QComboBox make the list to measure them.
        if (policy == QComboBox::AdjustToContentsOnFirstShow) {
            EXPECT_FALSE(lazy->listMade());
        }
        const auto expectSame = [&](const char* step) {
            EXPECT_EQ(lazy->sizeHint(), plain->sizeHint()) << step << ", " << policy;
            EXPECT_EQ(lazy->minimumSizeHint(), plain->minimumSizeHint()) << step << ", " << policy;
        };
        expectSame("made");
        page.show();
        expectSame("shown");
        font.setPointSizeF(font.pointSizeF() * 1.5);
        lazy->setFont(font);
        plain->setFont(font);
        expectSame("zoomed");
        for (QComboBox* box : {static_cast<QComboBox*>(lazy), plain}) {
            box->showPopup();
            EXPECT_EQ(box->view()->window()->font(), font) << policy;
            EXPECT_EQ(box->view()->font(), font) << policy;
            box->hidePopup();
        }
        EXPECT_EQ(lazy->view()->window()->size(), plain->view()->window()->size()) << policy;
    }
}

TEST(NumberFieldRule, WarnsOnlyForTextThatIsNotANumber) {
    struct Case {
        const char* text;
        bool warns;
    };
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"\t \t", false},
        {"\u00A0", false}, // blanks only
        // Num::parse drops letters, so "12a" reads as 12 and shows no warning.
        {"12a", false},
        {"abc", true},
        {"-", true},
        {"%", true},
        {"1,250.50", false},
        {"  42  ", false},
        {"-3.5", false},
        {"12%", false},
        {"\n", true},
        {"\n12\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberField::showsError(QString::fromUtf8(c.text)), c.warns) << c.text;
    }
}

TEST(NumberFieldWidget, TheWarningTakesTheHelpLinesPlace) {
    NumberField field(QStringLiteral("Yearly rate"), QStringLiteral("0"), QStringLiteral("%"),
                      QStringLiteral("Interest per year"), 110);
    field.show();
    ControlsTest::settle();
    EXPECT_EQ(field.caption()->text(), Loc::t("Yearly rate").toUpper());
    EXPECT_EQ(field.box()->placeholderText(), QStringLiteral("0"));
    EXPECT_EQ(field.box()->font().pixelSize(), 18);
    EXPECT_TRUE(field.helpLine()->isVisible());
    EXPECT_FALSE(field.errorLine()->isVisible());
    field.setText(QStringLiteral("abc"));
    EXPECT_TRUE(field.errorLine()->isVisible());
    EXPECT_FALSE(field.helpLine()->isVisible());
    EXPECT_EQ(field.errorLine()->findChild<QLabel*>()->text(), Loc::t("Not a number"));
    EXPECT_EQ(field.text(), QStringLiteral("abc")); // never changed by the field
    field.setText(QStringLiteral("  "));
    EXPECT_FALSE(field.errorLine()->isVisible());
    EXPECT_TRUE(field.helpLine()->isVisible());

    NumberField bare(QStringLiteral("Amount"), QStringLiteral("0"));
    bare.show();
    ControlsTest::settle();
    const int before = bare.height();
    bare.setText(QStringLiteral("x"));
    ControlsTest::settle();
    EXPECT_GT(bare.height(), before); // the line takes room only when it shows something
}

TEST(NumberFieldWidget, WidthGivesTheBoxsLeastIdealAndLargestWidth) {
    struct Case {
        double width;
        int minimum;
        int maximum;
    };
    for (const Case& c : {Case{60, 60, 60}, Case{170, 84, 170}, Case{110, 84, 110}}) {
        NumberField field(QStringLiteral("Loan amount"), QStringLiteral("0"), std::nullopt, std::nullopt,
                          c.width);
        EXPECT_EQ(field.box()->minimumWidth(), c.minimum) << c.width;
        EXPECT_EQ(field.box()->maximumWidth(), c.maximum) << c.width;
        EXPECT_EQ(field.box()->sizeHint().width(), int(c.width)) << c.width;
        field.resize(600, 100);
        field.show();
        ControlsTest::settle();
        EXPECT_EQ(field.box()->width(), int(c.width)) << c.width; // never grows beyond it
    }
}

TEST(IntFieldRule, FilterAndParse) {
    EXPECT_EQ(IntField::filtered(QStringLiteral("12a3")), QStringLiteral("123"));
    EXPECT_EQ(IntField::filtered(QStringLiteral("+5")), QStringLiteral("5"));
    EXPECT_EQ(IntField::filtered(QStringLiteral("\u0661\u0662x")), QStringLiteral("\u0661\u0662"));
    EXPECT_EQ(IntField::filtered(QStringLiteral("-4 h")), QStringLiteral("-4"));
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"-", std::nullopt},
        {"5-", std::nullopt},
        {"\u0661\u0662", std::nullopt},
        {"007", 7},
        {"-12", -12},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntField::parse(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

class IntFieldTest : public testing::Test {
protected:
    IntField field{5, IntField::Range{0, 23}, QStringLiteral("0"), 56};
    std::vector<long long> written;

    void SetUp() override {
        QObject::connect(&field, &IntField::valueChanged, [this](long long v) { written.push_back(v); });
        field.show();
        ControlsTest::settle();
    }
    void type(const char* text) { field.setText(QString::fromUtf8(text)); }
};

TEST_F(IntFieldTest, TypingKeepsTextAndNumberInStep) {
    struct Step {
        const char* typed;
        const char* shown;
        long long value;
    };
    const Step steps[] = {
        {"12a3", "23", 23},                  // 123 clamped into 0...23
        {"+5", "5", 5},                      // the plus sign is dropped
        {"30", "23", 23},                    // clamped to the upper bound
        {"-4", "0", 0},                      // and to the lower
        {"007", "007", 7},                   // the value 7, the text as typed
        {"", "", 7},                         // an empty box leaves the value
        {"-", "-", 7},                       // so does a lone minus
        {"\u0661\u0662", "\u0661\u0662", 7}, // and Eastern Arabic digits
        {"12", "12", 12},
    };
    for (const Step& s : steps) {
        type(s.typed);
        EXPECT_EQ(field.text(), QString::fromUtf8(s.shown)) << s.typed;
        EXPECT_EQ(field.value(), s.value) << s.typed;
    }
    EXPECT_EQ(written, (std::vector<long long>{23, 5, 23, 0, 7, 12}));
}

TEST_F(IntFieldTest, APageValueOutsideTheRangeIsClampedLikeTypedText) {
    field.setValue(42);
    EXPECT_EQ(field.text(), QStringLiteral("23"));
    EXPECT_EQ(field.value(), 23);
    EXPECT_EQ(written, std::vector<long long>{23});
}

TEST(IntFieldWidget, APageValueRewritesTheBox) {
    IntField field(5, std::nullopt, QStringLiteral("0"), 56);
    std::vector<long long> written;
    QObject::connect(&field, &IntField::valueChanged, [&](long long v) { written.push_back(v); });
    field.show();
    EXPECT_EQ(field.text(), QStringLiteral("5"));
    field.setText(QStringLiteral("007"));
    EXPECT_EQ(field.value(), 7);
    field.setValue(42);
    EXPECT_EQ(field.text(), QStringLiteral("42"));
    EXPECT_EQ(field.value(), 42);
    EXPECT_EQ(written, std::vector<long long>{7}); // the page's own write is not echoed
    EXPECT_EQ(field.width(), 56);
    EXPECT_EQ(field.alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // coming on screen again fills the box from the value
    field.setText(QString());
    EXPECT_EQ(field.value(), 42);
    field.hide();
    field.show();
    EXPECT_EQ(field.text(), QStringLiteral("42"));
}

// A box, measured in the window or away from it, has the sizes QComboBox gives the same names in the
// same font: Latin names, names in many scripts (a language's own name beside it), a long name, one
// name; in the body and the title fonts.
TEST(MeasuredBox, MeasuresItsNamesAsQComboBoxDoes) {
    std::vector<QStringList> cases = {
        {QStringLiteral("Dirham"), QStringLiteral("US Dollar"), QStringLiteral("Euro")},
        {QStringLiteral("Detect language"),
         QStringLiteral("Arabic \u2014 \u0627\u0644\u0639\u0631\u0628\u064a\u0629"),
         QStringLiteral("Chinese \u2014 \u4e2d\u6587"),
         QStringLiteral("Hindi \u2014 \u0939\u093f\u0928\u094d\u0926\u0940"),
         QStringLiteral("Japanese \u2014 \u65e5\u672c\u8a9e"),
         QStringLiteral("Greek \u2014 \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac")},
        {QStringLiteral("America/Argentina/ComodRivadavia (UTC\u221203:00)"), QStringLiteral("UTC")},
        {QStringLiteral("x")},
        {}, // the translate page's languages, each beside its own name
    };
    for (const TranslationLanguage& language : Translate::languages()) {
        cases.back().append(QString::fromStdString(language.label()));
    }
    for (const Theme::Font font : {Theme::Font::body, Theme::Font::title}) {
        for (const QStringList& names : cases) {
            SCOPED_TRACE(names.join(u',').toStdString());
            QComboBox plain;
            MeasuredBox inWindow;
            MeasuredBox apart;
            apart.setMeasuredApart(true);
            for (QComboBox* box :
                 {&plain, static_cast<QComboBox*>(&inWindow), static_cast<QComboBox*>(&apart)}) {
                box->addItems(names);
                Zoom::setFont(box, font);
            }
            for (const MeasuredBox* measured : {&inWindow, &apart}) {
                EXPECT_EQ(measured->sizeHint(), plain.sizeHint()) << measured->measuredApart();
                EXPECT_EQ(measured->minimumSizeHint(), plain.minimumSizeHint()) << measured->measuredApart();
            }
        }
    }
}

// Names measured ahead on another thread, before their boxes are made, give each box the sizes QComboBox
// gives the same names; every list expected is taken by its box, and a box whose font differs from the
// one measured ahead measures its names itself.
TEST(MeasuredBox, TakesItsNamesMeasuredAheadOnAnotherThread) {
    const std::vector<QStringList> lists = {
        {QStringLiteral("Ahead"), QStringLiteral("Measured on a thread")},
        {QStringLiteral("Korean \u2014 \ud55c\uad6d\uc5b4"), QStringLiteral("Thai \u2014 \u0e44\u0e17\u0e22"),
         QStringLiteral("Amharic \u2014 \u12a0\u121b\u122d\u129b")},
    };
    MeasuredBox probe;
    Zoom::setFont(&probe, Theme::Font::body);
    const QFont font = probe.font();
    for (const QStringList& names : lists) {
        ASSERT_FALSE(MeasuredBox::known(font, names));
    }
    const int left = MeasuredBox::expectedLeft();
    std::promise<std::vector<int>> widths;
    MeasuredBox::expect(font, lists, widths.get_future().share());
    EXPECT_EQ(MeasuredBox::expectedLeft(), left + 2);
    std::thread ahead([carried = MeasuredBox::fontForThread(font), &lists, &widths] {
        widths.set_value(MeasuredBox::widestNames(carried, lists));
    });
    for (const QStringList& names : lists) {
        SCOPED_TRACE(names.join(u',').toStdString());
        EXPECT_TRUE(MeasuredBox::known(font, names));
        QComboBox plain;
        MeasuredBox measured;
        MeasuredBox larger; // the title font: measured here, not taken from the list measured ahead
        for (QComboBox* box :
             {&plain, static_cast<QComboBox*>(&measured), static_cast<QComboBox*>(&larger)}) {
            box->addItems(names);
            Zoom::setFont(box, Theme::Font::body);
        }
        measured.setMeasuredApart(true);
        larger.setMeasuredApart(true);
        Zoom::setFont(&larger, Theme::Font::title);
        EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
        EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
        plain.setFont(larger.font());
        EXPECT_EQ(larger.sizeHint(), plain.sizeHint());
        EXPECT_GT(larger.sizeHint().width(), measured.sizeHint().width());
    }
    ahead.join();
    EXPECT_EQ(MeasuredBox::expectedLeft(), left);
}

} // namespace
