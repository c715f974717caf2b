/*
 * Builds one loan page out of the shared controls, renders it to an image at a chosen width and
 * checks the layout direction, the background colour and the zoom. Each test calls build(), then
 * shoot(), then save(); build() sets the `results` pointer that shoot() uses, so shoot() cannot
 * come first. The dark test switches the appearance before build(), so the tint and the controls
 * are made under it. The values on the page are fixed texts, with no loan calculation behind them.
 */
#include "ControlsTestSupport.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Columns.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Weight = ResultRow::Weight;
using Tone = ResultRow::Tone;

/// Every shared control on one page, as a loan page would use them. With MIRVO_SHOTS set to a folder,
/// the page is written there as gallery-<language>-<appearance>[-zoomed].png for a person to look at.
class Gallery : public testing::Test {
protected:
    // Declared before the store, whose database file lies in it: members are destroyed in reverse
    // order, so the store goes before its folder is removed.
    QTemporaryDir folder;
    // One scheduler serves the model, the copy chips and both result lists.
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::shared_ptr<Store> store = std::make_shared<Store>(std::filesystem::path(
        QFile::encodeName(folder.filePath(QStringLiteral("mirvo.sqlite"))).toStdString()));
    AppModel model{store, scheduler};
    std::unique_ptr<PageChrome> chrome;
    // Not owned here: the list belongs to the page under `chrome`, so the pointer dangles once
    // `chrome` is reset.
    ResultList* results = nullptr;

    // Fills the page from top to bottom. The controls are made without a parent; adding them to
    // the page's layout gives them one, so they are deleted with `chrome`.
    void build() {
        const QColor tint = Module(Module::loan).tint().color();
        chrome = std::make_unique<PageChrome>(Module::loan);
        QVBoxLayout* page = chrome->contentLayout();

        auto* tabs = new PillTabs(
            {{QStringLiteral("reducing"), QStringLiteral("Reducing balance"),
              QStringLiteral("chart.line.uptrend.xyaxis")},
             {QStringLiteral("flat"), QStringLiteral("Flat rate"), QStringLiteral("equal.circle.fill")}},
            tint);
        tabs->setSelection(QStringLiteral("reducing"));
        page->addWidget(tabs);

        auto* inputs = new Card(QStringLiteral("Loans"), QStringLiteral("banknote.fill"), tint);
        QVBoxLayout* body = inputs->contentLayout();
        auto* row = new WrappingRow(12);
        auto* amount = new NumberField(QStringLiteral("Monthly payment"), QStringLiteral("0"), std::nullopt,
                                       std::nullopt, 170);
        amount->setText(QStringLiteral("60,000"));
        auto* rate = new NumberField(QStringLiteral("Total interest"), QStringLiteral("0"),
                                     QStringLiteral("%"), QStringLiteral("Reducing balance"), 110);
        // Text that is no number, so the picture also holds a field with unusable input.
        rate->setText(QStringLiteral("abc"));
        auto* years = new IntField(5, IntField::Range{0, 50}, QStringLiteral("0"), 64);
        row->addWidget(amount);
        row->addWidget(rate);
        row->addWidget(new SwapButton({}, QStringLiteral("Swap"), QStringLiteral("Swap"), true));
        row->addWidget(years);
        body->addWidget(row);
        body->addWidget(
            new InfoNote(QStringLiteral("Compare like with like: weight with weight, volume with volume, "
                                        "pieces with pieces, sheets with sheets")));
        page->addWidget(inputs);

        auto* chips = new Card(QStringLiteral("Total paid"), std::nullopt, tint);
        auto* chipRow = new WrappingRow(8);
        // The third text is 1250 in Arabic-Indic digits, so such digits are drawn in the English
        // run too.
        for (const char* text : {"1,250.50", "75,030.00", "\u0661\u0662\u0665\u0660", "60 payments"}) {
            chipRow->addWidget(new CopyChip(Loc::t(text), tint, nullptr, scheduler));
        }
        chips->setContent(chipRow);
        auto* glyphs = new Card(QStringLiteral("Money"));
        auto* glyphRow = new WrappingRow(10);
        // Walks the whole list of modules, so a new one appears here without a change to this
        // test.
        for (Module module : Module::allCases()) {
            glyphRow->addWidget(new ModuleGlyph(module, 30));
        }
        glyphs->setContent(glyphRow);
        page->addWidget(new Columns(300, chips, glyphs));

        results = new ResultList(model, tint, QStringLiteral("Enter values above to see results."),
                                 Module::loan, QStringLiteral("Loan"), nullptr, scheduler);
        // The rows cover three weights, both tones and a row with a note. The amounts match the
        // fields: 60 payments of 1,250.50 make 75,030.00, which is 15,030.00 more than 60,000.
        results->setRows({ResultRow("Monthly payment", "1,250.50", std::nullopt, Weight::headline),
                          ResultRow("Total interest", "15,030.00", std::string("12% of what you pay"),
                                    Weight::primary, Tone::down),
                          ResultRow("Real yearly rate", "11.2%", std::nullopt, Weight::primary, Tone::up),
                          ResultRow("Total paid", "75,030.00", std::nullopt, Weight::detail)});
        page->addWidget(results);
        // This list gets no rows, so the picture shows the empty state beside the filled one.
        page->addWidget(new ResultList(model, tint, QStringLiteral("Enter values above to see results."),
                                       Module::loan, QStringLiteral("Loan"), nullptr, scheduler));
    }

    /// Shows the page whole (no scrolling) at `width` and returns its picture.
    QImage shoot(int width) {
        // The height of 800 is provisional: the page must first be laid out at its real width
        // before its height can be asked for.
        chrome->resize(width, 800);
        chrome->show();
        ControlsTest::settle();
        const int height = chrome->page()->heightForWidth(chrome->page()->width());
        // heightForWidth() gives -1 when a layout's height does not depend on its width; the size
        // hint then wins.
        chrome->resize(width, std::max(height, chrome->page()->sizeHint().height()) + 24);
        ControlsTest::settle();
        results->copyRow(0); // a row with its check mark
        model.record(Module::loan, QStringLiteral("Loan"), results->rows());
        // Lets the changes from the copy and the record reach the widgets before the picture is
        // taken.
        ControlsTest::settle();
        return chrome->grab().toImage();
    }

    void save(const QImage& image, const QString& name) {
        const QString shots = qEnvironmentVariable("MIRVO_SHOTS");
        if (shots.isEmpty()) {
            return;
        }
        // QImage::save() makes no folders. A failure here surfaces in the expectation below.
        QDir().mkpath(shots);
        const QString language = Loc::arabic() ? QStringLiteral("ar") : QStringLiteral("en");
        EXPECT_TRUE(
            image.save(QDir(shots).filePath(QStringLiteral("gallery-%1-%2.png").arg(language, name))));
    }

    void TearDown() override {
        // The page goes while the model it refers to still exists, and before the appearance
        // returns to light for the next test.
        chrome.reset();
        ControlsTest::useAppearance(false);
    }
};

TEST_F(Gallery, LightPage) {
    build();
    const QImage image = shoot(1000);
    ASSERT_FALSE(image.isNull());
    // The header glyph stands at the leading edge: the right in Arabic.
    const QPoint glyph = chrome->glyph()->mapTo(chrome.get(), chrome->glyph()->rect().center());
    // 500 is half the width passed to shoot(). Comparing two booleans checks both directions: in
    // English the glyph must not lie in the right half.
    EXPECT_EQ(glyph.x() > 500, Loc::arabic());
    EXPECT_DOUBLE_EQ(chrome->zoom(), 1.0);
    save(image, QStringLiteral("light"));
}

TEST_F(Gallery, DarkPage) {
    ControlsTest::useAppearance(true);
    build();
    const QImage image = shoot(1000);
    ASSERT_FALSE(image.isNull());
    // A point near the top right corner, on the page's background: 0.09 of 255 is about 23, with a
    // tolerance of 1.
    EXPECT_TRUE(
        ControlsTest::near(image.pixelColor(image.width() - 2, 2), QColor::fromRgbF(0.09f, 0.09f, 0.09f), 1));
    save(image, QStringLiteral("dark"));
}

TEST_F(Gallery, ZoomedPage) {
    build();
    const QImage image = shoot(1600);
    EXPECT_DOUBLE_EQ(chrome->zoom(), 1.28);
    // pixelSize() is a whole number, and -1 for a font sized in points, so the title must be sized
    // in pixels.
    EXPECT_EQ(chrome->titleLabel()->font().pixelSize(), 26);
    save(image, QStringLiteral("light-zoomed"));
}

} // namespace
