#pragma once

// The editor of one table block: the table as a grid of editable cells (a header row with a sort and a
// remove-column button in every cell when the table has one, a remove button after every body row),
// and under it a toolbar that adds rows and columns, switches the header, flips rows and columns,
// numbers the rows, copies the table in four forms, turns it back into text and removes it.
//
// The grid runs right to left when its cells hold mostly right-to-left letters, whatever the page's
// direction; the toolbar keeps the page's. The working copy and its publishing live in
// TableBlockModel; the cells are drawn by TableGrid, a model and a view over it, so that a table's size
// costs nothing until its cells are on screen.

#include "MirvoApp/Views/Notes/BlockEditor.h"
#include "MirvoApp/Views/Notes/TableBlockModel.h"
#include "MirvoApp/Views/Notes/TableGrid.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QEnterEvent;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QMenu;
class Scheduler;
class SymbolButton;
class WrappingRow;

class TableBlockEditor final : public BlockEditor {
    Q_OBJECT

public:
    explicit TableBlockEditor(std::shared_ptr<Scheduler> scheduler, QWidget* parent = nullptr);
    ~TableBlockEditor() override;

    /// The block's table as the note holds it: shown unless a cell edit of ours still waits.
    void setGrid(const GridTable& grid);
    /// The working copy, waiting cell edits included.
    const GridTable& grid() const { return model_->local(); }
    /// A trashed note's table: no editing, no buttons.
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }

    /// Writes the block (0.35 s after the last cell edit, at once after a command).
    std::function<void(const GridTable&)> onPublish;
    std::function<void()> onDelete;
    std::function<void()> onConvertToText;
    /// A short message to flash on the page, in English, and whether it tells of a copy that failed.
    std::function<void(const QString& message, bool failed)> onFlash;

    void publishPending() override;
    void cutOff() override;
    /// The keys go to the first cell, its text selected: typing names the first column.
    void focusFirstCell();

    TableBlockModel& model() const { return *model_; }

    // The parts, for tests.
    TableGrid* gridArea() const { return grid_; }
    /// The grid's own direction.
    Qt::LayoutDirection gridDirection() const;
    /// The field of a cell, opened over it as a click would (without the focus); null where there is
    /// no such cell.
    QLineEdit* headerField(int column) const;
    QLineEdit* cellField(int row, int column) const;
    /// Where the grid draws a button, in the grid's viewport; empty where there is none.
    QRect sortButton(int column) const;
    QRect removeColumnButton(int column) const;
    QRect removeRowButton(int row) const;
    QLabel* sizeLabel() const { return size_; }
    SymbolButton* headerButton() const { return header_; }
    SymbolButton* numberButton() const { return number_; }
    QMenu* copyMenu() const { return copyMenu_; }
    /// The copy menu's item for one form.
    QAction* copyAction(TableBlockModel::Copy form) const;

protected:
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void rebuildGrid();
    void refreshToolbar();
    void followDirection();
    void fitGridHeight();
    void copy(TableBlockModel::Copy form);
    void setHovering(bool hovering);

    TableBlockModel* model_;
    bool editable_ = true;

    TableGrid* grid_ = nullptr;

    WrappingRow* toolbar_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    QLabel* size_ = nullptr;
    std::vector<QWidget*> commands_;
    SymbolButton* header_ = nullptr;
    SymbolButton* number_ = nullptr;
    SymbolButton* copy_ = nullptr;
    QMenu* copyMenu_ = nullptr;
    std::vector<QAction*> copyActions_;
};
