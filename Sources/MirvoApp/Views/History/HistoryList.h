#pragma once

// The entries of the history page as one list view: an item model over the HistoryModel's entries and
// a delegate that draws each entry's card (glyph, title, summary, date line and the pin, copy, details
// and delete buttons) and answers its clicks and tooltips, so that five hundred entries cost no widget
// each. Only an opened entry has a widget: its detail, a selectable label laid into the card.
//
// The view is as tall as its rows and has no scroll bar of its own: it scrolls with the page, as the
// cards did. Its rows are handed out in pages: the first page when the list is read, the next ones when
// the page is scrolled near their end (showMore), so a keystroke in the search box measures and draws
// only what is near the screen.

#include "MirvoApp/Views/History/HistoryModel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QLabel;

class HistoryListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int pageSize = 25;

    explicit HistoryListModel(HistoryModel& history, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    /// The list was read again: the first page of it is shown.
    void reset();
    /// One more page of the entries read; false when every one is shown already.
    bool showMore();
    const HistoryEntry& entry(int row) const { return history_.entries()[std::size_t(row)]; }

private:
    HistoryModel& history_;
    int shown_ = 0;
};

class HistoryList;

class HistoryDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    /// The buttons of a card, in reading order.
    enum class Button { pin, copy, details, remove };
    static constexpr Button buttons[] = {Button::pin, Button::copy, Button::details, Button::remove};
    /// The button's object name as the cards had it ("pin", "copy", "details", "delete").
    static QString nameOf(Button button);

    /// What a button shows for an entry now.
    struct Face {
        QString symbol;
        QColor color;
        QString help;
    };
    Face face(const HistoryEntry& entry, Button button) const;

    /// Where each part of a card lies, in the view's coordinates, for a row at `rect`.
    struct Geometry {
        QRect card;
        QRect glyph;
        QRect title;
        QRect summary;
        QRect date;
        QRect buttons[4];
        QRect divider;
        QRect detail;
    };

    HistoryDelegate(HistoryModel& history, HistoryList& list);

    Geometry geometry(const HistoryEntry& entry, const QRect& rect) const;
    /// The row's height at the list's width: the card and the space after it.
    int rowHeight(int row) const;
    /// Forgets the measured heights (new width, zoom, list or opened details).
    void forgetHeights() { heights_.clear(); }
    void forgetHeight(std::int64_t id) { heights_.remove(id); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    /// Whether cards copy their frame and glyph from pictures drawn once (the default) or draw every
    /// card anew; and how many such pictures are kept.
    void setCopiesPictures(bool copies);
    int pictures() const { return int(cards_.size() + tiles_.size()); }

    /// What a click on the button of the entry with this id does (nothing once it is gone).
    void act(std::int64_t id, Button button);

    /// The texts of a card as shown.
    QString title(const HistoryEntry& entry) const;
    QString summary(const HistoryEntry& entry) const;
    QString date(const HistoryEntry& entry) const;
    QString detail(const HistoryEntry& entry) const;

private:
    struct Metrics {
        double zoom = 0;
        int width = 0;
        bool rtl = false;
        QFont title;
        QFont summary;
        QFont date;
        int dateHeight = 0;
        QSize button;
        int gap = 0;
        int margin = 0;
        int glyph = 0;
        int spacing = 0;
        int textSpacing = 0;
        int buttonSpacing = 0;
        int detailSpacing = 0;
    };
    const Metrics& metrics() const;
    int textWidth() const;
    int textHeight(const QFont& font, const QString& text, int width, bool wrap = true) const;
    int detailHeight(const HistoryEntry& entry, int width) const;
    Qt::Alignment leading() const;
    const QIcon& icon(const QString& symbol, const QColor& color) const;
    /// The heights of an entry's title and summary at the rows' width, measured once for the entry.
    std::pair<int, int> textHeights(const HistoryEntry& entry, int width) const;
    /// The card's fill and border, and its glyph tile, drawn once and copied onto every card alike.
    void paintCard(QPainter& painter, const Geometry& g, const HistoryEntry& entry, bool dark,
                   bool focused) const;
    const QImage& cardPicture(QSize size, double ratio, bool dark, bool focused) const;
    const QImage& tilePicture(const HistoryEntry& entry, int side, double ratio, bool dark) const;

    struct Measured {
        std::size_t texts = 0; // the title's and summary's hash, so a reused id is measured anew
        int title = 0;
        int summary = 0;
    };
    struct CardPicture {
        QSize size;
        double ratio = 0;
        bool dark = false;
        bool focused = false;
        QImage image;
    };

    HistoryModel& history_;
    HistoryList& list_;
    mutable Metrics metrics_;
    mutable QHash<std::int64_t, int> heights_;
    mutable QHash<std::int64_t, Measured> measured_;
    mutable QHash<std::int64_t, QString> dates_;
    mutable QHash<QString, QIcon> icons_;
    bool copiesPictures_ = true;
    mutable std::vector<CardPicture> cards_;
    mutable QHash<QString, QImage> tiles_;
};

class HistoryList final : public QListView {
    Q_OBJECT

public:
    explicit HistoryList(HistoryModel& history, QWidget* parent = nullptr);

    HistoryListModel& listModel() const { return *model_; }
    HistoryDelegate& delegate() const { return *delegate_; }

    /// The list was read again.
    void reload();
    /// The flags of the entries changed (an opened detail, the copy mark): heights and faces follow.
    void refreshEntries();
    /// Shows the next page of rows; false when all are shown.
    bool showMore();

    /// The row of an entry on show, or -1.
    int rowOf(std::int64_t id) const;
    /// A button of an entry on show, in the viewport's coordinates; empty when it is not on show.
    QRect buttonRect(std::int64_t id, HistoryDelegate::Button button) const;
    /// The opened detail of an entry, if shown.
    QLabel* detailLabel(std::int64_t id) const;
    /// The width the rows are measured at.
    int rowWidth() const;
    /// The button under the mouse, drawn raised.
    std::optional<std::pair<int, HistoryDelegate::Button>> hovered() const { return hovered_; }

    /// The card of a shown row, in the viewport's coordinates (the row without the gap above it).
    QRect cardRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    /// The keyboard moved to a row: the page scrolls so that this part of the view is seen.
    void wantsVisible(const QRect& rect);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitHeight();
    std::optional<std::pair<std::int64_t, HistoryDelegate::Button>> buttonAt(QPoint point) const;
    void placeDetails();
    void setHovered(std::optional<std::pair<int, HistoryDelegate::Button>> hovered);

    HistoryModel& history_;
    HistoryListModel* model_;
    HistoryDelegate* delegate_;
    std::set<std::int64_t> opened_;
    int height_ = 0;
    int measuredWidth_ = -1;
    std::optional<std::pair<int, HistoryDelegate::Button>> hovered_;
    std::optional<std::pair<std::int64_t, HistoryDelegate::Button>> pressed_;
};
