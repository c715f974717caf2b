/*
 * Measures a table, draws it as a grid and turns a widget into pictures for the clipboard. The
 * constructor lays the table out once: layOut() finds column widths and row heights, then stores a
 * rectangle and a cell pointer for each cell, and paintEvent() draws from those stored rectangles
 * without measuring again. Measuring and drawing share cellFont(), titleFont() and shown(), so the
 * text that was measured is the text that is drawn. ImageExport works on any QWidget: render()
 * paints it into a PDF and a raster image, and copy() hands the results to the clipboard.
 */
#include "MirvoApp/Controls/StyledTable.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Theme.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

using Style = TableCell::Style;

// Levels run from 0 (black) to 1 (white), as QColor::fromRgbF expects; rgb() below uses the same
// range.
QColor grey(double level) {
    return QColor::fromRgbF(level, level, level);
}
QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(r, g, b);
}

// The minimums already include the padding: ideal() in layOut() compares them with the text's size
// plus twice the padding.
constexpr double kCellMinWidth = 34, kCellMinHeight = 24, kCellPadX = 6, kCellPadY = 4;
constexpr double kTitlePadX = 8, kTitlePadY = 7;

QFont cellFont(Style style) {
    return Theme::systemFont(12, StyledTableView::isBold(style) ? QFont::Bold : QFont::Normal);
}
QFont titleFont() {
    return Theme::systemFont(15, QFont::Bold);
}

} // namespace

// The layout is computed here and not again, so the texts and their translation are measured as
// they stand at construction. The fixed size comes from layOut(), which therefore has to run
// first.
StyledTableView::StyledTableView(DataTable table, QWidget* parent, Texts texts, std::set<std::string> written)
    : QWidget(parent), table_(std::move(table)), texts_(texts), written_(std::move(written)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    layOut();
    setFixedSize(size_);
}

// A user text is returned before Loc::t is reached, so a word that happens to match a program text
// is not translated. The set is matched by the whole text, so every cell of the table with that
// same text is left as written.
QString StyledTableView::shown(const std::string& text) const {
    return texts_ == Texts::user || written_.count(text) ? toQString(text) : Loc::t(text);
}

QColor StyledTableView::border() {
    return grey(0.6);
}

// The styles that take black are listed instead of using a default label, so a compiler that
// checks enum switches can point out a newly added style.
QColor StyledTableView::textColor(Style style) {
    switch (style) {
    case Style::muted:
        return grey(0.69);
    case Style::weekend:
        return grey(0.42);
    // White text needs the strong red that fill() gives the same style; change the two together.
    case Style::today:
        return Qt::white;
    case Style::title:
        return rgb(0.66, 0.2, 0.27);
    case Style::marked:
        return rgb(0.549, 0.137, 0.212);
    case Style::holiday:
        return rgb(0.66, 0.39, 0);
    case Style::normal:
    case Style::header:
    case Style::total:
        break;
    }
    return Qt::black;
}

QColor StyledTableView::fill(Style style) {
    switch (style) {
    case Style::header:
    case Style::total:
        return grey(0.914);
    case Style::title:
        return rgb(0.957, 0.918, 0.925);
    case Style::weekend:
        return grey(0.945);
    case Style::today:
        return rgb(0.851, 0.251, 0.333);
    case Style::marked:
        return rgb(0.965, 0.847, 0.867);
    case Style::holiday:
        return rgb(0.992, 0.941, 0.863);
    case Style::normal:
    case Style::muted:
        break;
    }
    return Qt::white;
}

// The weight affects the measured width too, since cellFont() asks here both in layOut() and in
// paintEvent().
bool StyledTableView::isBold(Style style) {
    return style == Style::header || style == Style::title || style == Style::today ||
           style == Style::holiday || style == Style::total;
}

// Works in order: widths from single cells, widening for spanning cells, widening for the title,
// then placing. Each step relies on the widths the one before it left. Both the local row list and
// placed_ point into table_, so its rows must not be changed while those pointers are in use.
void StyledTableView::layOut() {
    std::vector<const std::vector<TableCell>*> rows;
    if (!table_.headerCells.empty()) {
        rows.push_back(&table_.headerCells);
    }
    for (const auto& row : table_.bodyRows) {
        rows.push_back(&row);
    }
    // At least one column, so the title's division by the number of widths never divides by zero,
    // even for a table without cells.
    const std::size_t columns = std::max<std::size_t>(table_.columnCount(), 1);
    std::vector<double> widths(columns, 0);
    std::vector<double> heights(rows.size(), kCellMinHeight);
    // A text 50.3 wide gives 51 + 2 * 6 = 63; a very short one gets the minimum of 34. Rounding up
    // keeps the text from being a fraction wider than its cell.
    auto ideal = [this](const TableCell& cell) {
        const QFontMetricsF metrics(cellFont(cell.style));
        return QSizeF(
            std::max(kCellMinWidth, std::ceil(metrics.horizontalAdvance(shown(cell.text))) + 2 * kCellPadX),
            std::max(kCellMinHeight, std::ceil(metrics.height()) + 2 * kCellPadY));
    };
    // Single cells set their column's width first; a spanning cell then widens its columns evenly when
    // they are too narrow for it together.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::size_t column = 0;
        for (const TableCell& cell : *rows[r]) {
            const QSizeF size = ideal(cell);
            heights[r] = std::max(heights[r], size.height());
            if (cell.span <= 1 && column < columns) {
                widths[column] = std::max(widths[column], size.width());
            }
            // A span of zero or less counts as one, here and in the passes below, so a cell always
            // moves the column on.
            column += static_cast<std::size_t>(std::max(cell.span, 1));
        }
    }
    // A column met only by spanning cells is still 0 here; it gets the minimum before those cells
    // are compared with it.
    for (auto& w : widths) {
        w = std::max(w, kCellMinWidth);
    }
    for (const auto* row : rows) {
        std::size_t column = 0;
        for (const TableCell& cell : *row) {
            const std::size_t span = static_cast<std::size_t>(std::max(cell.span, 1));
            // A span reaching past the last column is cut there. A cell that starts beyond it
            // covers nothing, and the test on `end` below then skips the division.
            const std::size_t end = std::min(column + span, columns);
            double covered = 0;
            for (std::size_t c = column; c < end; ++c) {
                covered += widths[c];
            }
            const double need = ideal(cell).width();
            // With two columns of 34 and a spanning cell that needs 100, 68 is covered and each
            // column grows by 16 to 50. Widths changed here count for the spanning cells that
            // follow.
            if (span > 1 && need > covered && end > column) {
                const double extra = (need - covered) / static_cast<double>(end - column);
                for (std::size_t c = column; c < end; ++c) {
                    widths[c] += extra;
                }
            }
            column += span;
        }
    }
    double gridWidth = 0;
    for (double w : widths) {
        gridWidth += w;
    }
    double y = 0;
    const QString title = shown(table_.title);
    if (!table_.title.empty()) {
        const QFontMetricsF metrics(titleFont());
        const double titleWidth = std::ceil(metrics.horizontalAdvance(title)) + 2 * kTitlePadX;
        // A title wider than the grid widens its columns evenly, so the title box and the table below
        // it are one width.
        if (titleWidth > gridWidth) {
            const double extra = (titleWidth - gridWidth) / static_cast<double>(widths.size());
            for (auto& w : widths) {
                w += extra;
            }
            gridWidth = titleWidth;
        }
        const double titleHeight = std::ceil(metrics.height()) + 2 * kTitlePadY;
        titleRect_ = QRectF(0, 0, gridWidth, titleHeight);
        y = titleHeight;
    }
    // Rectangles are stored for left-to-right reading; paintEvent() mirrors them when needed.
    placed_.clear();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::size_t column = 0;
        double x = 0;
        for (const TableCell& cell : *rows[r]) {
            const std::size_t span = static_cast<std::size_t>(std::max(cell.span, 1));
            double w = 0;
            for (std::size_t c = column; c < std::min(column + span, columns); ++c) {
                w += widths[c];
            }
            placed_.push_back({QRectF(x, y, w, heights[r]), &cell});
            x += w;
            column += span;
        }
        y += heights[r];
    }
    // Rounded up so that the fractional right and bottom edges stay inside the widget. A table
    // without rows or title has no height and becomes 1 by 1, which keeps the size from being
    // empty.
    size_ = QSize(static_cast<int>(std::ceil(gridWidth)), static_cast<int>(std::ceil(y)));
    if (size_.isEmpty()) {
        size_ = QSize(1, 1);
    }
}

void StyledTableView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The widget is marked as painting all its pixels, so Qt does not clear them first; this fill
    // covers what the cells leave free.
    painter.fillRect(rect(), Qt::white);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Reflects a rectangle across the widget's width: at a width of 200, one from 0 to 50 moves to
    // 150 to 200. The size and the vertical position stay.
    auto mirrored = [&](QRectF r) {
        if (rightToLeft) {
            r.moveLeft(width() - r.right());
        }
        return r;
    };
    if (!titleRect_.isEmpty()) {
        const QRectF bar = mirrored(titleRect_);
        painter.fillRect(bar, Qt::white);
        painter.setPen(QPen(border(), 1));
        painter.drawRect(bar);
        painter.setFont(titleFont());
        painter.setPen(Qt::black);
        painter.drawText(bar.adjusted(kTitlePadX, kTitlePadY, -kTitlePadX, -kTitlePadY),
                         Qt::AlignVCenter | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                         shown(table_.title));
    }
    // Neighbouring cells share an edge. Filling a cell covers part of the line drawn before it, so
    // its border is drawn after its fill.
    for (const Placed& p : placed_) {
        const QRectF r = mirrored(p.rect);
        painter.fillRect(r, fill(p.cell->style));
        painter.setPen(QPen(border(), 0.75));
        painter.drawRect(r);
        painter.setFont(cellFont(p.cell->style));
        painter.setPen(textColor(p.cell->style));
        painter.drawText(r, Qt::AlignCenter, shown(p.cell->text));
    }
}

namespace ImageExport {

// An empty size gives three empty pictures. Otherwise the view is resized, and keeps that size
// afterwards.
Pictures render(QWidget& view, double scale) {
    Pictures pictures;
    // Polishing can change fonts and with them the size hint, so it comes before the size is read.
    view.ensurePolished();
    const QSize size = view.sizeHint().isValid() ? view.sizeHint().expandedTo(view.size()) : view.size();
    if (size.isEmpty()) {
        return pictures;
    }
    view.resize(size);

    {
        QBuffer buffer(&pictures.pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device pixel per point: the page is the view's size in points
        writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator("Mirvo Oskel");
        QPainter painter;
        if (painter.begin(&writer)) {
            view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            // The painter is ended before the writer and buffer go out of scope, which completes
            // the PDF in `pictures.pdf`.
            painter.end();
        } else {
            pictures.pdf.clear();
        }
    }

    // A view of 201 by 100 points at scale 1.5 gives 302 by 150 pixels. The format has no
    // transparency, so the white fill below is the background.
    QImage image(QSize(static_cast<int>(std::lround(size.width() * scale)),
                       static_cast<int>(std::lround(size.height() * scale))),
                 QImage::Format_RGB32);
    // The image is null when a side is zero or the memory cannot be had; the PDF made above is
    // still returned.
    if (!image.isNull()) {
        // With this ratio the painter's coordinates are points, so the view draws as usual at the
        // higher resolution. It is set back to 1 before encoding.
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        image.setDevicePixelRatio(1);
        QBuffer tiff(&pictures.tiff);
        tiff.open(QIODevice::WriteOnly);
        if (!image.save(&tiff, "TIFF")) {
            pictures.tiff.clear();
        }
        QBuffer png(&pictures.png);
        png.open(QIODevice::WriteOnly);
        if (!image.save(&png, "PNG")) {
            pictures.png.clear();
        }
    }
    return pictures;
}

bool copy(QWidget& view, double scale) {
    Pictures pictures = render(view, scale);
    if (pictures.pdf.isEmpty() && pictures.tiff.isEmpty() && pictures.png.isEmpty()) {
        return false; // nothing rendered: the clipboard keeps what the user had
    }
    // The clipboard takes ownership of the data object, so it is not deleted here. Formats that
    // could not be made are left out instead of being offered empty.
    auto* data = new QMimeData;
    if (!pictures.pdf.isEmpty()) {
        data->setData("application/pdf", pictures.pdf);
    }
    if (!pictures.png.isEmpty()) {
        data->setData("image/png", pictures.png);
    }
    if (!pictures.tiff.isEmpty()) {
        data->setData("image/tiff", pictures.tiff);
    }
    QApplication::clipboard()->setMimeData(data);
    return !pictures.tiff.isEmpty() || !pictures.pdf.isEmpty();
}

} // namespace ImageExport
