#pragma once

// The cells of a table block, drawn by a model and a view: the working copy of TableBlockModel as a grid
// of framed cells (a header row with a sort and a remove-column button in every cell when the table has
// one, a remove button after every body row), painted rather than built from a widget per cell, so a
// table of thousands of cells opens at once and only what is on screen is drawn.
//
// The user edits a cell in a line edit made for that cell when it is first clicked or reached with Tab,
// and kept (with its own undo) until the table is shown anew after a command; only the cell being
// worked in shows its field. A column is as wide as its widest text, as the fields were; Tab and
// Shift+Tab go from cell to cell in reading order and leave the grid after its last (first) cell; the
// other keys stay in the cell.

#include <QIcon>
#include <QTableView>

#include <functional>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class TableBlockModel;

class TableGrid final : public QTableView {
    Q_OBJECT

public:
    /// The buttons drawn in the grid.
    enum class Button { none, sort, removeColumn, removeRow };

    TableGrid(TableBlockModel& table, QWidget* parent = nullptr);
    ~TableGrid() override;

    /// Shows the working copy anew (a command, an outside table, another look or zoom): every width
    /// measured again, the cells' fields dropped.
    void reload();
    /// A cell edit went into the working copy: its column may widen or narrow.
    void cellEdited();
    void setEditable(bool editable);

    /// The whole grid's size: every column with the row buttons', every row.
    QSize contentSize() const;

    /// The field of a cell (row −1 is the header row), made when first asked, shown over its cell and,
    /// with `focus`, given the keyboard focus. Null where there is no such cell.
    QLineEdit* openField(int row, int column, bool focus);
    /// The keys go to the first cell (the last with `last`), its text selected, as Tab brings them.
    void focusEdgeCell(bool last);
    /// Where a button is drawn in the viewport; empty when the grid has no such button.
    QRect buttonRect(Button button, int index) const;
    /// The grid was measured anew (its size may have changed).
    Q_SIGNAL void measured();
    /// When set, Ctrl+Z (false) and Ctrl+Shift+Z (true) in the grid and its cells, and their menus'
    /// Undo and Redo, take back the note's latest change, whatever block it was in.
    std::function<void(bool redo)> onHistory;

    /// The symbol a kind of button shows, in the colours of the look the grid was drawn in.
    QIcon buttonIcon(Button button) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    class Model;
    class Painter;
    friend class Painter;

    struct Hit {
        Button button = Button::none;
        int index = -1;
        /// A cell (row −1: header), when the point is on a cell and not on a button.
        std::optional<std::pair<int, int>> cell;
    };

    int headerRows() const;
    int columns() const;
    int bodyRows() const;
    const std::string& text(int row, int column) const;
    /// The width a cell's field asks for.
    int fieldWidth(int row, int column) const;
    void measure();
    void measureColumn(int column);
    /// Gives the columns their widths; lays the view out when one changed or `relayout` asks.
    void applyWidths(bool relayout);
    /// The rectangle of the cell's field, in the viewport.
    QRect fieldRect(int row, int column) const;
    QRect cellRect(int row, int column) const;
    Hit hitAt(const QPoint& point) const;
    void placeField();
    void dropFields();
    /// Moves the field one cell on in reading order; false past either end.
    bool step(bool forward);
    void press(Button button, int index);
    void setHover(Button button, int index);
    void paintCell(QPainter& painter, int row, int column) const;
    void paintButton(QPainter& painter, const QRect& rect, const QIcon& icon, int side, Button button,
                     int index) const;

    TableBlockModel& table_;
    Model* model_;
    bool editable_ = true;

    // Measures at the current zoom and look.
    double zoom_ = 1.0;
    bool dark_ = false;
    int bodyHeight_ = 0;
    int headerHeight_ = 0;
    int fieldHeight_ = 0;
    int headerFieldHeight_ = 0;
    int sortSide_ = 0;
    int removeSide_ = 0;
    int rowSide_ = 0;
    QSize sortSize_;
    QSize removeSize_;
    QSize rowButtonSize_;
    int rowButtonWidth_ = 28;
    QIcon sortIcon_;
    QIcon removeIcon_;
    QIcon rowIcon_;
    /// Field widths by column, then line (the header line first when there is one). A field that leaves
    /// its column at the least width may hold a bound of its width instead (never above that least).
    std::vector<std::vector<int>> widths_;
    std::vector<int> columnWidths_;
    /// The grid's width when it was last shown anew.
    int shownWidth_ = 0;

    std::map<std::pair<int, int>, QLineEdit*> fields_;
    QLineEdit* open_ = nullptr;
    std::pair<int, int> openCell_{0, 0};
    /// A press on a cell goes on to its field until the button is released.
    QLineEdit* forwarding_ = nullptr;
    Button hoverButton_ = Button::none;
    int hoverIndex_ = -1;
    Button pressButton_ = Button::none;
    int pressIndex_ = -1;
};
