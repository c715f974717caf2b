#pragma once

// The page of saved results: a search box and a module filter, the count line and "Clear unpinned",
// then one card per entry with its pin, copy, details and delete buttons, or a card saying why the list
// is empty. The page draws what its HistoryModel holds and rebuilds the entry cards whenever it changes.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/History/HistoryModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class AppModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Scheduler;

class HistoryView final : public ModulePage {
    Q_OBJECT

public:
    explicit HistoryView(AppModel& model, QWidget* parent = nullptr,
                         std::shared_ptr<Scheduler> scheduler = nullptr);

    HistoryModel& model() const { return *model_; }
    QLineEdit* searchField() const { return search_; }
    QToolButton* clearSearchButton() const { return clearSearch_; }
    QComboBox* moduleFilter() const { return filter_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* clearButton() const { return clear_; }
    /// The open confirmation of "Clear unpinned", if any.
    QMessageBox* confirmation() const { return confirmation_; }
    /// The cards below "Find": the empty-state card, or one card per entry.
    QWidget* listArea() const { return list_; }
    /// The card of an entry on show; its buttons are named "pin", "copy", "details" and "delete".
    QWidget* entryCard(std::int64_t id) const;

private:
    void refresh() override;
    void appear() override;
    void rebuildList();
    QWidget* makeEntryCard(const HistoryEntry& entry);
    QWidget* makeEmptyCard();
    void showConfirmation();

    HistoryModel* model_;
    QLineEdit* search_;
    QToolButton* clearSearch_;
    QComboBox* filter_;
    QLabel* count_;
    QPushButton* clear_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QPointer<QMessageBox> confirmation_;
};
