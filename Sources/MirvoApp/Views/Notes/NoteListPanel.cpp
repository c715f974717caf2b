/*
 * Stacks a header, the note rows, an empty-list text and a Trash entry in one fixed-width card.
 * The constructor builds these parts once; refresh() then reads the controller's list and shows,
 * hides and refills them, keeping no state of its own between calls. Two independent questions
 * decide what is seen: whether the list shows the Trash, and whether it is empty.
 */
#include "MirvoApp/Views/Notes/NoteListPanel.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Views/Notes/NoteRows.h"
#include "MirvoApp/Views/Notes/TrashParts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NoteListPanel::NoteListPanel(NotesController& notes, const QColor& tint, QWidget* parent)
    : Card(std::nullopt, std::nullopt, Theme::accent(), parent), notes_(notes) {
    setObjectName(QStringLiteral("noteList"));
    Zoom::setFixedWidth(this, 268);
    QVBoxLayout* column = contentLayout();
    Zoom::setSpacing(column, 0);

    header_ = new TrashHeader(notes_, tint, this);
    column->addWidget(header_);

    rows_ = new NoteRows(notes_, tint, this);
    column->addWidget(rows_);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("emptyState"));
    auto* lines = new QVBoxLayout(empty_);
    lines->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(lines, 6);
    emptyTitle_ = new QLabel(empty_);
    emptyTitle_->setObjectName(QStringLiteral("emptyTitle"));
    emptyTitle_->setWordWrap(true);
    Zoom::setFont(emptyTitle_, Theme::Font::bodyBold);
    emptyDetail_ = new QLabel(empty_);
    emptyDetail_->setObjectName(QStringLiteral("emptyDetail"));
    emptyDetail_->setWordWrap(true);
    Zoom::setFont(emptyDetail_, Theme::Font::caption);
    Theme::useSecondaryText(emptyDetail_);
    for (QLabel* label : {emptyTitle_, emptyDetail_}) {
        PageParts::alignLeading(label);
        lines->addWidget(label);
    }
    column->addWidget(empty_);

    entry_ = new TrashEntry(notes_, this);
    column->addWidget(entry_);
    // Has to come last, since refresh() uses the header, rows, empty text and entry made above.
    refresh();
}

void NoteListPanel::refresh() {
    const bool trash = notes_.list().showingTrash();
    const bool empty = notes_.list().notes().empty();
    // The Trash row opens the Trash and the header's "Notes" leaves it, each hiding itself: the focus
    // on one goes to the other, shown in its stead, where it would pass on to the next control.
    const QWidget* focus = window()->focusWidget();
    // Stays null unless the focused button is the one about to hide, so focus elsewhere is left
    // alone.
    QPushButton* takes = nullptr;
    if (trash && focus == entry_->button()) {
        takes = header_->backButton();
    } else if (!trash && focus == header_->backButton()) {
        takes = entry_->button();
    }
    if (takes) {
        // A hidden widget can't take the focus at once, so both are shown briefly; the calls below
        // hide the one not wanted after the focus has left it.
        header_->setVisible(true);
        entry_->setVisible(true);
        takes->setFocus(Qt::OtherFocusReason);
    }
    header_->setVisible(trash);
    if (trash) {
        header_->refresh();
    }
    rows_->setVisible(!empty);
    rows_->rebuild();
    empty_->setVisible(empty);
    if (empty) {
        // The cast relies on the constructor having given this widget a QVBoxLayout. The top
        // margin is 10 under the Trash header and 0 when that header is hidden.
        auto* lines = static_cast<QVBoxLayout*>(empty_->layout());
        Zoom::setMargins(lines, 0, trash ? 10 : 0, 0, 0);
        emptyTitle_->setText(Loc::t(notes_.list().emptyTitle()));
        emptyDetail_->setText(Loc::t(notes_.list().emptyDetail()));
    }
    entry_->setVisible(!trash);
    if (!trash) {
        entry_->refresh();
    }
}
