#pragma once

// The calendar page: the row of view tabs, Previous / Today / Next and the copy menu; the heading of the
// period; the view of the chosen scope (the day's facts, or the week, month or year grid); the
// marked-days card with the event field while days are marked; the selected-day card under the grids;
// and the tip line. The page draws what its CalendarPageModel holds and updates its widgets in place
// whenever the model changes; its keys work while it is on screen.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QToolButton>

#include <memory>

class Card;
class CalendarKeys;
class CopyChip;
class MonthGrid;
struct PageContext;
class PillTabs;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class ResultList;
class SymbolButton;
class WeekGrid;
class YearView;

/// A borderless tool button whose symbol follows the page's zoom and appearance.
class CalendarCopyButton final : public QToolButton {
    Q_OBJECT

public:
    explicit CalendarCopyButton(QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    /// As wide as the wider of its two titles, so the copy's "Copied" moves nothing beside it.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void refreshIcon();
    QString symbol_;
};

class CalendarView final : public ModulePage {
    Q_OBJECT

public:
    explicit CalendarView(const PageContext& context, QWidget* parent = nullptr);

    CalendarPageModel& model() const { return *model_; }
    CalendarKeys& keys() const { return *keys_; }

    // The parts, for tests and screenshots.
    PillTabs* tabs() const { return tabs_; }
    QToolButton* copyButton() const { return copy_; }
    QMenu* copyMenu() const { return copyMenu_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* weekendLabel() const { return weekend_; }
    /// The views, each none until it was first shown.
    ResultList* dayView() const { return dayView_; }
    WeekGrid* weekView() const { return weekView_; }
    MonthGrid* monthView() const { return monthView_; }
    YearView* yearView() const { return yearView_; }
    /// None until days were first marked.
    Card* markedCard() const { return markedCard_; }
    QLabel* markedSummaryLabel() const { return markedSummary_; }
    QLineEdit* eventField() const { return eventField_; }
    QPushButton* clearEventButton() const { return clearEvent_; }
    QLabel* eventWarning() const { return eventWarning_; }
    SymbolButton* copyMarkedButton() const { return copyMarked_; }
    QPushButton* copyListButton() const { return copyList_; }
    QPushButton* copyMarkedImageButton() const { return copyMarkedImage_; }
    QPushButton* unmarkAllButton() const { return unmarkAll_; }
    Card* selectedCard() const { return selectedCard_; }
    QLabel* selectedDateLabel() const { return selectedDate_; }
    CopyChip* selectedChip() const { return selectedChip_; }

protected:
    void refresh() override;
    void appear() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeControls();
    QWidget* makeHeading();
    Card* makeMarkedCard();
    /// Makes the marked days' card and puts it in its place on the page.
    void placeMarkedCard();
    Card* makeSelectedCard();
    /// The view of a scope, made and put in place the first time it is needed.
    QWidget* viewOf(CalendarScope scope);
    QWidget* addView(QWidget* view);
    /// Puts the views and the marked days' card, made after the rest of the page, in their place in the
    /// order of the Tab key.
    void orderTabStops();
    void refreshControls();
    void refreshHeading();
    void refreshMarked();
    void refreshSelected();

    CalendarPageModel* model_;
    CalendarKeys* keys_;
    QColor tint_;

    PillTabs* tabs_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* today_ = nullptr;
    QPushButton* next_ = nullptr;
    CalendarCopyButton* copy_ = nullptr;
    QMenu* copyMenu_ = nullptr;
    QAction* summarySeparator_ = nullptr;
    QAction* summaryAction_ = nullptr;

    QLabel* title_ = nullptr;
    QLabel* hijri_ = nullptr;
    QLabel* weekend_ = nullptr;

    QWidget* views_ = nullptr;
    QVBoxLayout* viewsLayout_ = nullptr;
    ResultList* dayView_ = nullptr;
    WeekGrid* weekView_ = nullptr;
    MonthGrid* monthView_ = nullptr;
    YearView* yearView_ = nullptr;

    Card* markedCard_ = nullptr;
    QLabel* markedSummary_ = nullptr;
    QLineEdit* eventField_ = nullptr;
    QPushButton* saveEvent_ = nullptr;
    QPushButton* clearEvent_ = nullptr;
    QLabel* eventWarning_ = nullptr;
    SymbolButton* copyMarked_ = nullptr;
    QPushButton* copyList_ = nullptr;
    QPushButton* copyMarkedImage_ = nullptr;
    QPushButton* unmarkAll_ = nullptr;

    Card* selectedCard_ = nullptr;
    QLabel* selectedDate_ = nullptr;
    QLabel* selectedCaption_ = nullptr;
    CopyChip* selectedChip_ = nullptr;
    QPushButton* openDay_ = nullptr;
    QWidget* holidayRow_ = nullptr;
    QLabel* holiday_ = nullptr;
};
