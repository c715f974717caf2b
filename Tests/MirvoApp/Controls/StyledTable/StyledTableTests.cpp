/*
 * Checks a drawn table through the rectangles and colours it reports, and the image export by
 * decoding what it renders or puts on the clipboard. Each test calls app() before it makes a
 * widget or touches the clipboard, and they all share that one application. Positions are in
 * points and pictures are exported at a scale of 2, so a point is doubled before a pixel is read.
 * The last test writes pictures to a folder and is skipped unless an environment variable names
 * one.
 */
#include "MirvoApp/Controls/StyledTable.h"

#include "MirvoCore/Dates/CalendarGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

using Style = TableCell::Style;

// Created at the first call and kept until the program ends, since Qt allows one application
// object at a time and widgets need it to exist.
QApplication& app() {
    // Static like the application: QApplication holds on to argc by reference and to argv, so both
    // have to live as long as it does.
    static int argc = 1;
    static char name[] = "styled-table-tests";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// A widget of exactly the given size in points, to check the picture sizes.
class Fixed : public QWidget {
public:
    explicit Fixed(QSize size) {
        setFixedSize(size);
        setAutoFillBackground(true);
    }
    // A plain widget without a layout has no valid size hint, so the fixed size is given here for
    // code that asks for the hint.
    QSize sizeHint() const override { return size(); }
};

} // namespace

TEST(StyledTableView, ColoursAndWeightsByStyle) {
    app();
    EXPECT_EQ(StyledTableView::fill(Style::today), QColor::fromRgbF(0.851, 0.251, 0.333));
    EXPECT_EQ(StyledTableView::textColor(Style::today), QColor(Qt::white));
    EXPECT_TRUE(StyledTableView::isBold(Style::today));
    EXPECT_FALSE(StyledTableView::isBold(Style::marked));
    EXPECT_EQ(StyledTableView::textColor(Style::muted), QColor::fromRgbF(0.69, 0.69, 0.69));
    EXPECT_EQ(StyledTableView::border(), QColor::fromRgbF(0.6, 0.6, 0.6));
    EXPECT_EQ(StyledTableView::fill(Style::normal), QColor(Qt::white));
}

TEST(StyledTableView, LayoutOfTitleHeaderAndSpans) {
    app();
    DataTable untitled{"", {}, {{TableCell("a"), TableCell("b")}}};
    StyledTableView plain(untitled);
    // An empty title takes no room, and with no header either, the two body cells are all there
    // is.
    EXPECT_TRUE(plain.titleRect().isEmpty());
    ASSERT_EQ(plain.cells().size(), 2u);
    EXPECT_EQ(plain.cells()[0].rect.top(), 0); // the first body row starts the picture
    // One letter needs far less than 34 by 24, so these are the smallest sizes a cell is given.
    EXPECT_GE(plain.cells()[0].rect.width(), 34);
    EXPECT_GE(plain.cells()[0].rect.height(), 24);

    DataTable spanned{
        "Title",
        {TableCell("h1", std::nullopt, Style::header), TableCell("h2"), TableCell("h3"), TableCell("h4")},
        {{TableCell("wide", std::nullopt, Style::normal, 3), TableCell("x")}}};
    StyledTableView view(spanned);
    EXPECT_FALSE(view.titleRect().isEmpty());
    const auto& cells = view.cells();
    // Four header cells and then two body cells: a spanning cell is placed once, not once for each
    // column. Index 4 is therefore "wide" and index 5 is "x".
    ASSERT_EQ(cells.size(), 6u);
    // The spanning cell covers the first three header columns; the next cell sits under the fourth.
    EXPECT_DOUBLE_EQ(cells[4].rect.left(), cells[0].rect.left());
    EXPECT_DOUBLE_EQ(cells[4].rect.right(), cells[2].rect.right());
    EXPECT_DOUBLE_EQ(cells[5].rect.left(), cells[3].rect.left());
    EXPECT_GE(cells[0].rect.top(), view.titleRect().bottom());
}

TEST(StyledTableView, ATitleWiderThanTheGridWidensItsColumnsToTheTitlesWidth) {
    app();
    DataTable narrow{
        "March 2027 \u00B7 three marked days, and a title longer than the grid",
        {TableCell("Mon", std::nullopt, Style::header), TableCell("Tue", std::nullopt, Style::header)},
        {{TableCell("1"), TableCell("2")}}};
    StyledTableView view(narrow);
    const auto& cells = view.cells();
    // Two header cells followed by two body cells, so indices 1 and 3 are the last cells of their
    // rows and both must end where the title does.
    ASSERT_EQ(cells.size(), 4u);
    // The title box and the table under it are one width, the picture's.
    EXPECT_DOUBLE_EQ(cells[0].rect.left(), view.titleRect().left());
    EXPECT_DOUBLE_EQ(cells[1].rect.right(), view.titleRect().right());
    EXPECT_DOUBLE_EQ(cells[3].rect.right(), view.titleRect().right());
    // The title's width can be a fraction of a point; the hint rounds it up so that the last
    // column is not cut off.
    EXPECT_EQ(view.sizeHint().width(), int(std::ceil(view.titleRect().width())));
}

TEST(ImageExport, PdfPngAndTiffTogether) {
    app();
    Fixed view(QSize(300, 200));
    auto* before = new QMimeData;
    before->setText("what the user had");
    // The clipboard takes ownership of the data, so the test does not delete it.
    QApplication::clipboard()->setMimeData(before);

    EXPECT_TRUE(ImageExport::copy(view, 2));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->hasText()); // replaced, not added to
    const QImage png = QImage::fromData(data->data("image/png"), "PNG");
    const QImage tiff = QImage::fromData(data->data("image/tiff"), "TIFF");
    // 300 by 200 points at scale 2. Both bitmap formats have the same pixel size, while the PDF
    // page below stays in points.
    EXPECT_EQ(png.size(), QSize(600, 400));
    EXPECT_EQ(tiff.size(), QSize(600, 400));
    const QByteArray pdf = data->data("application/pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The character after the word keeps "/Type /Pages", the page tree, out of the count; what
    // remains must be exactly one page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    const QRegularExpression box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
    // search.
    const auto match = box.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_NEAR(match.captured(1).toDouble(), 300, 0.5);
    EXPECT_NEAR(match.captured(2).toDouble(), 200, 0.5);
}

TEST(ImageExport, NothingRenderedLeavesTheClipboardAlone) {
    app();
    auto* before = new QMimeData;
    before->setText("keep me");
    QApplication::clipboard()->setMimeData(before);
    // A view without an area gives no picture. The copy has to find that out before it replaces
    // the clipboard, and report it by returning false.
    Fixed empty(QSize(0, 0));
    EXPECT_FALSE(ImageExport::copy(empty, 2));
    EXPECT_EQ(QApplication::clipboard()->text(), "keep me");
}

TEST(ImageExport, CalendarTableTodayCellIsWhiteOnRed) {
    app();
    DateOptions options;
    options.timeZoneIdentifier = "UTC";
    options.weekendRule = WeekendRule::satSun();
    const Calendar calendar = options.calendar();
    // The arguments are day, month, year: 10 February 2021. The result is optional and is read
    // without a check because this date exists.
    const Instant today = *CalendarKit::makeDate(10, 2, 2021, 0, 0, 0, calendar);
    StyledTableView view(CalendarGrid::table(CalendarScope::month, today, options, today));
    const auto pictures = ImageExport::render(view, 2);
    const QImage image = QImage::fromData(pictures.png, "PNG");
    ASSERT_FALSE(image.isNull());
    // Points into the view's own list of cells, so it is good only while the view lives.
    const StyledTableView::Placed* todayCell = nullptr;
    for (const auto& p : view.cells()) {
        if (p.cell->style == Style::today) {
            todayCell = &p;
        }
    }
    ASSERT_TRUE(todayCell);
    // Three points in from the corner, past the border and away from the centred number, so the
    // pixel shows the plain fill. A corner at (100, 50) is read at pixel (206, 106).
    const QPointF corner = todayCell->rect.topLeft() + QPointF(3, 3);
    EXPECT_EQ(image.pixelColor((corner * 2).toPoint()).rgb(), StyledTableView::fill(Style::today).rgb());
    const QPointF centre = todayCell->rect.center();
    bool whiteText = false; // some pixel of the centre row is the white of the day number
    // Half-point steps at scale 2 visit 17 neighbouring pixels, four points to either side of the
    // centre.
    for (int dx = -8; dx <= 8; ++dx) {
        // The red fill has a lightness of about 140, halfway between its strongest and weakest
        // channel, so only the number's white passes 200.
        whiteText |= image.pixelColor(((centre + QPointF(dx / 2.0, 0)) * 2).toPoint()).lightness() > 200;
    }
    EXPECT_TRUE(whiteText);
}

// Pictures to look at: MIRVO_SHOTS=/tmp/shots runs this and writes a month table in both languages.
TEST(Pictures, MonthTableForReview) {
    const char* dir = std::getenv("MIRVO_SHOTS");
    if (!dir) {
        GTEST_SKIP() << "set MIRVO_SHOTS to write the pictures";
    }
    app();
    DateOptions options;
    options.timeZoneIdentifier = "UTC";
    options.weekendRule = WeekendRule::friSat();
    options.holidays = {{"2026-12-02", "National Day"}, {"2026-12-03", "National Day"}};
    const Calendar calendar = options.calendar();
    const Instant today = *CalendarKit::makeDate(16, 12, 2026, 0, 0, 0, calendar);
    for (bool arabic : {false, true}) {
        // A setting shared by the whole program, so it is set before the table is built and put
        // back after the loop; otherwise later tests would get Arabic names.
        CalendarKit::arabicNames = arabic;
        StyledTableView view(CalendarGrid::table(CalendarScope::month, today, options, today,
                                                 {"2026-12-24", "2026-12-25"}, "Trip to Muscat"));
        view.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        const auto pictures = ImageExport::render(view, 2);
        // QImage::save does not create folders, so the named folder has to exist already.
        QImage::fromData(pictures.png, "PNG")
            .save(QString(dir) + (arabic ? "/table-ar.png" : "/table-en.png"));
        // A week: its title is wider than its seven columns, which widen to it.
        StyledTableView week(CalendarGrid::table(CalendarScope::week, today, options, today));
        week.setLayoutDirection(view.layoutDirection());
        EXPECT_EQ(week.cells().back().rect.right(), week.titleRect().right());
        QImage::fromData(ImageExport::render(week, 2).png, "PNG")
            .save(QString(dir) + (arabic ? "/table-week-ar.png" : "/table-week-en.png"));
    }
    CalendarKit::arabicNames = false;
}
