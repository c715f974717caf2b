#pragma once

// The countdowns page: a card to add a named day, and the list of countdowns with the days left, counted
// again when the day changes while the page is open.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Countdowns/CountdownsModel.h"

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
class QVBoxLayout;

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
    void refresh() override;
    void appear() override;
    void rebuildList();

    CountdownsModel* model_;
    AppModel& app_;
    QColor tint_;
    QLineEdit* title_;
    DateInput* date_;
    QPushButton* add_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    /// The list's revision the rows show; none when they must be made again whatever it is.
    std::optional<std::uint64_t> shownRevision_;
    /// The day the rows were counted from.
    std::string shownDay_;
    std::size_t rowLimit_ = rowsAtOnce;
    std::size_t shownLimit_ = 0;
};
