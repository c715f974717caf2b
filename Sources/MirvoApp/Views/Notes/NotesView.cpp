#include "MirvoApp/Views/Notes/NotesView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NoteAttaching.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/Views/Notes/FormatBar.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NoteListPanel.h"
#include "MirvoApp/Views/Notes/NotesLook.h"
#include "MirvoApp/Views/Notes/NotesToolbar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <initializer_list>

#include <utility>

NotesView::NotesView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::notes, parent), notes_(new NotesController(context.model, context.scheduler, this)),
      format_(new RichTextController(this)) {
    const QColor tint = Module(Module::notes).tint().color();
    QVBoxLayout* page = content();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 14);

    toolbar_ = new NotesToolbar(*notes_, tint, body);
    stack->addWidget(toolbar_);

    auto* row = new QWidget(body);
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(columns, 16);
    list_ = new NoteListPanel(*notes_, tint, row);
    column_ = new NoteColumn(*notes_, *format_, tint, row);
    attaching_ = new NoteAttaching(*notes_, *format_, {}, this);
    column_->setAttaching(attaching_);
    formatBar_ = new FormatBar(*format_, *attaching_, tint);
    column_->setFormatBar(formatBar_);
    formatBar_->keepOpaqueWhileOpen(column_->pasteMenu());
    columns->addWidget(list_, 0, Qt::AlignTop);
    columns->addWidget(column_, 1, Qt::AlignTop);
    stack->addWidget(row);

    stack->addWidget(
        new InfoNote(QStringLiteral("Paste tabular text anywhere in a note and it becomes a table on its own "
                                    "\u2014 tab-separated straight "
                                    "from a spreadsheet, CSV, semicolons, markdown pipe tables, or columns "
                                    "lined up with spaces. Prose is "
                                    "left as prose. The Paste menu can also bring text in plain "
                                    "(Ctrl+Alt+Shift+V), tidied up, as a table "
                                    "or as a list. Deleted notes wait in the Trash until you empty it.")));
    // Room the parts do not take goes below them: when a note much shorter than the last one is shown,
    // the page is laid out once at its old height first, and the list and the note then stay in place
    // instead of being moved to the middle and back (which would have the whole page drawn again).
    stack->addStretch(1);
    page->addWidget(body);
    page->addStretch(1);

    // The containers between the page's scroll area and the note's blocks paint nothing of their own
    // (the chrome paints the background behind them). Anchored at their corner, they are not drawn again
    // whole when the open note changes their height: only what moved, changed or came into view is, so
    // leaving a long note does not redraw the toolbar, the list and the format bar.
    for (QWidget* container :
         std::initializer_list<QWidget*>{chrome()->scrollArea()->widget(), chrome()->content(), body, row}) {
        container->setAttribute(Qt::WA_StaticContents);
    }

    // As in a word processor, a click on the page's controls or on the page itself (a margin, a label,
    // a gap between buttons) leaves the keyboard focus in the paragraph being written: the buttons take
    // it from Tab alone, and the page's scroll area, as on every page, takes it from neither. The note
    // list takes the focus when a row is clicked, so no editor that goes with the note it showed hands
    // the focus to a button.
    for (QWidget* part : std::initializer_list<QWidget*>{toolbar_, list_, column_}) {
        NotesLook::leaveFocusOnClick(part);
    }

    // A command often changes the list and the open note in several steps; the list and the column are
    // rebuilt once, after it.
    NoteDraft* draft = &notes_->draft();
    connect(&notes_->list(), &NoteList::listChanged, this, [this] {
        toolbar_->refresh();
        later(listStale_);
    });
    connect(draft, &NoteDraft::openNoteChanged, this, [this] {
        toolbar_->refresh();
        later(columnStale_);
    });
    connect(draft, &NoteDraft::draftEdited, this, [this] {
        if (!columnStale_) {
            column_->follow();
        }
    });
    connect(toolbar_, &NotesToolbar::newNoteClicked, this, &NotesView::newNote);
    connect(draft, &NoteDraft::historyChanged, toolbar_, &NotesToolbar::refresh);
    connect(&notes_->flash(), &NoteFlash::changed, toolbar_, &NotesToolbar::refreshFlash);
    connect(notes_, &NotesController::purgeChanged, this, [this] {
        if (notes_->purge() && !confirmation_) {
            showConfirmation();
        } else if (!notes_->purge() && confirmation_) {
            confirmation_->close();
        }
    });

    // The list is read and the first note opened before the page is on screen: the toolbar's buttons
    // and the list's rows then appear with it, instead of each button or part that appears on a shown
    // page having the whole page laid out again.
    notes_->list().load(false);
    catchUp();
    readBeforeShowing_ = true;
}

NotesView::~NotesView() {
    // A recording must not be lost with the page: it goes into the open note, through its editor.
    attaching_->finishRecording();
    // The controller is this page's first child and goes first: the editors hand over what they hold
    // now, and the controller writes it on its way out.
    for (const QObject* part :
         std::initializer_list<const QObject*>{notes_, &notes_->list(), &notes_->draft(), &notes_->flash()}) {
        disconnect(part, nullptr, this, nullptr);
    }
    column_->shutDown();
}

void NotesView::later(bool& stale) {
    const bool posted = listStale_ || columnStale_;
    stale = true;
    if (!posted) {
        QMetaObject::invokeMethod(this, &NotesView::catchUp, Qt::QueuedConnection);
    }
}

void NotesView::catchUp() {
    if (std::exchange(listStale_, false)) {
        list_->refresh();
    }
    if (std::exchange(columnStale_, false)) {
        column_->follow();
    }
}

void NotesView::newNote() {
    const std::optional<Note>& before = notes_->draft().note();
    const std::int64_t was = before ? before->id : -1;
    notes_->newNote();
    const std::optional<Note>& made = notes_->draft().note();
    if (!made || made->id == was) {
        return; // the store made no note
    }
    // Shown now rather than after the command, so that the caret can go into it: the next keys are
    // the note's first words.
    catchUp();
    column_->focusFirstTextBlock();
}

void NotesView::appear() {
    if (std::exchange(readBeforeShowing_, false)) {
        return;
    }
    notes_->list().load(false);
}

void NotesView::showConfirmation() {
    const NotesController::Purge purge = *notes_->purge();
    // The question is the dialog's text; the title bar, which a window manager elides within the
    // small dialog's width and its own buttons, names the action alone.
    auto* box = new QMessageBox(QMessageBox::Warning, Loc::t(purge.confirmLabel()), Loc::t(purge.title()),
                                QMessageBox::NoButton, this);
    box->setInformativeText(Loc::t("This cannot be undone."));
    box->setObjectName(QStringLiteral("confirmPurge"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* confirm = box->addButton(Loc::t(purge.confirmLabel()), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirm"));
    QPushButton* cancel = box->addButton(Loc::t("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, notes_, [this, box, confirm, purge] {
        // Only the deletion that was asked about is carried out.
        if (box->clickedButton() == confirm && notes_->purge() && notes_->purge()->id() == purge.id()) {
            notes_->carryOut(purge);
        } else {
            notes_->cancelPurge();
        }
    });
    confirmation_ = box;
    box->open();
}
