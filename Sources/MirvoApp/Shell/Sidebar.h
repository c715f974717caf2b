#pragma once

// The sidebar of the main window: a header with the application's mark, name and version, the
// twenty modules in nine titled sections, and a footer pinned below the list with the working week
// and the time zone. Its selection is the model's: clicking a row sets AppModel::selection (which
// stores it), and a selection made anywhere else (the "Go" menu, the calculator's show command)
// shows here at once.

#include "MirvoApp/Base/Module.h"

#include <QWidget>

#include <optional>

class AppModel;
class QLabel;
class QListWidget;
class QListWidgetItem;

class Sidebar : public QWidget {
    Q_OBJECT

public:
    explicit Sidebar(AppModel& model, QWidget* parent = nullptr);

    static constexpr int minimumColumnWidth = 216;
    static constexpr int idealColumnWidth = 234;
    static constexpr int maximumColumnWidth = 280;

    /// What a row of the list holds (stored in its Qt::UserRole).
    enum class RowKind { header, section, module };
    static RowKind kind(const QListWidgetItem* item);
    /// The module of a module row; none for the header and the section titles.
    static std::optional<Module> module(const QListWidgetItem* item);

    QListWidget* list() const { return list_; }
    QLabel* weekendLabel() const { return weekend_; }
    QLabel* timeZoneLabel() const { return timeZone_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void fill();
    void rowSelected();
    void showSelection();
    void updateFooter();

    AppModel& model_;
    QListWidget* list_;
    QLabel* weekend_ = nullptr;
    QLabel* timeZone_ = nullptr;
};
