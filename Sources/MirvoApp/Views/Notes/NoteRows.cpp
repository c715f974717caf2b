/*
 * Draws the grouped notes as one flat run of items, headings and rows stacked from the top, and
 * turns clicks and keys on them into calls on the controller's list. rebuild() copies the notes
 * into items_, layOut() gives the items their tops and heights, and paintEvent() draws those in
 * the exposed part, making a row's texts when it is first drawn. Hit testing, scrolling and
 * partial redraws share those tops, so items_ must be laid out before any of them. The row the
 * keys are on is kept as a note id, which outlives a rebuild where an index would not.
 */
#include "MirvoApp/Views/Notes/NoteRows.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace {

// Sizes in points, at zoom 1.
constexpr double headingAbove = 10;
constexpr double headingBelow = 4;
constexpr double rowPadX = 10;
constexpr double rowPadY = 8;
constexpr double lineGap = 2;
constexpr double pinSize = 9;
constexpr double pinGap = 5;
constexpr double dateGap = 6;

// The tracking is an absolute distance, so it is multiplied by the zoom along with the font.
// layOut() and paintEvent() both take the font from here, which keeps the height measured equal to
// the height drawn.
QFont headingFont(double zoom) {
    QFont font = Theme::font(Theme::Font::sectionLabel, zoom);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::sectionLabelTracking() * zoom);
    return font;
}

/// A user's text runs in its own direction wherever the row aligns it.
int directionFlag(const QString& text) {
    return textDirectionOf(toStdString(text)) == TextDirection::rightToLeft ? Qt::TextForceRightToLeft
                                                                            : Qt::TextForceLeftToRight;
}

} // namespace

NoteRows::NoteRows(NotesController& notes, const QColor& tint, QWidget* parent)
    : QWidget(parent), notes_(notes), tint_(tint) {
    setObjectName(QStringLiteral("noteRows"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(false);
    // A click on a row takes the keyboard focus, as a list's does: the keys typed next go into no
    // note, and no editor leaving with the note it showed hands the focus to a button. Tab reaches it
    // too, so that a note can be opened without a mouse.
    setFocusPolicy(Qt::StrongFocus);
    rebuild();
}

// The old items are held aside just long enough to find which parts must be drawn again; the texts
// they kept go with them.
void NoteRows::rebuild() {
    std::vector<Item> before = std::move(items_);
    items_.clear();
    // shown() dereferences the calendar when a row is first drawn, so it is set before there are
    // rows to draw.
    calendar_ = notes_.appModel().calendar();
    const std::vector<NoteSummary>& list = notes_.list().notes();
    const std::vector<NoteList::Group> groups = notes_.list().groupedNotes();
    // Room for every row at once: an item cannot be moved without copying (its kept texts hold a
    // font), so each growth of the vector would copy the notes of all rows made so far.
    items_.reserve(list.size() + groups.size());
    for (const NoteList::Group& group : groups) {
        Item heading;
        heading.heading = true;
        heading.title = group.shownTitle().toUpper();
        items_.push_back(std::move(heading));
        // A group's members are indexes into the list, so the list must not change while the items
        // are being made. Headings keep id 0, which is why searches by id test `heading` as well.
        for (const std::size_t index : group.members) {
            const NoteSummary& note = list[index];
            Item row;
            row.id = note.id;
            row.pinned = note.pinned;
            row.lit = notes_.list().isHighlighted(note.id);
            row.note = note;
            items_.push_back(std::move(row));
        }
    }
    layOut();
    // A note that has left the list gives up the keys; one that merely moved keeps them, since its
    // row is looked up by id.
    if (keyRow_ && !indexOf(*keyRow_)) {
        keyRow_.reset();
        update();
    }
    // Another note opened, or one renamed: only the rows that changed are drawn again, not the list.
    const bool samePlaces = std::equal(
        items_.begin(), items_.end(), before.begin(), before.end(),
        [](const Item& now, const Item& was) { return now.top == was.top && now.height == was.height; });
    // std::equal is given both ends, so a different number of items also counts as moved. Past
    // this point the two vectors have the same length, and an old item can be read at the index of
    // a new one.
    if (!samePlaces) {
        update();
        return;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& now = items_[i];
        const Item& was = before[i];
        // The texts drawn follow from the note's, in the calendar and language of the run.
        if (now.heading != was.heading || now.id != was.id || now.lit != was.lit ||
            now.pinned != was.pinned || now.title != was.title || now.note != was.note) {
            // With the places unchanged, redrawing this strip is enough. Two notes that swapped
            // rows differ by id at both indexes, so both strips are drawn again.
            update(0, now.top, width(), now.height);
        }
    }
}

// Fills the row's mutable field on first use and hands out a reference into the item, which is
// good until the next rebuild.
const NoteRows::Shown& NoteRows::shown(const Item& row) const {
    if (!row.shown) {
        const NoteSummary& note = row.note;
        Shown texts;
        texts.title = NoteList::shownTitle(note);
        texts.preview = NoteList::shownPreview(note);
        if (notes_.list().showingTrash()) {
            texts.date =
                Loc::t("Deleted") + QLatin1Char(' ') +
                toQString(CalendarKit::fullDate(note.deletedAt.value_or(note.updatedAt), *calendar_));
        } else {
            texts.date = toQString(CalendarKit::fullDate(note.updatedAt, *calendar_));
        }
        texts.titleDirection = directionFlag(texts.title);
        texts.dateDirection = directionFlag(texts.date);
        texts.previewDirection = directionFlag(texts.preview);
        row.shown = std::move(texts);
    }
    return *row.shown;
}

// Stacks the items without gaps. With headings 30 high and rows 50, a heading and two rows get the
// tops 0, 30 and 80 and a total of 130. The tops rise from item to item, as the binary search in
// rowAt() needs.
void NoteRows::layOut() {
    const double zoom = Zoom::of(this);
    const int headingHeight =
        Zoom::scaled(headingAbove + headingBelow, zoom) + QFontMetrics(headingFont(zoom)).height();
    const int rowHeight = Zoom::scaled(2 * rowPadY + lineGap, zoom) +
                          QFontMetrics(Theme::font(Theme::Font::bodyBold, zoom)).height() +
                          QFontMetrics(Theme::font(Theme::Font::caption, zoom)).height();
    int y = 0;
    for (Item& item : items_) {
        item.top = y;
        item.height = item.heading ? headingHeight : rowHeight;
        y += item.height;
    }
    if (y != height_) {
        height_ = y;
        updateGeometry();
    }
}

QSize NoteRows::sizeHint() const {
    return {Zoom::scaled(200, this), height_};
}

bool NoteRows::event(QEvent* event) {
    // Heights depend on the zoomed fonts, so the tops are worked out again. The texts kept need no
    // clearing: their cuts are checked against the font when drawn.
    if (event->type() == Zoom::changeEvent()) {
        layOut();
        update();
    }
    return QWidget::event(event);
}

QRect NoteRows::rowRect(std::int64_t id) const {
    for (const Item& item : items_) {
        if (!item.heading && item.id == id) {
            return {0, item.top, width(), item.height};
        }
    }
    return {};
}

QStringList NoteRows::headings() const {
    QStringList titles;
    for (const Item& item : items_) {
        if (item.heading) {
            titles << item.title;
        }
    }
    return titles;
}

// Finds the first item that starts below the point and steps back one. With tops 0, 30 and 80, a
// point at 60 finds 80 and steps back to 30. A point above the first item, on a heading or past
// the last row gives null. The pointer goes into items_ and does not outlast a rebuild.
const NoteRows::Item* NoteRows::rowAt(QPoint point) const {
    const auto found = std::upper_bound(items_.begin(), items_.end(), point.y(),
                                        [](int y, const Item& item) { return y < item.top; });
    if (found == items_.begin()) {
        return nullptr;
    }
    const Item& item = *std::prev(found);
    if (item.heading || point.y() >= item.top + item.height) {
        return nullptr;
    }
    return &item;
}

std::optional<std::size_t> NoteRows::indexOf(std::int64_t id) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].heading && items_[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

// The index must be that of a row: a heading would put id 0 into keyRow_. The row left behind is
// redrawn too, or its ring would stay on screen.
void NoteRows::moveKeyRow(std::size_t index) {
    const Item& item = items_[index];
    if (keyRow_) {
        if (const auto was = indexOf(*keyRow_)) {
            update(0, items_[*was].top, width(), items_[*was].height);
        }
    }
    keyRow_ = item.id;
    update(0, item.top, width(), item.height);
    // The page scrolls as a list would, the row with its heading when it is a group's first.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            const int top = index > 0 && items_[index - 1].heading ? items_[index - 1].top : item.top;
            const QPoint from = mapTo(area->widget(), QPoint(0, top));
            const int bottom = mapTo(area->widget(), QPoint(0, item.top + item.height)).y();
            // ensureVisible() takes a point and margins, so the span is given as its middle and
            // half its height, plus 4 to spare. A span from 100 to 150 becomes 125 with a margin
            // of 29, which asks for 96 to 154.
            area->ensureVisible(from.x(), (from.y() + bottom) / 2, 0, (bottom - from.y()) / 2 + 4);
            break;
        }
    }
}

void NoteRows::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The keys start on the open note's row, else on the first.
    std::optional<std::size_t> start;
    // A row the keys were on before comes first, so leaving with Tab and returning resumes there.
    // An empty list gives no start, and the keys stay on nothing.
    if (keyRow_) {
        start = indexOf(*keyRow_);
    }
    if (!start) {
        if (const auto open = notes_.list().selectedID()) {
            start = indexOf(*open);
        }
    }
    for (std::size_t i = 0; !start && i < items_.size(); ++i) {
        if (!items_[i].heading) {
            start = i;
        }
    }
    if (start) {
        moveKeyRow(*start);
    }
}

void NoteRows::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (keyRow_) {
        if (const auto index = indexOf(*keyRow_)) {
            update(0, items_[*index].top, width(), items_[*index].height);
        }
    }
}

void NoteRows::keyPressEvent(QKeyEvent* event) {
    // Indexes of the rows alone, so that a step passes over headings. For heading, row, row,
    // heading, row this holds 1, 2 and 4, and Down from 2 goes to 4.
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].heading) {
            rows.push_back(i);
        }
    }
    const std::optional<std::size_t> at = keyRow_ ? indexOf(*keyRow_) : std::nullopt;
    const auto position = at ? std::find(rows.begin(), rows.end(), *at) : rows.end();
    // Arrows and Enter on the numeric keypad carry KeypadModifier, so it is taken out before the
    // test. With another modifier, or with no rows, the key is left to the base class, which lets
    // it go on to the parent.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (rows.empty() || modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveKeyRow(position == rows.end() || position == rows.begin() ? rows.front() : *std::prev(position));
        break;
    case Qt::Key_Down:
        moveKeyRow(position == rows.end()              ? rows.front()
                   : std::next(position) == rows.end() ? *position
                                                       : *std::next(position));
        break;
    case Qt::Key_Home:
        moveKeyRow(rows.front());
        break;
    case Qt::Key_End:
        moveKeyRow(rows.back());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (keyRow_) {
            notes_.list().select(*keyRow_);
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void NoteRows::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    const QColor primary = Theme::primaryText(dark);
    const QColor secondary = Theme::secondaryText(dark);
    const QFont heading = headingFont(zoom);
    const QFont bold = Theme::font(Theme::Font::bodyBold, zoom);
    const QFont caption = Theme::font(Theme::Font::caption, zoom);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics captionMetrics(caption);
    const int padX = Zoom::scaled(rowPadX, zoom);
    const int padY = Zoom::scaled(rowPadY, zoom);
    const Qt::LayoutDirection direction = layoutDirection();
    // Resolves leading to a fixed left or right from the widget's direction, so the direction
    // forced on a text orders its words without moving it to the other side.
    const int leading = static_cast<int>(QStyle::visualAlignment(direction, Qt::AlignLeading));
    auto visual = [&](const QRect& logical) { return QStyle::visualRect(direction, rect(), logical); };

    const auto fitted = [](Shown::Fitted& kept, const QString& text, const QFont& font,
                           const QFontMetrics& metrics, int width) -> const QString& {
        // A kept width of -1 makes the first call measure. The text is not part of the test
        // because a row's text does not change while its item lives.
        if (kept.width != width || kept.font != font) {
            kept.text = metrics.elidedText(text, Qt::ElideRight, width);
            kept.width = width;
            kept.font = font;
        }
        return kept.text;
    };

    const QRect exposed = event->rect();
    for (const Item& item : items_) {
        if (item.top + item.height < exposed.top() || item.top > exposed.bottom()) {
            continue;
        }
        if (item.heading) {
            const QRect box(0, item.top + Zoom::scaled(headingAbove, zoom), width(),
                            item.height - Zoom::scaled(headingAbove + headingBelow, zoom));
            painter.setFont(heading);
            painter.setPen(secondary);
            painter.drawText(visual(box), leading | Qt::AlignVCenter, item.title);
            continue;
        }
        const Shown& texts = shown(item);
        const bool lit = notes_.list().isHighlighted(item.id);
        const QRect row(0, item.top, width(), item.height);
        if (lit) {
            QPainterPath shape;
            const double radius = 8 * zoom;
            shape.addRoundedRect(QRectF(row), radius, radius);
            painter.fillPath(shape, tint_);
        }
        const QColor titleColor = lit ? QColor(Qt::white) : primary;
        const QColor dateColor = lit ? Theme::withOpacity(Qt::white, 0.85) : secondary;
        const QColor previewColor = lit ? Theme::withOpacity(Qt::white, 0.75) : secondary;

        // First line: the pin, then the title.
        int x = padX;
        const int right = width() - padX;
        const QRect line1(0, item.top + padY, width(), boldMetrics.height());
        if (item.pinned) {
            const int side = Zoom::scaled(pinSize, zoom);
            const QRect pin(x, line1.center().y() - side / 2, side, side);
            Symbols::paint(painter, visual(pin), QStringLiteral("pin.fill"), titleColor, direction);
            x += side + Zoom::scaled(pinGap, zoom);
        }
        painter.setFont(bold);
        painter.setPen(titleColor);
        // At zoom 1 and a width of 240, the title of a pinned note starts at 10 + 9 + 5 = 24 and
        // ends at 230, so it has 206. In a widget too narrow for that, the width stops at 0
        // instead of turning negative.
        const QRect titleBox(x, line1.top(), std::max(0, right - x), line1.height());
        painter.drawText(visual(titleBox), leading | Qt::AlignVCenter | texts.titleDirection,
                         fitted(texts.fittedTitle, texts.title, bold, boldMetrics, titleBox.width()));

        // Second line: the date whole, then as much of the preview as fits.
        const QRect line2(0, line1.bottom() + 1 + Zoom::scaled(lineGap, zoom), width(),
                          captionMetrics.height());
        painter.setFont(caption);
        const int dateWidth = captionMetrics.horizontalAdvance(texts.date);
        const QRect dateBox(padX, line2.top(), dateWidth, line2.height());
        painter.setPen(dateColor);
        painter.drawText(visual(dateBox), leading | Qt::AlignVCenter | texts.dateDirection, texts.date);
        // At zoom 1, a date 70 wide puts the preview at 10 + 70 + 6 = 86; in a width of 240 that
        // leaves 144. A date that uses up the line leaves the preview out.
        const int previewLeft = padX + dateWidth + Zoom::scaled(dateGap, zoom);
        if (previewLeft < right) {
            const QRect previewBox(previewLeft, line2.top(), right - previewLeft, line2.height());
            painter.setPen(previewColor);
            painter.drawText(
                visual(previewBox), leading | Qt::AlignVCenter | texts.previewDirection,
                fitted(texts.fittedPreview, texts.preview, caption, captionMetrics, previewBox.width()));
        }
        if (hasFocus() && keyRow_ == item.id) {
            // The row the keys are on, ringed as every control the keys reach is.
            QPainterPath shape;
            const double radius = 8 * zoom;
            shape.addRoundedRect(QRectF(row), radius, radius);
            Theme::paintFocusRing(painter, shape, dark);
        }
    }
}

void NoteRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Item* item = rowAt(event->position().toPoint());
    if (!item) {
        return;
    }
    // Copied because the calls below can lead to a rebuild, after which the item pointer would no
    // longer be valid.
    const std::int64_t id = item->id;
    // The keys go on from the row clicked.
    moveKeyRow(std::size_t(item - items_.data()));
    // Ctrl stands for the Mac's Command key.
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl is tested first, so Ctrl and Shift together toggle.
        notes_.list().extendSelectionToggling(id);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        notes_.list().extendSelectionThrough(id);
    } else {
        notes_.list().select(id);
    }
}

// Builds the menu for the state at this moment. A row in a multiple selection gets commands for
// the whole selection, while another row gets commands for itself alone, even when other notes are
// selected.
QMenu* NoteRows::contextMenu(std::int64_t id, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("noteMenu"));
    NotesController* notes = &notes_;
    const bool several = notes_.list().isInMultipleSelection(id);
    const auto n = static_cast<qsizetype>(notes_.list().selectedIDs().size());
    // The actions run after this function has returned, so they capture the controller pointer and
    // the id by value. With the controller as receiver, a call still waiting is dropped if the
    // controller is destroyed.
    auto add = [&](const QString& text, const char* name, auto action) {
        QAction* entry = menu->addAction(text);
        entry->setObjectName(QString::fromLatin1(name));
        // The list is rebuilt by the command; let the menu close first.
        connect(entry, &QAction::triggered, notes, action, Qt::QueuedConnection);
        return entry;
    };
    if (notes_.list().showingTrash()) {
        if (several) {
            add(Loc::t(QStringLiteral("Restore %1 notes").arg(n)), "restore",
                [notes] { notes->restoreSelected(); });
            menu->addSeparator();
            add(Loc::t(QStringLiteral("Delete %1 Notes Permanently\u2026").arg(n)), "purge",
                [notes] { notes->askToPurgeSelection(); });
        } else {
            add(Loc::t("Restore"), "restore", [notes, id] {
                // restoreSelected() and askToPurgeSelection() work on the selection, so the note
                // is selected first. Opening the menu alone leaves the selection as it was.
                notes->list().select(id);
                notes->restoreSelected();
            });
            menu->addSeparator();
            add(Loc::t("Delete Permanently\u2026"), "purge", [notes, id] {
                notes->list().select(id);
                notes->askToPurgeSelection();
            });
        }
        return menu;
    }
    if (several) {
        add(Loc::t(QStringLiteral("Move %1 notes to Trash").arg(n)), "trash",
            [notes] { notes->moveSelectionToTrash(); });
        add(Loc::t(QStringLiteral("Pin %1 notes").arg(n)), "pin", [notes] { notes->setPinned(true); });
        add(Loc::t(QStringLiteral("Unpin %1 notes").arg(n)), "unpin", [notes] { notes->setPinned(false); });
        menu->addSeparator();
        add(Loc::t(QStringLiteral("Copy %1 notes").arg(n)), "copy", [notes] { notes->copySelected(); });
        return menu;
    }
    // Can be null when the id is not listed; the entry then reads Pin. Duplicate and pin take the
    // id and leave the selection alone.
    const NoteSummary* note = notes_.list().listed(id);
    add(Loc::t("Duplicate"), "duplicate", [notes, id] { notes->duplicate(id); });
    add(note && note->pinned ? Loc::t("Unpin") : Loc::t("Pin"), "pin", [notes, id] { notes->togglePin(id); });
    menu->addSeparator();
    add(Loc::t("Move to Trash"), "trash", [notes, id] {
        notes->list().select(id);
        notes->moveSelectionToTrash();
    });
    return menu;
}

void NoteRows::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard, the menu of the row the keys are on.
    if (event->reason() == QContextMenuEvent::Keyboard && keyRow_) {
        if (const auto index = indexOf(*keyRow_)) {
            const Item& row = items_[*index];
            QMenu* menu = contextMenu(row.id, this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(QPoint(width() / 2, row.top + row.height / 2)));
            return;
        }
    }
    const Item* item = rowAt(event->pos());
    if (!item) {
        return;
    }
    QMenu* menu = contextMenu(item->id, this);
    // popup() returns at once, so the menu cannot be a local; it lives until it closes and then
    // deletes itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
