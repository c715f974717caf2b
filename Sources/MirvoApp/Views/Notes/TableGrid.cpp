#include "MirvoApp/Views/Notes/TableGrid.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Notes/TableBlockModel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionToolButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace {

// The cell's insets, spacing and least width, and the row buttons' column, in points.
constexpr double kInsetX = 8;
constexpr double kInsetY = 6;
constexpr double kSpacing = 2;
constexpr double kCellMinWidth = 110;
constexpr double kRowButtonWidth = 28;

/// The height a frameless line edit asks for in `font`, as the field of a cell is.
int lineEditHeight(const QFont& font) {
    static std::map<QString, int> heights;
    const QString key = font.key();
    if (const auto found = heights.find(key); found != heights.end()) {
        return found->second;
    }
    QLineEdit probe;
    probe.setFrame(false);
    probe.setFont(font);
    return heights[key] = probe.sizeHint().height();
}

/// The size of a borderless tool button showing a symbol `side` pixels square.
QSize toolButtonSize(int side) {
    static std::map<int, QSize> sizes;
    if (const auto found = sizes.find(side); found != sizes.end()) {
        return found->second;
    }
    QToolButton probe;
    probe.setAutoRaise(true);
    probe.setIconSize(QSize(side, side));
    probe.setIcon(QIcon(QPixmap(side, side)));
    return sizes[side] = probe.sizeHint();
}

/// A symbol's icon, drawn once per colour and size.
QIcon symbolIcon(const QString& name, const QColor& color, int side) {
    static std::map<QString, QIcon> icons;
    const QString key =
        name + QLatin1Char('/') + color.name(QColor::HexArgb) + QLatin1Char('/') + QString::number(side);
    if (const auto found = icons.find(key); found != icons.end()) {
        return found->second;
    }
    return icons[key] = Symbols::icon(name, color, side);
}

/// The width a cell's field asks for: its text and two average characters, four at least.
int fieldWidthFor(const QFontMetrics& metrics, const QString& text) {
    const int average = metrics.averageCharWidth();
    return std::max(metrics.horizontalAdvance(text) + average * 2, average * 4);
}

/// The advances of the printable ASCII characters in a font, each taken once a run, so that most cells
/// of a table are known to fit its least column width without shaping their text.
class AsciiAdvances {
public:
    static const AsciiAdvances& of(const QFont& font) {
        static std::map<QString, AsciiAdvances> fonts;
        const QString key = font.key();
        if (const auto found = fonts.find(key); found != fonts.end()) {
            return found->second;
        }
        return fonts.emplace(key, AsciiAdvances(QFontMetrics(font))).first->second;
    }

    /// At least what fieldWidthFor gives for `text`; nothing when the text is not all printable ASCII.
    /// Each character's advance is rounded on its own and a line's kerning is left out, so two pixels a
    /// character more are allowed for both.
    std::optional<int> fieldWidthBound(const std::string& text) const {
        int width = 2;
        for (const char c : text) {
            const auto code = static_cast<unsigned char>(c);
            if (code < first || code > last) {
                return std::nullopt;
            }
            width += advances_[code - first] + 2;
        }
        return std::max(width + average_ * 2, average_ * 4);
    }

    /// The height of a line of `text` as drawFieldText places it: its glyphs' bounding box or the font's
    /// line, whichever is taller. Printable ASCII is never taller than the box of all those characters
    /// together, so where that box fits the line the text is not shaped to be measured.
    int lineHeight(const QFontMetrics& metrics, const QString& text) const {
        if (asciiFitsLine_ && std::all_of(text.begin(), text.end(), [](QChar c) {
                return c.unicode() >= first && c.unicode() <= last;
            })) {
            return metrics.height();
        }
        return std::max(metrics.boundingRect(text).height(), metrics.height());
    }

private:
    static constexpr unsigned char first = 0x20;
    static constexpr unsigned char last = 0x7E;

    explicit AsciiAdvances(const QFontMetrics& metrics) : average_(metrics.averageCharWidth()) {
        QString all;
        for (unsigned char c = first; c <= last; ++c) {
            advances_[c - first] = metrics.horizontalAdvance(QChar(c));
            all += QChar(c);
        }
        asciiFitsLine_ = metrics.boundingRect(all).height() <= metrics.height();
    }

    std::array<int, last - first + 1> advances_{};
    int average_ = 0;
    bool asciiFitsLine_ = false;
};

/// The direction a line edit in a grid of `grid`'s direction lays a text out in: its first strong
/// letter's, and the grid's for a text without letters (numbers, dates, amounts), so that in a right to
/// left table figures sit at the right under their header.
Qt::LayoutDirection fieldDirection(const QString& text, Qt::LayoutDirection grid) {
    for (const QChar unit : text) {
        switch (unit.direction()) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return grid;
}

/// Draws a cell's text where its field would: one line, vertically centred in `field`, at the leading
/// edge of the text's own direction (a field aligns Arabic text to the right in a grid of either
/// direction), as a line edit lays it out.
void drawFieldText(QPainter& painter, const QRect& field, const QString& text, const QFont& font,
                   const QColor& color, Qt::LayoutDirection grid) {
    if (text.isEmpty()) {
        return;
    }
    const Qt::LayoutDirection direction = fieldDirection(text, grid);
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    // Drawn from the glyphs its layout shaped, not shaped a second time to be drawn.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        return;
    }
    constexpr int margin = 2; // a line edit's own inner margin
    const int textHeight = AsciiAdvances::of(font).lineHeight(metrics, text);
    const int top = field.y() + (field.height() - textHeight + 1) / 2;
    const QRect lineRect(field.x() + margin, top, field.width() - 2 * margin, textHeight);
    int x = lineRect.x();
    if (direction == Qt::RightToLeft) {
        x = lineRect.x() + lineRect.width() - qRound(line.naturalTextWidth()) - 2;
    }
    const int y = top - (qRound(line.ascent()) - metrics.ascent());
    painter.save();
    painter.setClipRect(field, Qt::IntersectClip);
    painter.setPen(color);
    layout.draw(&painter, QPointF(x, y));
    painter.restore();
}

/// A cell's field: no frame and no fill of its own. Tab moves to the next cell, the keys a line edit
/// leaves alone stay with the grid.
class CellField final : public QLineEdit {
public:
    CellField(TableGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) {
        setFrame(false);
        QPalette look = palette();
        look.setColor(QPalette::Base, Qt::transparent);
        setPalette(look);
        // Reached by a click or from the grid, never on its own in the focus chain.
        setFocusPolicy(Qt::ClickFocus);
    }

    std::function<bool(bool)> onStep;
    /// Undo (false) or redo (true) of the note's latest change, in place of the field's own.
    std::function<void(bool)> onHistory;

protected:
    bool event(QEvent* event) override {
        if (onHistory && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool undo = key == QKeySequence::Undo;
            if (undo || key == QKeySequence::Redo) {
                if (event->type() == QEvent::KeyPress) {
                    // Copied first: the undo shows the table anew and this field goes.
                    const auto travel = onHistory;
                    travel(!undo);
                }
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier);
            const bool backtab = key->key() == Qt::Key_Backtab ||
                                 (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier);
            if ((tab || backtab) && onStep) {
                onStep(tab);
                return true;
            }
        }
        return QLineEdit::event(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        // Undo and Redo take the same road as their keys.
        for (QAction* action : menu->actions()) {
            const bool undo = action->objectName() == QLatin1String("edit-undo");
            if (onHistory && (undo || action->objectName() == QLatin1String("edit-redo"))) {
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                action->setEnabled(!isReadOnly());
                connect(action, &QAction::triggered, this, [travel = onHistory, undo] { travel(!undo); });
            }
        }
        menu->exec(event->globalPos());
        delete menu;
    }

private:
    TableGrid* grid_;
};

} // namespace

/// The grid's rows (the header row first when there is one) and columns (the row buttons' last), read
/// from the working copy.
class TableGrid::Model final : public QAbstractTableModel {
public:
    explicit Model(TableGrid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : grid_.headerRows() + grid_.bodyRows();
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : grid_.columns() + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
            return {};
        }
        if (index.column() >= grid_.columns()) {
            return {};
        }
        return toQString(grid_.text(index.row() - grid_.headerRows(), index.column()));
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }
    void changed(int row, int column) {
        const QModelIndex cell = index(row + grid_.headerRows(), column);
        emit dataChanged(cell, cell);
    }

private:
    TableGrid& grid_;
};

/// Paints every cell through the grid.
class TableGrid::Painter final : public QStyledItemDelegate {
public:
    explicit Painter(TableGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        grid_.paintCell(*painter, index.row(), index.column());
        painter->restore();
        (void)option;
    }

private:
    TableGrid& grid_;
};

TableGrid::TableGrid(TableBlockModel& table, QWidget* parent)
    : QTableView(parent), table_(table), model_(new Model(*this)) {
    setObjectName(QStringLiteral("tableGrid"));
    // The grid draws its own header row: the views' headers are hidden before the model comes, which
    // would otherwise have each measure its sections in a bold font of its own, loaded for nothing.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setModel(model_);
    setItemDelegate(new Painter(*this));
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    // The grid stands on the card, not on a grey well.
    viewport()->setAutoFillBackground(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    reload();
}

TableGrid::~TableGrid() = default;

int TableGrid::headerRows() const {
    return table_.local().hasHeader() ? 1 : 0;
}

int TableGrid::columns() const {
    return static_cast<int>(table_.local().columnCount());
}

int TableGrid::bodyRows() const {
    return static_cast<int>(table_.local().rowCount());
}

const std::string& TableGrid::text(int row, int column) const {
    static const std::string none;
    const GridTable& table = table_.local();
    const auto c = static_cast<std::size_t>(column);
    if (row < 0) {
        return column >= 0 && c < table.header.size() ? table.header[c] : none;
    }
    if (row >= bodyRows() || column < 0) {
        return none;
    }
    const auto& cells = table.rows[static_cast<std::size_t>(row)];
    return c < cells.size() ? cells[c] : none;
}

void TableGrid::reload() {
    // The cell being typed in stays open with the keys (after an undo, say), showing its new text.
    const bool typing = open_ && open_->hasFocus();
    const std::pair<int, int> typedIn = openCell_;
    dropFields();
    zoom_ = Zoom::of(this);
    dark_ = Theme::isDark(this);
    const bool dark = dark_;
    sortSide_ = Zoom::scaled(9, zoom_);
    removeSide_ = Zoom::scaled(8, zoom_);
    rowSide_ = Zoom::scaled(13, zoom_);
    sortIcon_ = symbolIcon(QStringLiteral("arrow.up.arrow.down"), Theme::primaryText(dark), sortSide_);
    removeIcon_ = symbolIcon(QStringLiteral("xmark"), Theme::primaryText(dark), removeSide_);
    rowIcon_ = symbolIcon(QStringLiteral("minus.circle"), Theme::secondaryText(dark), rowSide_);
    sortSize_ = toolButtonSize(sortSide_);
    removeSize_ = toolButtonSize(removeSide_);
    rowButtonWidth_ = Zoom::scaled(kRowButtonWidth, zoom_);
    rowButtonSize_ = QSize(rowButtonWidth_, toolButtonSize(rowSide_).height());
    fieldHeight_ = lineEditHeight(Theme::font(Theme::Font::body, zoom_));
    headerFieldHeight_ = lineEditHeight(Theme::font(Theme::Font::bodyBold, zoom_));
    const int insets = 2 * Zoom::scaled(kInsetY, zoom_);
    bodyHeight_ = std::max(insets + fieldHeight_, rowButtonSize_.height());
    headerHeight_ = insets + std::max({headerFieldHeight_, sortSize_.height(), removeSize_.height()});

    model_->reset();
    measure();
    {
        // The view is not told section by section (see applyWidths): applyWidths lays it out.
        const QSignalBlocker quiet(verticalHeader());
        verticalHeader()->setDefaultSectionSize(bodyHeight_);
        if (headerRows() > 0) {
            verticalHeader()->resizeSection(0, headerHeight_);
        }
    }
    applyWidths(true);
    shownWidth_ = contentSize().width();
    updateGeometry();
    viewport()->update();
    if (typing) {
        if (QLineEdit* field = openField(typedIn.first, typedIn.second, true)) {
            field->end(false);
        }
    }
    emit measured();
}

void TableGrid::changeEvent(QEvent* event) {
    // The symbols and the frames are drawn in the colours of the appearance.
    if (event->type() == QEvent::PaletteChange && Theme::isDark(this) != dark_) {
        reload();
    }
    QTableView::changeEvent(event);
}

int TableGrid::fieldWidth(int row, int column) const {
    const QFont font = Theme::font(row < 0 ? Theme::Font::bodyBold : Theme::Font::body, zoom_);
    return fieldWidthFor(QFontMetrics(font), toQString(text(row, column)));
}

void TableGrid::measure() {
    const int count = columns();
    widths_.assign(static_cast<std::size_t>(count), {});
    const QFont bodyFont = Theme::font(Theme::Font::body, zoom_);
    const QFont boldFont = Theme::font(Theme::Font::bodyBold, zoom_);
    const QFontMetrics bodyMetrics(bodyFont);
    const QFontMetrics boldMetrics(boldFont);
    const AsciiAdvances& bodyAdvances = AsciiAdvances::of(bodyFont);
    const AsciiAdvances& boldAdvances = AsciiAdvances::of(boldFont);
    // A field no wider than this leaves its column at the least width: a bound under it is as good as
    // the width itself, and most cells of most tables are measured without shaping their text.
    const int bodyRoom = Zoom::scaled(kCellMinWidth, zoom_) - 2 * Zoom::scaled(kInsetX, zoom_);
    const int headerRoom =
        bodyRoom - 2 * Zoom::scaled(kSpacing, zoom_) - sortSize_.width() - removeSize_.width();
    auto fieldWidth = [](const QFontMetrics& metrics, const AsciiAdvances& advances, int room,
                         const std::string& text) {
        if (const std::optional<int> bound = advances.fieldWidthBound(text); bound && *bound <= room) {
            return *bound;
        }
        return fieldWidthFor(metrics, toQString(text));
    };
    for (int c = 0; c < count; ++c) {
        std::vector<int>& column = widths_[static_cast<std::size_t>(c)];
        column.reserve(static_cast<std::size_t>(headerRows() + bodyRows()));
        if (headerRows() > 0) {
            column.push_back(fieldWidth(boldMetrics, boldAdvances, headerRoom, text(-1, c)));
        }
        for (int r = 0; r < bodyRows(); ++r) {
            column.push_back(fieldWidth(bodyMetrics, bodyAdvances, bodyRoom, text(r, c)));
        }
    }
    columnWidths_.assign(static_cast<std::size_t>(count), 0);
    for (int c = 0; c < count; ++c) {
        measureColumn(c);
    }
}

void TableGrid::measureColumn(int column) {
    const auto c = static_cast<std::size_t>(column);
    const std::vector<int>& fields = widths_[c];
    const int insets = 2 * Zoom::scaled(kInsetX, zoom_);
    const int buttons = 2 * Zoom::scaled(kSpacing, zoom_) + sortSize_.width() + removeSize_.width();
    int width = Zoom::scaled(kCellMinWidth, zoom_);
    for (std::size_t line = 0; line < fields.size(); ++line) {
        const bool header = headerRows() > 0 && line == 0;
        width = std::max(width, insets + fields[line] + (header ? buttons : 0));
    }
    columnWidths_[c] = width;
}

void TableGrid::applyWidths(bool relayout) {
    // A section resized tells the view, which lays itself out and draws its cells anew on a timer of its
    // own: after the frame that first shows the grid, which then drew every cell in view twice. The
    // sections are sized quietly instead, and the view laid out here, at once, before it is drawn.
    QHeaderView* header = horizontalHeader();
    {
        const QSignalBlocker quiet(header);
        for (int c = 0; c < columns(); ++c) {
            if (header->sectionSize(c) != columnWidths_[static_cast<std::size_t>(c)]) {
                header->resizeSection(c, columnWidths_[static_cast<std::size_t>(c)]);
                relayout = true;
            }
        }
        if (header->sectionSize(columns()) != rowButtonWidth_) {
            header->resizeSection(columns(), rowButtonWidth_);
            relayout = true;
        }
    }
    if (relayout) {
        updateGeometries();
        viewport()->update();
    }
}

void TableGrid::cellEdited() {
    if (!open_) {
        viewport()->update();
        return;
    }
    const auto [row, column] = openCell_;
    if (column >= 0 && column < columns() && static_cast<std::size_t>(column) < widths_.size()) {
        std::vector<int>& fields = widths_[static_cast<std::size_t>(column)];
        const auto line = static_cast<std::size_t>(row + headerRows());
        if (line < fields.size()) {
            fields[line] = fieldWidth(row, column);
        }
        const int before = columnWidths_[static_cast<std::size_t>(column)];
        measureColumn(column);
        // Only the grid's own columns move: the block keeps its size, so nothing around it is laid out.
        if (columnWidths_[static_cast<std::size_t>(column)] != before) {
            applyWidths(false);
        }
    }
    model_->changed(row, column);
    placeField();
}

void TableGrid::setEditable(bool editable) {
    editable_ = editable;
    reload();
}

QSize TableGrid::contentSize() const {
    int width = rowButtonWidth_;
    for (int w : columnWidths_) {
        width += w;
    }
    const int height = headerRows() * headerHeight_ + bodyRows() * bodyHeight_;
    return {width, height};
}

QSize TableGrid::sizeHint() const {
    // As a scroll area asks: the grid's size as it was shown, at most 36 lines wide.
    const QSize content = contentSize();
    return {std::min(shownWidth_, 36 * fontMetrics().height()), content.height()};
}

QSize TableGrid::minimumSizeHint() const {
    return {0, 0};
}

QRect TableGrid::cellRect(int row, int column) const {
    return visualRect(model_->index(row + headerRows(), column));
}

QRect TableGrid::fieldRect(int row, int column) const {
    const QRect cell = cellRect(row, column);
    const QRect content = cell.adjusted(Zoom::scaled(kInsetX, zoom_), Zoom::scaled(kInsetY, zoom_),
                                        -Zoom::scaled(kInsetX, zoom_), -Zoom::scaled(kInsetY, zoom_));
    int width = content.width();
    int height = row < 0 ? headerFieldHeight_ : fieldHeight_;
    if (row < 0) {
        width -= 2 * Zoom::scaled(kSpacing, zoom_) + sortSize_.width() + removeSize_.width();
    }
    height = std::min(height, content.height());
    const QRect logical(content.x(), content.y() + (content.height() - height) / 2, width, height);
    return QStyle::visualRect(layoutDirection(), content, logical);
}

QRect TableGrid::buttonRect(Button button, int index) const {
    if (button == Button::removeRow) {
        if (index < 0 || index >= bodyRows()) {
            return {};
        }
        const QRect cell = cellRect(index, columns());
        const QSize size = rowButtonSize_;
        return {cell.x() + (cell.width() - size.width()) / 2, cell.y() + (cell.height() - size.height()) / 2,
                size.width(), size.height()};
    }
    if ((button != Button::sort && button != Button::removeColumn) || headerRows() == 0 || index < 0 ||
        index >= columns()) {
        return {};
    }
    const QRect cell = cellRect(-1, index);
    const QRect content = cell.adjusted(Zoom::scaled(kInsetX, zoom_), Zoom::scaled(kInsetY, zoom_),
                                        -Zoom::scaled(kInsetX, zoom_), -Zoom::scaled(kInsetY, zoom_));
    const int spacing = Zoom::scaled(kSpacing, zoom_);
    const int fieldWidth = content.width() - 2 * spacing - sortSize_.width() - removeSize_.width();
    const int sortX = content.x() + fieldWidth + spacing;
    const QSize size = button == Button::sort ? sortSize_ : removeSize_;
    const int x = button == Button::sort ? sortX : sortX + sortSize_.width() + spacing;
    const int height = std::min(size.height(), content.height());
    const QRect logical(x, content.y() + (content.height() - height) / 2, size.width(), height);
    return QStyle::visualRect(layoutDirection(), content, logical);
}

QIcon TableGrid::buttonIcon(Button button) const {
    switch (button) {
    case Button::sort:
        return sortIcon_;
    case Button::removeColumn:
        return removeIcon_;
    case Button::removeRow:
        return rowIcon_;
    case Button::none:
        break;
    }
    return {};
}

void TableGrid::paintCell(QPainter& painter, int viewRow, int column) const {
    const int row = viewRow - headerRows();
    const QRect cell = visualRect(model_->index(viewRow, column));
    const bool dark = Theme::isDark(this);
    if (column >= columns()) {
        if (row >= 0) {
            paintButton(painter, buttonRect(Button::removeRow, row), rowIcon_, rowSide_, Button::removeRow,
                        row);
        }
        return;
    }
    // Each cell's frame is its own, as a widget's would be: its stroke does not reach the neighbours.
    painter.setClipRect(cell, Qt::IntersectClip);
    if (row < 0) {
        painter.fillRect(cell, Theme::withOpacity(Theme::secondaryText(dark), dark ? 0.18 : 0.10));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = 0.5 * zoom_;
    painter.setPen(
        QPen(dark ? Theme::withOpacity(Qt::white, 0.1) : Theme::withOpacity(Qt::black, 0.08), line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cell).adjusted(line / 2, line / 2, -line / 2, -line / 2));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool fieldShown = open_ && open_->isVisible() && openCell_ == std::make_pair(row, column);
    if (!fieldShown) {
        drawFieldText(painter, fieldRect(row, column), toQString(text(row, column)),
                      Theme::font(row < 0 ? Theme::Font::bodyBold : Theme::Font::body, zoom_),
                      palette().color(QPalette::Text), layoutDirection());
    }
    if (row < 0) {
        paintButton(painter, buttonRect(Button::sort, column), sortIcon_, sortSide_, Button::sort, column);
        paintButton(painter, buttonRect(Button::removeColumn, column), removeIcon_, removeSide_,
                    Button::removeColumn, column);
    }
}

void TableGrid::paintButton(QPainter& painter, const QRect& rect, const QIcon& icon, int side, Button button,
                            int index) const {
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.rect = rect;
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Enabled);
    option.state |= QStyle::State_AutoRaise;
    if (editable_) {
        option.state |= QStyle::State_Enabled;
        const bool hovered = hoverButton_ == button && hoverIndex_ == index;
        if (hovered) {
            option.state |= QStyle::State_MouseOver;
        }
        if (hovered && pressButton_ == button && pressIndex_ == index) {
            option.state |= QStyle::State_Sunken;
            option.activeSubControls = QStyle::SC_ToolButton;
        }
    }
    option.subControls = QStyle::SC_ToolButton;
    option.icon = icon;
    option.iconSize = QSize(side, side);
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    option.arrowType = Qt::NoArrow;
    option.features = QStyleOptionToolButton::None;
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}

TableGrid::Hit TableGrid::hitAt(const QPoint& point) const {
    Hit hit;
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return hit;
    }
    const int row = index.row() - headerRows();
    if (index.column() >= columns()) {
        if (row >= 0 && buttonRect(Button::removeRow, row).contains(point)) {
            hit.button = Button::removeRow;
            hit.index = row;
        }
        return hit;
    }
    if (row < 0) {
        for (Button button : {Button::sort, Button::removeColumn}) {
            if (buttonRect(button, index.column()).contains(point)) {
                hit.button = button;
                hit.index = index.column();
                return hit;
            }
        }
    }
    hit.cell = std::make_pair(row, index.column());
    return hit;
}

QLineEdit* TableGrid::openField(int row, int column, bool focus) {
    if (column < 0 || column >= columns() || row < -headerRows() || row >= bodyRows()) {
        return nullptr;
    }
    const std::pair<int, int> cell(row, column);
    QLineEdit*& field = fields_[cell];
    if (!field) {
        auto* made = new CellField(this, viewport());
        made->setObjectName(row < 0 ? QStringLiteral("headerCell") : QStringLiteral("bodyCell"));
        made->setFont(Theme::font(row < 0 ? Theme::Font::bodyBold : Theme::Font::body, zoom_));
        made->setText(toQString(text(row, column)));
        made->setCursorPosition(0);
        made->setReadOnly(!editable_);
        made->onHistory = [this](bool redo) {
            if (onHistory) {
                onHistory(redo);
            }
        };
        made->onStep = [this](bool forward) {
            if (!step(forward)) {
                // Past the grid's last (first) cell: on to the widget after (before) the grid.
                setFocus(Qt::OtherFocusReason);
                focusNextPrevChild(forward);
            }
            return true;
        };
        // The field lays its text out where the drawn cell had it: figures under a right to left
        // header sit at the right, as they are drawn.
        auto align = [this, made](const QString& shown) {
            made->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                               (fieldDirection(shown, layoutDirection()) == Qt::RightToLeft ? Qt::AlignRight
                                                                                            : Qt::AlignLeft));
        };
        align(made->text());
        connect(made, &QLineEdit::textChanged, this, align);
        connect(made, &QLineEdit::textEdited, this, [this, row, column](const QString& typed) {
            if (row < 0) {
                table_.editHeader(column, toStdString(typed));
            } else {
                table_.editCell(row, column, toStdString(typed));
            }
        });
        made->installEventFilter(this);
        field = made;
    }
    if (open_ && open_ != field) {
        open_->hide();
    }
    open_ = field;
    openCell_ = cell;
    scrollTo(model_->index(row + headerRows(), column));
    placeField();
    field->show();
    viewport()->update(cellRect(row, column));
    if (focus) {
        field->setFocus(Qt::OtherFocusReason);
    }
    return field;
}

void TableGrid::placeField() {
    if (open_) {
        open_->setGeometry(fieldRect(openCell_.first, openCell_.second));
    }
}

void TableGrid::dropFields() {
    forwarding_ = nullptr;
    const bool hadFocus = open_ && open_->hasFocus();
    for (auto& [cell, field] : fields_) {
        field->removeEventFilter(this);
        field->hide();
        // Not at once: the field may be handling the event that led here.
        field->deleteLater();
    }
    fields_.clear();
    open_ = nullptr;
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

bool TableGrid::step(bool forward) {
    if (!open_) {
        return false;
    }
    int row = openCell_.first;
    int column = openCell_.second + (forward ? 1 : -1);
    if (column >= columns()) {
        column = 0;
        ++row;
    } else if (column < 0) {
        column = columns() - 1;
        --row;
    }
    if (row < -headerRows() || row >= bodyRows()) {
        return false;
    }
    QLineEdit* field = openField(row, column, true);
    if (field) {
        field->selectAll();
    }
    return field != nullptr;
}

void TableGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    placeField();
}

void TableGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Reached with Tab from outside: the first (last) cell takes the keys.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        focusEdgeCell(event->reason() == Qt::BacktabFocusReason);
    }
}

void TableGrid::focusEdgeCell(bool last) {
    if (columns() <= 0 || headerRows() + bodyRows() <= 0) {
        return;
    }
    QLineEdit* field =
        last ? openField(bodyRows() - 1, columns() - 1, true) : openField(-headerRows(), 0, true);
    if (field) {
        field->selectAll();
    }
}

bool TableGrid::event(QEvent* event) {
    // ... and measured at the page's zoom.
    if (event->type() == Zoom::changeEvent() && Zoom::of(this) != zoom_) {
        reload();
    }
    if (onHistory && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Undo || key == QKeySequence::Redo) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    if (onHistory && (event == QKeySequence::Undo || event == QKeySequence::Redo)) {
        const auto travel = onHistory;
        travel(event == QKeySequence::Redo);
        event->accept();
        return;
    }
    // What a cell's field leaves alone: the grid neither moves nor scrolls on it, as a scroll area of
    // fields would not, and the rest goes on to the page.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept();
        return;
    default:
        event->ignore();
    }
}

void TableGrid::contextMenuEvent(QContextMenuEvent* event) {
    // A cell's own menu (cut, copy, paste, undo), as its field offers it.
    const Hit hit = hitAt(event->pos());
    QLineEdit* field = hit.cell ? openField(hit.cell->first, hit.cell->second, true) : nullptr;
    if (!field) {
        event->ignore();
        return;
    }
    QContextMenuEvent forwarded(event->reason(), field->mapFrom(viewport(), event->pos()), event->globalPos(),
                                event->modifiers());
    QApplication::sendEvent(field, &forwarded);
}

void TableGrid::press(Button button, int index) {
    if (!editable_) {
        return;
    }
    switch (button) {
    case Button::sort:
        table_.sort(index);
        break;
    case Button::removeColumn:
        table_.removeColumn(index);
        break;
    case Button::removeRow:
        table_.removeRow(index);
        break;
    case Button::none:
        break;
    }
}

void TableGrid::setHover(Button button, int index) {
    if (button == hoverButton_ && index == hoverIndex_) {
        return;
    }
    const QRect before = buttonRect(hoverButton_, hoverIndex_);
    hoverButton_ = button;
    hoverIndex_ = index;
    viewport()->update(before);
    viewport()->update(buttonRect(button, index));
}

void TableGrid::mousePressEvent(QMouseEvent* event) {
    const Hit hit = hitAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (hit.button != Button::none) {
        if (editable_) {
            pressButton_ = hit.button;
            pressIndex_ = hit.index;
            setHover(hit.button, hit.index);
            viewport()->update(buttonRect(hit.button, hit.index));
        }
        event->accept();
        return;
    }
    if (!hit.cell) {
        event->ignore();
        return;
    }
    QLineEdit* field = openField(hit.cell->first, hit.cell->second, false);
    if (!field) {
        return;
    }
    field->setFocus(Qt::MouseFocusReason);
    // The caret goes where the user clicked, and a drag selects, as in the field itself.
    forwarding_ = field;
    QMouseEvent forwarded(event->type(), field->mapFrom(viewport(), event->position().toPoint()),
                          event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers(), event->pointingDevice());
    QApplication::sendEvent(field, &forwarded);
    event->accept();
}

void TableGrid::mouseMoveEvent(QMouseEvent* event) {
    if (forwarding_) {
        QMouseEvent forwarded(event->type(), forwarding_->mapFrom(viewport(), event->position().toPoint()),
                              event->scenePosition(), event->globalPosition(), event->button(),
                              event->buttons(), event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(forwarding_, &forwarded);
        return;
    }
    const Hit hit = hitAt(event->position().toPoint());
    setHover(hit.button, hit.index);
    viewport()->setCursor(hit.button != Button::none ? Qt::PointingHandCursor
                          : hit.cell                 ? Qt::IBeamCursor
                                                     : Qt::ArrowCursor);
}

void TableGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (forwarding_) {
        QLineEdit* field = forwarding_;
        forwarding_ = nullptr;
        QMouseEvent forwarded(event->type(), field->mapFrom(viewport(), event->position().toPoint()),
                              event->scenePosition(), event->globalPosition(), event->button(),
                              event->buttons(), event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(field, &forwarded);
        return;
    }
    const Button pressed = pressButton_;
    const int index = pressIndex_;
    pressButton_ = Button::none;
    pressIndex_ = -1;
    viewport()->update(buttonRect(pressed, index));
    if (pressed != Button::none && event->button() == Qt::LeftButton) {
        const Hit hit = hitAt(event->position().toPoint());
        if (hit.button == pressed && hit.index == index) {
            // The command may show the table anew: nothing of this grid is read after it.
            press(pressed, index);
        }
    }
}

void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click on a button is another press; on a cell it reaches the field through the press.
    mousePressEvent(event);
}

bool TableGrid::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitAt(help->pos());
        QString tip;
        if (hit.button == Button::sort) {
            tip = Loc::t("Sort by this column");
        } else if (hit.button == Button::removeColumn) {
            tip = Loc::t("Remove this column");
        } else if (hit.button == Button::removeRow) {
            tip = Loc::t("Remove this row");
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(), buttonRect(hit.button, hit.index));
        }
        return true;
    }
    case QEvent::Leave:
        setHover(Button::none, -1);
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

bool TableGrid::eventFilter(QObject* watched, QEvent* event) {
    return QTableView::eventFilter(watched, event);
}
