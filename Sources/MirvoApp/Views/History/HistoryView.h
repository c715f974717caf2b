#pragma once

// The page of saved results: a search box and a module filter, the count line and "Clear unpinned",
// then one card per entry with its pin, copy, details and delete buttons (drawn by the HistoryList), or
// a card saying why the list is empty. The page draws what its HistoryModel holds.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/History/HistoryList.h"
#include "MirvoApp/Views/History/HistoryModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

struct PageContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class HistoryView final : public ModulePage {
    Q_OBJECT

public:
    explicit HistoryView(const PageContext& context, QWidget* parent = nullptr);

    HistoryModel& model() const { return *model_; }
    QLineEdit* searchField() const { return search_; }
    QToolButton* clearSearchButton() const { return clearSearch_; }
    QComboBox* moduleFilter() const { return filter_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* clearButton() const { return clear_; }
    /// The open confirmation of "Clear unpinned", if any.
    QMessageBox* confirmation() const { return confirmation_; }
    /// The cards below "Find": the empty-state card, or the list of entries.
    QWidget* listArea() const { return list_; }
    HistoryList* entries() const { return entries_; }

private:
    void refresh() override;
    void appear() override;
    void makeEmptyCard();
    void showConfirmation();
    /// Hands the list more rows while its end is less than a screen below what the page shows.
    void fillScreen();

    HistoryModel* model_;
    QLineEdit* search_;
    QToolButton* clearSearch_;
    QComboBox* filter_;
    QLabel* count_;
    QPushButton* clear_;
    QWidget* list_;
    QWidget* empty_ = nullptr;
    QLabel* emptyHeading_ = nullptr;
    QLabel* emptyExplanation_ = nullptr;
    HistoryList* entries_;
    std::uint64_t shownGeneration_ = 0;
    QPointer<QMessageBox> confirmation_;
};
