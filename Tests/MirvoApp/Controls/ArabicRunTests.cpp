#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "Support/AppEnvironment.h"
#include "Support/DrawnText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The interface language is fixed for a process, so the whole suite runs a second time in a child
// process of this executable with the Arabic interface; the tests that only mean something in Arabic
// skip themselves in the English run.
MIRVO_ARABIC_RUN({}, 120'000)

TEST(ArabicRun, TheArabicRunIsArabicAndRightToLeft) {
    if (!ControlsTest::arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    EXPECT_TRUE(Loc::arabic());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Loc::t("Result"), QStringLiteral("النتيجة"));
}

// The Arabic run's check of what is drawn: it sees text a widget paints itself as well as a label's,
// and lets through only the Latin that stays Latin in the Arabic window.
class PaintedText final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Weekend 12 km"));
    }
};

TEST(DrawnText, TextPaintedByAWidgetOrALabelIsSeenWhereItIsDrawn) {
    QWidget box;
    auto* painted = new PaintedText;
    auto* label = new QLabel(QStringLiteral("المجموع Total"));
    auto* column = new QVBoxLayout(&box);
    column->addWidget(painted);
    column->addWidget(label);
    box.resize(300, 120);
    box.show();
    AppTest::settle();
    EXPECT_EQ(AppTest::drawnTexts(painted).join(QString()), QStringLiteral("Weekend 12 km"));
    EXPECT_TRUE(AppTest::drawnTexts(label).join(QString()).contains(QStringLiteral("Total")));
    // Only the widget's own drawing, without its children's.
    EXPECT_EQ(AppTest::drawnTexts(&box), QStringList());
}

TEST(DrawnText, OnlyCodesUnitsNamesAndTheUsersOwnWordsStayLatin) {
    const struct {
        const char* text;
        const char* unexpected; // the words reported, joined by spaces
    } cases[] = {
        {"النتيجة", ""},
        {"١٢ km و 3 kg", ""},             // unit symbols
        {"USD ← EUR · CSV · PNG", ""},    // codes and abbreviations in capitals
        {"Asia/Riyadh", ""},              // a zone's identifier
        {"Mirvo Oskel · Ctrl+Alt+T", ""}, // names and keys
        {"«A → B»", ""},                  // single letters stand for numbers
        {"open.er-api.com", ""},          // a server's name
        {"الفرنسية — Français", ""},      // a language's own name
        {"Total: 12", "Total"},
        {"مجموع Weekend days", "Weekend days"},
        {"Groceries", "Groceries"},
        {"Grocer…", "Grocer"},
        {"Version development build", "Version development build"},
    };
    for (const auto& each : cases) {
        QStringList words;
        for (const QString& found : AppTest::unexpectedLatin({QString::fromUtf8(each.text)})) {
            words.append(found.section(u' ', 0, 0));
        }
        EXPECT_EQ(words.join(u' '), QString::fromUtf8(each.unexpected)) << each.text;
    }
    // Text the test writes as the user's own stays as written for the rest of the test, also cut short
    // where a row elides it; a start that begins none of the user's words does not pass.
    AppTest::allowUserText({QStringLiteral("Groceries list")});
    EXPECT_EQ(AppTest::unexpectedLatin({QStringLiteral("Groceries"), QStringLiteral("Grocer…")}),
              QStringList());
    EXPECT_EQ(AppTest::unexpectedLatin({QStringLiteral("Gross…")}).size(), 1);
    // As is what the test types with keys where the focus is, and what a source of the user's texts holds.
    if (!AppTest::arabicRun()) {
        return; // the keys are watched in the Arabic run only
    }
    QLineEdit field;
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    AppTest::settle();
    const auto type = [](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    };
    for (const QChar letter : QStringLiteral("Musca")) {
        type(Qt::Key_A, letter);
    }
    type(Qt::Key_Backspace, QStringLiteral("\b"));
    type(Qt::Key_A, QStringLiteral("a"));
    type(Qt::Key_T, QStringLiteral("t"));
    ASSERT_EQ(field.text(), QStringLiteral("Muscat"));
    AppTest::allowUserTextFrom([] { return QStringList{QStringLiteral("Lentil soup")}; });
    EXPECT_EQ(AppTest::unexpectedLatin({QStringLiteral("Muscat · Lentil soup")}), QStringList());
    EXPECT_EQ(AppTest::unexpectedLatin({QStringLiteral("Musca")}).size(), 1);
}

} // namespace
