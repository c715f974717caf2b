#include "MirvoApp/Views/Notes/TableBlockEditor.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr double kCellMinWidth = 110;
constexpr double kRowButtonWidth = 28;

/// The frame of one cell: its insets, its least width and its border, and for a header cell the
/// grey behind it. Painted from the widget's appearance, so a switch between light and dark shows at
/// once.
class CellFrame final : public QWidget {
public:
    CellFrame(bool header, QWidget* parent) : QWidget(parent), header_(header) {
        auto* row = new QHBoxLayout(this);
        Zoom::setMargins(row, 8, 6, 8, 6);
        Zoom::setSpacing(row, 2);
        Zoom::setMinimumWidth(this, kCellMinWidth);
    }

    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool dark = Theme::isDark(this);
        if (header_) {
            painter.fillRect(rect(), Theme::withOpacity(Theme::secondaryText(dark), dark ? 0.18 : 0.10));
        }
        painter.setRenderHint(QPainter::Antialiasing);
        const double line = 0.5 * Zoom::of(this);
        painter.setPen(
            QPen(dark ? Theme::withOpacity(Qt::white, 0.1) : Theme::withOpacity(Qt::black, 0.08), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2));
    }

private:
    bool header_;
};

/// A cell's text field: no frame and no fill of its own, as wide as its text so that a column widens
/// with what is typed into it. Return and Tab are left to the window.
class CellField final : public QLineEdit {
public:
    explicit CellField(QWidget* parent) : QLineEdit(parent) {
        setFrame(false);
        QPalette look = palette();
        look.setColor(QPalette::Base, Qt::transparent);
        setPalette(look);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override {
        const QSize base = QLineEdit::sizeHint();
        const int textWidth = fontMetrics().horizontalAdvance(text()) + fontMetrics().averageCharWidth() * 2;
        return {std::max(textWidth, fontMetrics().averageCharWidth() * 4), base.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

/// A borderless button showing only a symbol of `points`, in the colour of the appearance and at the
/// zoom of `look` (the editor: the grid being built is not on the page yet).
QToolButton* symbolButton(const QString& name, const QString& symbol, double points, bool secondary,
                          const QString& help, const QWidget* look, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(help);
    const bool dark = Theme::isDark(look);
    const int side = Zoom::scaled(points, look);
    button->setIcon(
        Symbols::icon(symbol, secondary ? Theme::secondaryText(dark) : Theme::primaryText(dark), side));
    button->setIconSize(QSize(side, side));
    button->setProperty("symbol", symbol);
    return button;
}

Qt::LayoutDirection layoutOf(TextDirection direction) {
    return direction == TextDirection::rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace

TableBlockEditor::TableBlockEditor(std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : BlockEditor(parent), model_(new TableBlockModel(std::move(scheduler), this)) {
    setObjectName(QStringLiteral("tableBlock"));
    model_->onPublish = [this](const GridTable& table) {
        if (onPublish) {
            onPublish(table);
        }
    };

    auto* stack = new QVBoxLayout(this);
    Zoom::setMargins(stack, 0, 4, 0, 4);
    Zoom::setSpacing(stack, 8);

    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("tableGrid"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(false);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The grid stands on the card, not on a grey well.
    scroller_->viewport()->setAutoFillBackground(false);
    stack->addWidget(scroller_);

    buildToolbar();
    stack->addWidget(toolbar_);

    connect(model_, &TableBlockModel::tableChanged, this, [this] {
        rebuildGrid();
        refreshToolbar();
    });
    connect(model_, &TableBlockModel::cellEdited, this, [this] {
        followDirection();
        fitGridHeight();
    });
    rebuildGrid();
    refreshToolbar();
}

TableBlockEditor::~TableBlockEditor() {
    // The page's callbacks may reach widgets that are going with this one.
    model_->onPublish = nullptr;
}

void TableBlockEditor::setGrid(const GridTable& grid) {
    model_->setGrid(grid);
}

void TableBlockEditor::publishPending() {
    model_->publishNow();
}

void TableBlockEditor::setEditable(bool editable) {
    if (editable == editable_) {
        return;
    }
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

    auto button = [this](const char* name, const QString& symbol, const QString& text) {
        auto* made = new SymbolButton(symbol, text, toolbar_);
        made->setObjectName(QString::fromLatin1(name));
        Zoom::setFont(made, Theme::Font::caption);
        commands_.push_back(made);
        return made;
    };
    SymbolButton* addRow = button("addRow", QStringLiteral("plus"), tr("Row"));
    QPushButton* addColumn = button("addColumn", QStringLiteral("plus"), tr("Column"));
    header_ = button("toggleHeader", QStringLiteral("square"), QString());
    header_->setToolTip(tr("Use the first row as column headings"));
    QPushButton* flip = button("flip", QStringLiteral("arrow.2.squarepath"), tr("Flip"));
    flip->setToolTip(tr("Swap rows and columns"));
    number_ = button("numberRows", QStringLiteral("list.number"), QString());

    // A borderless button that opens its menu, as tall as its bordered neighbours.
    copy_ = button("copyTable", QStringLiteral("doc.on.doc"), tr("Copy"));
    copy_->setFlat(true);
    copyMenu_ = new QMenu(copy_);
    copyMenu_->setObjectName(QStringLiteral("copyTableMenu"));
    using Copy = TableBlockModel::Copy;
    const std::pair<Copy, QString> forms[] = {{Copy::table, tr("Copy as table")},
                                              {Copy::image, tr("Copy as image")},
                                              {Copy::markdown, tr("Copy as Markdown")},
                                              {Copy::tabSeparated, tr("Copy as tab-separated")}};
    for (const auto& [form, title] : forms) {
        copyActions_.push_back(copyMenu_->addAction(title, this, [this, form = form] { copy(form); }));
    }
    copy_->setMenu(copyMenu_);

    QPushButton* backToText = button("backToText", QStringLiteral("text.alignleft"), tr("Back to text"));
    QPushButton* remove = button("removeTable", QStringLiteral("trash"), QString());
    remove->setToolTip(tr("Remove this table"));
    // A destructive button: its symbol in red.
    QPalette red = remove->palette();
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

void TableBlockEditor::refreshToolbar() {
    const GridTable& table = model_->local();
    size_->setText(TableBlockModel::sizeText(table.rowCount(), table.columnCount()));
    const bool hasHeader = table.hasHeader();
    header_->setText(hasHeader ? tr("Header on") : tr("Header off"));
    header_->setSymbol(hasHeader ? QStringLiteral("checkmark.square") : QStringLiteral("square"));
    const bool numbered = table.isNumbered();
    number_->setText(numbered ? tr("Unnumber") : tr("Number rows"));
    number_->setToolTip(numbered ? tr("Remove the numbering column")
                                 : tr("Put the list numbering back as a first column"));
}

void TableBlockEditor::rebuildGrid() {
    const GridTable& table = model_->local();
    const int columns = static_cast<int>(table.columnCount());
    const int rows = static_cast<int>(table.rowCount());

    // The old grid may hold the button that asked for this: it goes once its click is over.
    if (QWidget* old = scroller_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    headerFields_.clear();
    cellFields_.clear();
    sortButtons_.clear();
    removeColumnButtons_.clear();
    removeRowButtons_.clear();

    builtDark_ = Theme::isDark(this);
    builtZoom_ = Zoom::of(this);
    gridHost_ = new QWidget;
    gridHost_->setObjectName(QStringLiteral("tableCells"));
    gridHost_->setAutoFillBackground(false);
    auto* grid = new QGridLayout(gridHost_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    int line = 0;
    if (table.hasHeader()) {
        for (int c = 0; c < columns; ++c) {
            auto* cell = new CellFrame(true, gridHost_);
            auto* field = new CellField(cell);
            field->setObjectName(QStringLiteral("headerCell"));
            Zoom::setFont(field, Theme::Font::bodyBold);
            if (static_cast<std::size_t>(c) < table.header.size()) {
                field->setText(toQString(table.header[static_cast<std::size_t>(c)]));
            }
            field->setCursorPosition(0);
            field->setReadOnly(!editable_);
            connect(field, &QLineEdit::textEdited, model_,
                    [model = model_, c](const QString& text) { model->editHeader(c, toStdString(text)); });
            QToolButton* sort =
                symbolButton(QStringLiteral("sortColumn"), QStringLiteral("arrow.up.arrow.down"), 9, false,
                             tr("Sort by this column"), this, cell);
            QToolButton* remove = symbolButton(QStringLiteral("removeColumn"), QStringLiteral("xmark"), 8,
                                               false, tr("Remove this column"), this, cell);
            sort->setEnabled(editable_);
            remove->setEnabled(editable_);
            connect(sort, &QToolButton::clicked, model_, [model = model_, c] { model->sort(c); });
            connect(remove, &QToolButton::clicked, model_, [model = model_, c] { model->removeColumn(c); });
            cell->row()->addWidget(field, 1, Qt::AlignVCenter);
            cell->row()->addWidget(sort, 0, Qt::AlignVCenter);
            cell->row()->addWidget(remove, 0, Qt::AlignVCenter);
            grid->addWidget(cell, line, c);
            headerFields_.push_back(field);
            sortButtons_.push_back(sort);
            removeColumnButtons_.push_back(remove);
        }
        auto* clear = new QWidget(gridHost_);
        Zoom::setFixedSize(clear, kRowButtonWidth, 1);
        grid->addWidget(clear, line, columns);
        ++line;
    }
    for (int r = 0; r < rows; ++r, ++line) {
        const auto& cells = table.rows[static_cast<std::size_t>(r)];
        std::vector<QLineEdit*> fields;
        for (int c = 0; c < columns; ++c) {
            auto* cell = new CellFrame(false, gridHost_);
            auto* field = new CellField(cell);
            field->setObjectName(QStringLiteral("bodyCell"));
            Zoom::setFont(field, Theme::Font::body);
            if (static_cast<std::size_t>(c) < cells.size()) {
                field->setText(toQString(cells[static_cast<std::size_t>(c)]));
            }
            field->setCursorPosition(0);
            field->setReadOnly(!editable_);
            connect(field, &QLineEdit::textEdited, model_, [model = model_, r, c](const QString& text) {
                model->editCell(r, c, toStdString(text));
            });
            cell->row()->addWidget(field, 1, Qt::AlignVCenter);
            grid->addWidget(cell, line, c);
            fields.push_back(field);
        }
        QToolButton* remove = symbolButton(QStringLiteral("removeRow"), QStringLiteral("minus.circle"), 13,
                                           true, tr("Remove this row"), this, gridHost_);
        Zoom::setFixedWidth(remove, kRowButtonWidth);
        remove->setEnabled(editable_);
        connect(remove, &QToolButton::clicked, model_, [model = model_, r] { model->removeRow(r); });
        grid->addWidget(remove, line, columns, Qt::AlignCenter);
        cellFields_.push_back(std::move(fields));
        removeRowButtons_.push_back(remove);
    }

    scroller_->setWidget(gridHost_);
    gridHost_->setAutoFillBackground(false);
    // The grid settles its size once its fields are polished and shown: the scroll view follows.
    gridHost_->installEventFilter(this);
    Zoom::refresh(gridHost_);
    followDirection();
    gridHost_->adjustSize();
    fitGridHeight();
}

void TableBlockEditor::fitGridHeight() {
    if (!gridHost_) {
        return;
    }
    // As tall as the grid, and the scroll bar's height more only when the grid is wider than the block.
    const QSize content = gridHost_->sizeHint();
    const int bar =
        content.width() > scroller_->width() ? scroller_->horizontalScrollBar()->sizeHint().height() : 0;
    scroller_->setFixedHeight(content.height() + bar);
}

bool TableBlockEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridHost_ && event->type() == QEvent::Resize) {
        fitGridHeight();
    }
    return BlockEditor::eventFilter(watched, event);
}

void TableBlockEditor::resizeEvent(QResizeEvent* event) {
    BlockEditor::resizeEvent(event);
    fitGridHeight();
}

void TableBlockEditor::followDirection() {
    const Qt::LayoutDirection direction = layoutOf(model_->direction());
    // The scroll view too, so the grid keeps to its own leading edge.
    scroller_->setLayoutDirection(direction);
}

Qt::LayoutDirection TableBlockEditor::gridDirection() const {
    return gridHost_ ? gridHost_->layoutDirection() : scroller_->layoutDirection();
}

QLineEdit* TableBlockEditor::headerField(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < headerFields_.size()
               ? headerFields_[static_cast<std::size_t>(column)]
               : nullptr;
}

QLineEdit* TableBlockEditor::cellField(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= cellFields_.size()) {
        return nullptr;
    }
    const auto& fields = cellFields_[static_cast<std::size_t>(row)];
    return column >= 0 && static_cast<std::size_t>(column) < fields.size()
               ? fields[static_cast<std::size_t>(column)]
               : nullptr;
}

QToolButton* TableBlockEditor::sortButton(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < sortButtons_.size()
               ? sortButtons_[static_cast<std::size_t>(column)]
               : nullptr;
}

QToolButton* TableBlockEditor::removeColumnButton(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < removeColumnButtons_.size()
               ? removeColumnButtons_[static_cast<std::size_t>(column)]
               : nullptr;
}

QToolButton* TableBlockEditor::removeRowButton(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < removeRowButtons_.size()
               ? removeRowButtons_[static_cast<std::size_t>(row)]
               : nullptr;
}

QAction* TableBlockEditor::copyAction(TableBlockModel::Copy form) const {
    const auto index = static_cast<std::size_t>(form);
    return index < copyActions_.size() ? copyActions_[index] : nullptr;
}

void TableBlockEditor::copy(TableBlockModel::Copy form) {
    const QString message = model_->copy(form);
    if (onFlash) {
        onFlash(message);
    }
}

double TableBlockEditor::toolbarOpacity() const {
    return fade_->opacity();
}

void TableBlockEditor::setHovering(bool hovering) {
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

void TableBlockEditor::changeEvent(QEvent* event) {
    // The symbols of the grid's buttons are drawn in the colours of the appearance.
    if (event->type() == QEvent::PaletteChange && gridHost_ && Theme::isDark(this) != builtDark_) {
        rebuildGrid();
    }
    BlockEditor::changeEvent(event);
}

bool TableBlockEditor::event(QEvent* event) {
    // ... and at the page's zoom.
    if (event->type() == Zoom::changeEvent() && gridHost_ && Zoom::of(this) != builtZoom_) {
        rebuildGrid();
    }
    return BlockEditor::event(event);
}
