#pragma once

// The week, month and year views of the calendar page. Each is built once and updated in place from
// the page's model (`update()`), so moving through periods never rebuilds widgets:
//   WeekGrid   a card of seven tall day tiles under their weekday names, with the counts of working
//              days, weekend days and holidays and the ISO week number;
//   MonthGrid  a card of the month's four to six weeks of day tiles, with a column of ISO week numbers;
//   YearView   twelve small months in as many columns as fit, then "The year at a glance", one row
//              per month that opens it.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class Card;
class DayTile;
class GridText;
class QGridLayout;
class QLabel;

/// A short line of text in a fixed system font, drawn in the secondary or (faint) tertiary colour of the
/// appearance at the moment it paints, centred in a box of a fixed height.
class GridText final : public QWidget {
    Q_OBJECT

public:
    GridText(double points, QFont::Weight weight, bool faint, double height, QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString text_;
    double points_;
    QFont::Weight weight_;
    bool faint_;
    double height_;
};

/// A small coloured dot and "5 working" beside it.
class CountChip : public QWidget {
    Q_OBJECT

public:
    CountChip(const QColor& color, QWidget* parent = nullptr);
    void setText(const QString& text);
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
};

class WeekGrid : public QWidget {
    Q_OBJECT

public:
    explicit WeekGrid(CalendarPageModel& model, QWidget* parent = nullptr);
    void refresh();

    const std::vector<DayTile*>& tiles() const { return tiles_; }
    CountChip* workingChip() const { return working_; }
    CountChip* weekendChip() const { return weekend_; }
    CountChip* holidaysChip() const { return holidays_; }
    QLabel* isoWeekLabel() const { return isoWeek_; }

private:
    CalendarPageModel& model_;
    std::vector<GridText*> headings_;
    std::vector<DayTile*> tiles_;
    CountChip* working_;
    CountChip* weekend_;
    CountChip* holidays_;
    QLabel* isoWeek_;
};

class MonthGrid : public QWidget {
    Q_OBJECT

public:
    explicit MonthGrid(CalendarPageModel& model, QWidget* parent = nullptr);
    void refresh();

    /// The tiles of the weeks shown, row by row (hidden rows left out).
    std::vector<DayTile*> tiles() const;
    /// The number of week rows shown.
    int weekCount() const { return weeks_; }
    /// The ISO week numbers shown, top to bottom.
    QStringList weekNumbers() const;

private:
    CalendarPageModel& model_;
    std::vector<GridText*> headings_;
    std::vector<GridText*> weekLabels_;
    std::vector<std::vector<DayTile*>> rows_;
    int weeks_ = 0;
};

/// The days of one small month, drawn in one piece: the name, the weekday letters and six rows.
class MiniMonthGrid : public QWidget {
    Q_OBJECT

public:
    MiniMonthGrid(CalendarPageModel& model, int month, QWidget* parent = nullptr);
    void refresh();
    int month() const { return month_; }
    const std::vector<std::optional<WeekRow>>& rows() const { return rows_; }
    /// Where a day's number is drawn (for tests: a click there opens the day).
    QRect dayRect(int row, int column) const;
    /// The font of the day numbers, and the side of today's circle: 16 points, or more when two
    /// digits would crowd it.
    static QFont dayFont(bool today, double zoom);
    static double todaySide(double zoom);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// The row and column of the day drawn at `at`; none between and around the days.
    std::optional<std::pair<int, int>> dayAt(QPoint at) const;
    /// Takes the zoom and the font heights again; the drawing and the hit tests read them many times.
    void measure();
    double rowTop(int row) const;
    double columnWidth() const;

    CalendarPageModel& model_;
    int month_;
    double zoom_ = 1;
    double nameHeight_ = 0;
    double lettersHeight_ = 0;
    QString name_;
    QStringList letters_;
    std::vector<std::optional<WeekRow>> rows_;
};

/// A small month's card, drawn as the shared cards are (twelve of them are made with the year view, so
/// each is one widget around its grid): a click that lands on no day of the month opens the month.
class MiniMonthCard : public QWidget {
    Q_OBJECT

public:
    MiniMonthCard(CalendarPageModel& model, int month, QWidget* parent = nullptr);
    MiniMonthGrid* grid() const { return grid_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CalendarPageModel& model_;
    MiniMonthGrid* grid_;
};

/// One month of "The year at a glance", drawn in one piece: the name and the days at the leading edge,
/// the working days, weekend days and holidays at the trailing edge. A click opens the month with its
/// first day selected.
class SummaryRow : public QWidget {
    Q_OBJECT

public:
    explicit SummaryRow(CalendarPageModel& model, QWidget* parent = nullptr);
    void setSummary(const MonthSummary& summary);
    int month() const { return month_; }
    /// The texts shown, leading to trailing: name, days, working, weekend and (when any) holidays.
    QStringList texts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    CalendarPageModel& model_;
    int month_ = 1;
    QString name_;
    QString days_;
    QString working_;
    QString weekend_;
    std::optional<QString> holidays_;
};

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
