#pragma once

// The calendar page's year view, one of the four views its scope strip switches between.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QWidget>

#include <array>
#include <vector>

class Card;
class MiniMonthCard;
class QGridLayout;
class SummaryRow;

/// The year view: twelve small months in as many columns as fit, then "The year at a glance", one row
/// per month that opens it. Built once and updated in place by refresh().
class YearView : public QWidget {
    Q_OBJECT

public:
    explicit YearView(CalendarPageModel& model, QWidget* parent = nullptr);
    void refresh();

    const std::array<MiniMonthCard*, 12>& months() const { return months_; }
    /// The summary rows shown, month order.
    std::vector<SummaryRow*> summaryRows() const;
    int columnCount() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrange();

    CalendarPageModel& model_;
    QWidget* monthsBox_;
    QGridLayout* monthsGrid_;
    std::array<MiniMonthCard*, 12> months_{};
    int columns_ = 0;
    Card* summaryCard_;
    std::array<SummaryRow*, 12> summaryRows_{};
    std::array<QWidget*, 12> dividers_{};
};
