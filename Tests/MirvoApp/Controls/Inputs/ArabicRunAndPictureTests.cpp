#include "InputsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/MonthPicker.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/TimeInput.h"
#include "Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace InputsTest;

// The interface language is fixed for a process, so the whole suite runs again in a child process
// with the Arabic interface.
MIRVO_ARABIC_RUN({}, 120'000)

TEST(ArabicRun, TheFixedTextsAreArabic) {
    if (!arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    DateInput input(QStringLiteral("Date"), day(2026, 3, 15), calendar(), Qt::blue);
    EXPECT_EQ(child<QLabel>(&input, QStringLiteral("dateLabel"))->text(), QStringLiteral("التاريخ"));
    EXPECT_EQ(child<QAbstractButton>(&input, QStringLiteral("todayButton"))->text(), QStringLiteral("اليوم"));
    TimeInput time(QStringLiteral("Start"), TimeOfDay(13, 5, 9), false, Qt::blue);
    EXPECT_EQ(child<QAbstractButton>(&time, QStringLiteral("nowButton"))->text(), QStringLiteral("الآن"));
    // The caption keeps the Latin clock.
    EXPECT_EQ(child<QLabel>(&time, QStringLiteral("timeCaption"))->text(), QStringLiteral("13:05:09"));
}

/// With MIRVO_SHOTS set to a folder, a date input with its month grid open is written there as
/// date-input-<language>.png for a person to look at.
TEST(Pictures, DateInputWithItsOpenMonthGrid) {
    const QString folder = qEnvironmentVariable("MIRVO_SHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MIRVO_SHOTS is not set";
    }
    // The first picture test to run makes the folder.
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto scheduler = std::make_shared<ManualScheduler>(day(2026, 9, 8) + 3600);
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Theme::cardFill(false));
    page.setPalette(palette);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(20, 20, 20, 20);
    const QColor tint(0x2f, 0x7d, 0xd1);
    auto* input = new DateInput(QStringLiteral("Date"), day(2026, 9, 15), calendar(), tint, &page, scheduler);
    column->addWidget(input);
    column->addWidget(new TimeInput(QStringLiteral("Start"), TimeOfDay(13, 5, 9), false, tint, &page));
    column->addSpacing(430);
    page.resize(560, 640);
    page.show();
    input->setPickerShown(true);
    ASSERT_TRUE(input->pickerShown());
    QCoreApplication::processEvents();

    QImage shot(page.size(), QImage::Format_ARGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, page.grab());
    QWidget* popover = input->popover();
    painter.drawPixmap(page.mapFromGlobal(popover->pos()), popover->grab());
    painter.end();
    const QString name = QStringLiteral("date-input-%1.png").arg(arabicRun() ? "ar" : "en");
    ASSERT_TRUE(shot.save(QDir(folder).filePath(name)));
}

} // namespace
