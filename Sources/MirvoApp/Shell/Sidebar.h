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

    /// The heights of a module row and a section title: roomy while the whole list fits, as much
    /// tighter as the window needs when it is short (so twenty modules fit at 800 points, in Arabic
    /// too), and the list scrolls, keeping the selected row in view, only when even the tightest rows
    /// do not fit.
    struct RowHeights {
        int module;
        int section;
    };
    /// Draws every module's tile at the size the rows show it, `scale` device pixels per point, for
    /// the rows to take instead of drawing them. Safe on any thread: start-up calls it beside the main
    /// thread while the window is built, so that the first picture finds them drawn.
    static void prepareGlyphs(double scale, Qt::LayoutDirection direction);

    static constexpr RowHeights roomyRows{30, 28};
    static constexpr RowHeights tightRows{23, 19};
    RowHeights rowHeights() const { return rows_; }
    /// Whether the list shows its focus: it has the focus, and not from a click (a row chosen with the
    /// mouse stays in the quiet highlight of every other state).
    bool showsListFocus() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void fill();
    void rowSelected();
    void showSelection();
    void updateFooter();
    void fitRows();

    AppModel& model_;
    QListWidget* list_;
    QLabel* weekend_ = nullptr;
    QLabel* timeZone_ = nullptr;
    RowHeights rows_ = roomyRows;
    bool clicked_ = false;
};
