#pragma once

// The working copy behind a table block's editor, without widgets. Every edit and command changes the
// copy at once; the copy reaches the note (onPublish) 0.35 s after the last cell edit, so typing does
// not rewrite the note on every keystroke, and at once after any other command, taking a waiting cell
// edit along in the same write. A table the page hands in while an edit waits is not taken over: the
// waiting edit is newer and is written over it.

#include "MirvoApp/Base/Debounce.h"
#include "MirvoCore/Notes/GridTable.h"
#include "MirvoCore/Notes/Note.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class Scheduler;

class TableBlockModel final : public QObject {
    Q_OBJECT

public:
    /// The pause after the last cell edit before the copy is published.
    static constexpr double publishDelay = 0.35;
    /// Cell edits that never pause that long are published this long after the first of them anyway.
    static constexpr double longestPublishDelay = 1.0;
    /// The numbering column's header.
    static constexpr const char* numberHeader = "#";

    /// The forms of the copy menu.
    enum class Copy { table, image, markdown, tabSeparated };
    /// Puts a picture of the table on the clipboard; false when no picture could be made.
    using ImageCopier = std::function<bool(const DataTable&)>;

    explicit TableBlockModel(std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    ~TableBlockModel() override;

    /// The working copy.
    const GridTable& local() const { return local_; }
    /// The table as the page last had it from us or gave it to us.
    const GridTable& published() const { return grid_; }
    /// An outside table (the block as the note holds it): taken over unless a cell edit waits.
    void setGrid(const GridTable& grid);
    /// A cell edit waits for its publish.
    bool isPending() const { return publish_.pending(); }
    /// The direction of the next sort, shared by every column.
    bool ascending() const { return ascending_; }
    /// Right to left when the cells hold more right-to-left letters than left-to-right ones.
    TextDirection direction() const;

    // Cell edits: published after the pause.
    void editHeader(int column, const std::string& text);
    void editCell(int row, int column, const std::string& text);

    // Commands: published at once.
    void addRow();
    void addColumn();
    void removeRow(int row);
    void removeColumn(int column);
    void toggleHeader();
    void flip();
    /// Numbers the rows under "#", or removes the numbering column when the rows are numbered.
    void toggleNumbering();
    /// Sorts by one column in the shared direction, then turns the direction round.
    void sort(int column);

    /// Publishes the working copy now when it differs from the page's table; cancels a waiting publish.
    void publishNow();

    struct Copied {
        /// What to flash, in English.
        QString message;
        /// Nothing reached the clipboard.
        bool failed = false;
    };
    /// Puts the working copy (waiting edits included) on the clipboard in one form.
    Copied copy(Copy form);
    /// Replaces the picture maker (tests make it fail).
    void setImageCopier(ImageCopier copier) { copyImage_ = std::move(copier); }

    /// "3 rows × 1 column", in the interface language.
    static QString sizeText(std::size_t rows, std::size_t columns);

    /// The page's write of the block.
    std::function<void(const GridTable&)> onPublish;

signals:
    /// The copy changed other than by a cell edit (a command, an outside table): show it anew.
    void tableChanged();
    /// A cell edit went into the copy; the fields already show it, the direction may have turned.
    void cellEdited();

private:
    void schedulePublish();
    void cancelPublish();
    void publish();
    /// After a command: show the copy and publish it.
    void commit();

    std::shared_ptr<Scheduler> scheduler_;
    GridTable local_;
    GridTable grid_;
    bool ascending_ = true;
    Debounce publish_{scheduler_, this};
    ImageCopier copyImage_;
};
