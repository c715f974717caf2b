/*
 * Shows one table block as an editable grid with a toolbar under it, both working on a single
 * TableBlockModel that holds the working copy. Toolbar commands go straight to the model, which
 * changes its copy, announces tableChanged so that the grid and the toolbar are brought up to
 * date, and then publishes through onPublish. A cell edit takes a lighter path: cellEdited updates
 * the grid's direction and height, and publishing waits for a pause in the typing. Edits still
 * waiting are written when the block is hidden, before a conversion to text, and on
 * publishPending.
 */
#include "MirvoApp/Views/Notes/TableBlockEditor.h"
#include "MirvoApp/Views/Notes/NotesLook.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

Qt::LayoutDirection layoutOf(TextDirection direction) {
    return direction == TextDirection::rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace

TableBlockEditor::TableBlockEditor(std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : BlockEditor(parent), model_(new TableBlockModel(std::move(scheduler), this)) {
    setObjectName(QStringLiteral("tableBlock"));
    // The callback looks up onPublish at the time of each call, so the owner may set it after
    // construction and cutOff can silence it without touching the model.
    model_->onPublish = [this](const GridTable& table) {
        if (onPublish) {
            onPublish(table);
        }
    };

    auto* stack = new QVBoxLayout(this);
    Zoom::setMargins(stack, 0, 4, 0, 4);
    Zoom::setSpacing(stack, 8);

    grid_ = new TableGrid(*model_, this);
    stack->addWidget(grid_);
    // The grid's height is fixed by this class, so it has to be fitted again whenever the grid
    // reports new measurements.
    connect(grid_, &TableGrid::measured, this, [this] { fitGridHeight(); });

    buildToolbar();
    stack->addWidget(toolbar_);

    // The model emits this before it publishes a command, so the grid already shows the new table
    // when the owner hears of it. A table that arrives through setGrid comes this way too.
    connect(model_, &TableBlockModel::tableChanged, this, [this] {
        rebuildGrid();
        refreshToolbar();
    });
    // The direction is worked out from the text of all the cells together, so a single edit can
    // turn the whole grid round.
    connect(model_, &TableBlockModel::cellEdited, this, [this] {
        grid_->cellEdited();
        followDirection();
        fitGridHeight();
    });
    // The grid has just shown the (empty) working copy, editable: only its direction and height follow.
    followDirection();
    fitGridHeight();
    // The header and numbering buttons are made without text; this first call gives them their
    // labels.
    refreshToolbar();
}

// The model is a child object and outlives this class's own members, including the onPublish its
// callback reads. Nothing is written here, and the model's destructor cancels its wait, so a
// waiting edit is kept only if it was published earlier.
TableBlockEditor::~TableBlockEditor() {
    // The page's callbacks may reach widgets that are going with this one.
    model_->onPublish = nullptr;
}

// The model always remembers the table as the last one known to the note, but replaces the working
// copy only when no edit waits and the two differ. A table handed back unchanged after a publish
// therefore does not rebuild the grid.
void TableBlockEditor::setGrid(const GridTable& grid) {
    model_->setGrid(grid);
}

// Ends the wait and writes at once; onPublish is not called when the working copy equals the last
// known table.
void TableBlockEditor::publishPending() {
    model_->publishNow();
}

// Call publishPending first if waiting edits matter: afterwards the model still counts a publish
// as done, though nobody receives it.
void TableBlockEditor::cutOff() {
    onPublish = nullptr;
    onDelete = nullptr;
    onConvertToText = nullptr;
    onFlash = nullptr;
    grid_->onHistory = nullptr;
}

void TableBlockEditor::setEditable(bool editable) {
    if (editable == editable_) {
        return;
    }
    // Must be set before rebuildGrid, which passes this value on to the grid.
    editable_ = editable;
    rebuildGrid();
    for (QWidget* command : commands_) {
        command->setEnabled(editable);
    }
}

void TableBlockEditor::buildToolbar() {
    toolbar_ = new WrappingRow(8, this);
    toolbar_->setObjectName(QStringLiteral("tableToolbar"));
    fade_ = new QGraphicsOpacityEffect(toolbar_);
    fade_->setOpacity(0.55);
    toolbar_->setGraphicsEffect(fade_);

    // Every button made here joins commands_, the list setEditable goes through, so the copy
    // button is disabled along with the editing commands. A button made another way would stay
    // enabled.
    auto button = [this](const char* name, const QString& symbol, const QString& text) {
        auto* made = new SymbolButton(symbol, text, toolbar_);
        made->setObjectName(QString::fromLatin1(name));
        Zoom::setFont(made, Theme::Font::caption);
        commands_.push_back(made);
        return made;
    };
    SymbolButton* addRow = button("addRow", QStringLiteral("plus"), Loc::t("Row"));
    QPushButton* addColumn = button("addColumn", QStringLiteral("plus"), Loc::t("Column"));
    header_ = button("toggleHeader", QStringLiteral("square"), QString());
    header_->setToolTip(Loc::t("Use the first row as column headings"));
    QPushButton* flip = button("flip", QStringLiteral("arrow.2.squarepath"), Loc::t("Flip"));
    flip->setToolTip(Loc::t("Swap rows and columns"));
    number_ = button("numberRows", QStringLiteral("list.number"), QString());

    // A borderless button that opens its menu, as tall as its bordered neighbours.
    copy_ = button("copyTable", QStringLiteral("doc.on.doc"), Loc::t("Copy"));
    copy_->setFlat(true);
    copyMenu_ = NotesLook::menuUnder(copy_);
    copyMenu_->setObjectName(QStringLiteral("copyTableMenu"));
    using Copy = TableBlockModel::Copy;
    // copyAction uses the enum's value as an index into the actions, so the forms must be listed
    // in the enum's order.
    const std::pair<Copy, QString> forms[] = {{Copy::table, Loc::t("Copy as table")},
                                              {Copy::image, Loc::t("Copy as image")},
                                              {Copy::markdown, Loc::t("Copy as Markdown")},
                                              {Copy::tabSeparated, Loc::t("Copy as tab-separated")}};
    for (const auto& [form, title] : forms) {
        copyActions_.push_back(copyMenu_->addAction(title, this, [this, form = form] { copy(form); }));
    }
    copy_->setMenu(copyMenu_);

    QPushButton* backToText = button("backToText", QStringLiteral("text.alignleft"), Loc::t("Back to text"));
    QPushButton* remove = button("removeTable", QStringLiteral("trash"), QString());
    remove->setToolTip(Loc::t("Remove this table"));
    // A destructive button: its symbol in red.
    QPalette red = remove->palette();
    // Only the active and inactive groups turn red; the disabled group keeps its usual colour, so
    // a disabled button still looks disabled.
    red.setColor(QPalette::Active, QPalette::ButtonText, Theme::down());
    red.setColor(QPalette::Inactive, QPalette::ButtonText, Theme::down());
    remove->setPalette(red);

    // The size, with a little room after it.
    auto* sizeBox = new QWidget(toolbar_);
    auto* sizeRow = new QHBoxLayout(sizeBox);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    size_ = PageParts::levelLabel(QString(), addRow, true);
    size_->setObjectName(QStringLiteral("tableSize"));
    size_->setParent(sizeBox);
    Zoom::setFont(size_, Theme::Font::caption);
    sizeRow->addWidget(size_);
    sizeRow->addSpacing(Zoom::scaled(4, this));

    toolbar_->addWidget(sizeBox);
    for (QWidget* item : std::initializer_list<QWidget*>{addRow, addColumn, header_, flip, number_, copy_,
                                                         backToText, remove}) {
        toolbar_->addWidget(item);
    }

    // Each of these model commands publishes at once, and the whole working copy goes out, so cell
    // edits that were waiting travel with it.
    connect(addRow, &QPushButton::clicked, model_, &TableBlockModel::addRow);
    connect(addColumn, &QPushButton::clicked, model_, &TableBlockModel::addColumn);
    connect(header_, &QPushButton::clicked, model_, &TableBlockModel::toggleHeader);
    connect(flip, &QPushButton::clicked, model_, &TableBlockModel::flip);
    connect(number_, &QPushButton::clicked, model_, &TableBlockModel::toggleNumbering);
    connect(backToText, &QPushButton::clicked, this, [this] {
        // The conversion must see the last keystrokes.
        model_->publishNow();
        if (onConvertToText) {
            onConvertToText();
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (onDelete) {
            onDelete();
        }
    });
}

// The header button names the present state ("Header on"), while the numbering button names what a
// click will do ("Unnumber").
void TableBlockEditor::refreshToolbar() {
    const GridTable& table = model_->local();
    // In English, 3 rows and 1 column read "3 rows × 1 column".
    size_->setText(TableBlockModel::sizeText(table.rowCount(), table.columnCount()));
    const bool hasHeader = table.hasHeader();
    header_->setText(hasHeader ? Loc::t("Header on") : Loc::t("Header off"));
    header_->setSymbol(hasHeader ? QStringLiteral("checkmark.square") : QStringLiteral("square"));
    const bool numbered = table.isNumbered();
    number_->setText(numbered ? Loc::t("Unnumber") : Loc::t("Number rows"));
    number_->setToolTip(numbered ? Loc::t("Remove the numbering column")
                                 : Loc::t("Put the list numbering back as a first column"));
}

// The height is fitted last, after the direction and the editable state have been applied to the
// grid.
void TableBlockEditor::rebuildGrid() {
    followDirection();
    grid_->setEditable(editable_);
    fitGridHeight();
}

void TableBlockEditor::fitGridHeight() {
    // As tall as the grid, and the scroll bar's height more only when the grid is wider than the block.
    // A grid the block has not placed yet will be as wide as the block.
    const QSize content = grid_->contentSize();
    const int width = grid_->testAttribute(Qt::WA_Resized) ? grid_->width() : contentsRect().width();
    // With content 600 wide and 120 high, a grid 500 wide and a bar 14 high give 134; a grid
    // exactly 600 wide needs no bar and stays at 120.
    const int bar = content.width() > width ? grid_->horizontalScrollBar()->sizeHint().height() : 0;
    grid_->setFixedHeight(content.height() + bar);
}

// A new width can make the horizontal scroll bar necessary or needless, which changes the height
// the grid needs.
void TableBlockEditor::resizeEvent(QResizeEvent* event) {
    BlockEditor::resizeEvent(event);
    fitGridHeight();
}

void TableBlockEditor::followDirection() {
    grid_->setLayoutDirection(layoutOf(model_->direction()));
}

Qt::LayoutDirection TableBlockEditor::gridDirection() const {
    return grid_->layoutDirection();
}

void TableBlockEditor::focusFirstCell() {
    grid_->focusEdgeCell(false);
}

QLineEdit* TableBlockEditor::headerField(int column) const {
    // Row -1 stands for the header row in openField.
    return model_->local().hasHeader() ? grid_->openField(-1, column, false) : nullptr;
}

QLineEdit* TableBlockEditor::cellField(int row, int column) const {
    // Without the check, row -1 would open a header field instead of a body cell.
    return row >= 0 ? grid_->openField(row, column, false) : nullptr;
}

QRect TableBlockEditor::sortButton(int column) const {
    return grid_->buttonRect(TableGrid::Button::sort, column);
}

QRect TableBlockEditor::removeColumnButton(int column) const {
    return grid_->buttonRect(TableGrid::Button::removeColumn, column);
}

QRect TableBlockEditor::removeRowButton(int row) const {
    return grid_->buttonRect(TableGrid::Button::removeRow, row);
}

QAction* TableBlockEditor::copyAction(TableBlockModel::Copy form) const {
    const auto index = static_cast<std::size_t>(form);
    return index < copyActions_.size() ? copyActions_[index] : nullptr;
}

// Copies the working copy, waiting edits included, without publishing it. The clipboard is filled
// even when no onFlash is set; only the message is lost.
void TableBlockEditor::copy(TableBlockModel::Copy form) {
    const TableBlockModel::Copied copied = model_->copy(form);
    if (onFlash) {
        onFlash(copied.message, copied.failed);
    }
}

void TableBlockEditor::setHovering(bool hovering) {
    // The resting 0.55 is also the opacity buildToolbar starts with, so the two values have to
    // change together.
    fade_->setOpacity(hovering ? 1.0 : 0.55);
}

void TableBlockEditor::hideEvent(QHideEvent* event) {
    // Leaving the screen: what was typed reaches the note now.
    model_->publishNow();
    BlockEditor::hideEvent(event);
}

void TableBlockEditor::enterEvent(QEnterEvent* event) {
    setHovering(true);
    BlockEditor::enterEvent(event);
}

void TableBlockEditor::leaveEvent(QEvent* event) {
    setHovering(false);
    BlockEditor::leaveEvent(event);
}
