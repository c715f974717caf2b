#pragma once

// The countdowns page: a card to add a named day, and the list of countdowns with the days left, counted
// again when the day changes while the page is open.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Countdowns/CountdownsModel.h"

#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppModel;
class DateInput;
struct PageContext;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

class CountdownsView final : public ModulePage {
    Q_OBJECT

public:
    explicit CountdownsView(const PageContext& context, QWidget* parent = nullptr);

    CountdownsModel& model() const { return *model_; }
    QLineEdit* titleField() const { return title_; }
    QPushButton* addButton() const { return add_; }
    /// The rows ("countdown" objects with "title", "date", "days", "detail" and "remove" children), or
    /// the "empty" text; under the rows, while some are not shown yet, the "more" line with its "note"
    /// and its "showMore" button.
    QWidget* list() const { return list_; }

    /// How many rows are made at once: a list of thousands is shown this many at a time, so that the
    /// page opens at once whatever it holds; "Show more" adds as many again.
    static constexpr std::size_t rowsAtOnce = 200;

private:
    /// The space of the rows not made yet, below those made (see rebuildList).
    class Unmade;
    /// A row's sizes as its layout gives them, measured before the row is made.
    struct RowSize {
        QSize hint;
        QSize minimum;
    };

    void refresh() override;
    void appear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    /// Where row `row` ends in the list (every row above it laid out at its size).
    int bottomOf(std::size_t row) const;
    void rebuildList();
    /// Gives the space of the unmade rows their sizes.
    void sizeUnmade();
    /// Measures every row again (the page's zoom changed).
    void measureUnmade();
    /// Makes the row of `item` with `values`, a child of the list not yet put into it.
    QWidget* makeRow(const CountdownsModel::Item& item, const CountdownsModel::Row& values);
    /// Sets the measuring row to `values` and reads its sizes.
    RowSize measure(const CountdownsModel::Row& values);
    /// Gives a row's bin the size of the list's other bins.
    void keepIconSide(QToolButton* remove) const;
    /// Makes the rows not made yet that stand above `bottom` (in the list's coordinates), in order.
    void makeRowsAbove(int bottom);
    /// Makes the rows that the view shows, or a screen below it will.
    void fillView();
    /// The focus came to the unmade rows' space by Tab or Shift+Tab: it goes on to the row it would have
    /// come to if every row were made.
    void passFocus(bool forward);
    /// Gives the focus to the bin of row `row` (made first if need be), or to the title when the list
    /// has no row.
    void focusRow(std::size_t row);

    CountdownsModel* model_;
    AppModel& app_;
    QColor tint_;
    QLineEdit* title_;
    DateInput* date_;
    QPushButton* add_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    /// The rows made, from the top of the list; the rest of the rows shown wait in `unmade_`.
    std::vector<QWidget*> rows_;
    /// The size of every row the list shows (made or not), as its layout will give it.
    std::vector<RowSize> sizes_;
    Unmade* unmade_ = nullptr;
    /// The line with "Show more", when some rows are not shown yet.
    QWidget* more_ = nullptr;
    QWidget* measuring_ = nullptr;
    bool rebuilding_ = false;
    /// The side of the bins of the rows, at the zoom the list was made at.
    int iconSide_ = 0;
    /// The secondary colour when the list was made.
    QColor secondary_;
    /// The list's revision the rows show; none when they must be made again whatever it is.
    std::optional<std::uint64_t> shownRevision_;
    /// The day the rows were counted from.
    std::string shownDay_;
    std::size_t rowLimit_ = rowsAtOnce;
    std::size_t shownLimit_ = 0;
};
