#pragma once

// A DataTable drawn as a bordered grid with fixed colours per cell style, for copying as a picture (the
// calendar's table copies and a note's table block). It is rendered off screen, never shown.

#include "MirvoCore/Dates/DataTable.h"

#include <QColor>
#include <QWidget>

#include <set>
#include <string>

class StyledTableView : public QWidget {
public:
    /// Whose texts the table holds: the program's (shown translated) or the user's (shown as written,
    /// the cells of a note's table).
    enum class Texts { program, user };

    /// `written`: texts of the user's inside a table of the program's (the marked days' events), shown
    /// as written and never looked up in the translation table.
    explicit StyledTableView(DataTable table, QWidget* parent = nullptr, Texts texts = Texts::program,
                             std::set<std::string> written = {});

    const DataTable& table() const { return table_; }

    /// One grey for every line of the grid.
    static QColor border();
    static QColor textColor(TableCell::Style style);
    static QColor fill(TableCell::Style style);
    static bool isBold(TableCell::Style style);

    QSize sizeHint() const override { return size_; }

    /// Where each cell lands: for tests and for drawing.
    struct Placed {
        QRectF rect;
        const TableCell* cell;
    };
    QRectF titleRect() const { return titleRect_; }
    const std::vector<Placed>& cells() const { return placed_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();
    QString shown(const std::string& text) const;

    DataTable table_;
    Texts texts_;
    std::set<std::string> written_;
    QSize size_;
    QRectF titleRect_;
    std::vector<Placed> placed_;
};

namespace ImageExport {
/// Renders the view off screen and puts it on the clipboard as PDF (a page of the view's size in
/// points), TIFF and PNG (at `scale` pixels per point) in one step. The clipboard is replaced only
/// when at least one picture was made. True when a TIFF was written, else whether a PDF was.
bool copy(QWidget& view, double scale);

/// The three pictures, as the clipboard would get them (empty where one could not be made).
struct Pictures {
    QByteArray pdf;
    QByteArray png;
    QByteArray tiff;
};
Pictures render(QWidget& view, double scale);
} // namespace ImageExport
