#include "MirvoApp/Views/Notes/TableBlockModel.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/StyledTable.h"

namespace {

bool copyPicture(const DataTable& table) {
    // The cells are the user's own: a picture of the table shows them as written, in any language.
    StyledTableView view(table, nullptr, StyledTableView::Texts::user);
    return ImageExport::copy(view, 2);
}

} // namespace

TableBlockModel::TableBlockModel(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)), copyImage_(copyPicture) {}

TableBlockModel::~TableBlockModel() {
    cancelPublish();
}

void TableBlockModel::setGrid(const GridTable& grid) {
    grid_ = grid;
    if (!publish_.pending() && grid != local_) {
        local_ = grid;
        emit tableChanged();
    }
}

TextDirection TableBlockModel::direction() const {
    std::string joined;
    auto add = [&joined](const std::string& cell) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += cell;
    };
    for (const std::string& cell : local_.header) {
        add(cell);
    }
    for (const auto& row : local_.rows) {
        for (const std::string& cell : row) {
            add(cell);
        }
    }
    return textDirectionOf(joined);
}

void TableBlockModel::editHeader(int column, const std::string& text) {
    if (column >= 0 && static_cast<std::size_t>(column) < local_.header.size() &&
        local_.header[static_cast<std::size_t>(column)] == text) {
        return;
    }
    local_.setHeader(column, text);
    schedulePublish();
    emit cellEdited();
}

void TableBlockModel::editCell(int row, int column, const std::string& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= local_.rows.size() || column < 0) {
        return;
    }
    const auto& cells = local_.rows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) < cells.size() && cells[static_cast<std::size_t>(column)] == text) {
        return;
    }
    local_.setCell(row, column, text);
    schedulePublish();
    emit cellEdited();
}

void TableBlockModel::addRow() {
    local_.addRow();
    commit();
}

void TableBlockModel::addColumn() {
    local_.addColumn();
    commit();
}

void TableBlockModel::removeRow(int row) {
    local_.removeRow(row);
    commit();
}

void TableBlockModel::removeColumn(int column) {
    local_.removeColumn(column);
    commit();
}

void TableBlockModel::toggleHeader() {
    local_.toggleHeader();
    commit();
}

void TableBlockModel::flip() {
    local_.transpose();
    commit();
}

void TableBlockModel::toggleNumbering() {
    if (local_.isNumbered()) {
        local_.removeColumn(0);
    } else {
        local_.numberRows(numberHeader);
    }
    commit();
}

void TableBlockModel::sort(int column) {
    local_.sort(column, ascending_);
    ascending_ = !ascending_;
    commit();
}

void TableBlockModel::commit() {
    emit tableChanged();
    publishNow();
}

void TableBlockModel::schedulePublish() {
    publish_.restart(publishDelay, longestPublishDelay, [this] { publish(); });
}

void TableBlockModel::cancelPublish() {
    publish_.cancel();
}

void TableBlockModel::publishNow() {
    cancelPublish();
    publish();
}

void TableBlockModel::publish() {
    if (grid_ == local_) {
        return;
    }
    grid_ = local_;
    if (onPublish) {
        // A copy: the page's write may hand a table back to us through setGrid.
        const GridTable written = grid_;
        onPublish(written);
    }
}

TableBlockModel::Copied TableBlockModel::copy(Copy form) {
    switch (form) {
    case Copy::table:
        Clipboard::copy(local_.dataTable(""));
        return {QStringLiteral("Copied \u2014 pastes into LibreOffice Impress as a table")};
    case Copy::image:
        // Saying "Copied" when nothing reached the clipboard would leave the user pasting what was
        // there before.
        if (copyImage_ && copyImage_(local_.dataTable(""))) {
            return {QStringLiteral("Copied as an image")};
        }
        return {QStringLiteral("Could not make an image of the table"), true};
    case Copy::markdown:
        Clipboard::copyText(toQString(local_.markdown()));
        return {QStringLiteral("Markdown copied")};
    case Copy::tabSeparated:
        Clipboard::copyText(toQString(local_.tsv()));
        return {QStringLiteral("Copied")};
    }
    return {};
}

QString TableBlockModel::sizeText(std::size_t rows, std::size_t columns) {
    // English has one form for one and one for the rest; the Arabic table picks its own plural forms
    // from the number. Each count is translated on its own: the note list's "3 rows × 2 columns" is
    // a text of its own in the table.
    const QString rowText = (rows == 1 ? QStringLiteral("%1 row") : QStringLiteral("%1 rows")).arg(rows);
    const QString columnText =
        (columns == 1 ? QStringLiteral("%1 column") : QStringLiteral("%1 columns")).arg(columns);
    return Loc::t(rowText) + QStringLiteral(" \u00D7 ") + Loc::t(columnText);
}
