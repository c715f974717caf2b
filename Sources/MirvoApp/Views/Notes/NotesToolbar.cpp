/*
 * Lays out the notes page's buttons and search field in a wrapping row, with a line for short
 * messages beneath, and wires them to the notes controller. The constructor builds and connects
 * the widgets and then calls refresh() and refreshFlash(), which copy the controller's state into
 * them: the first for the search text and the open note, the second for the message line. The
 * search goes both ways: typing sets it on the list, and refresh() writes it back with signals
 * blocked so that the write does not set it again.
 */
#include "MirvoApp/Views/Notes/NotesToolbar.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Views/Notes/NotesLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

SymbolButton* button(const QString& symbol, const QString& text, const char* name, QWidget* parent) {
    auto* made = new SymbolButton(symbol, text, parent);
    made->setObjectName(QString::fromLatin1(name));
    Zoom::setFont(made, Theme::Font::body);
    return made;
}

} // namespace

NotesToolbar::NotesToolbar(NotesController& notes, const QColor& tint, QWidget* parent)
    : QWidget(parent), notes_(notes), tint_(tint) {
    setObjectName(QStringLiteral("toolbar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new WrappingRow(10, this);
    column->addWidget(row);

    new_ = button(QStringLiteral("square.and.pencil"), Loc::t("New note"), "newNote", row);
    PageParts::fill(new_, tint_);
    NotesLook::colourButton(new_, Qt::white);
    row->addWidget(new_);

    auto* box = new PageParts::SearchBox(Loc::t("Search notes and tables"), row);
    box->setObjectName(QStringLiteral("search"));
    search_ = box->field();
    search_->setObjectName(QStringLiteral("searchField"));
    Zoom::setFixedWidth(search_, 220);
    clearSearch_ = box->clearButton();
    row->addWidget(box);

    // Undo and redo share one widget, so they wrap onto a new line together and refresh() shows or
    // hides them in one call.
    history_ = new QWidget(row);
    auto* pair = new QHBoxLayout(history_);
    pair->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(pair, 4);
    undo_ = button(QStringLiteral("arrow.uturn.backward"), QString(), "undo", history_);
    redo_ = button(QStringLiteral("arrow.uturn.forward"), QString(), "redo", history_);
    pair->addWidget(undo_);
    pair->addWidget(redo_);
    row->addWidget(history_);

    pin_ = button(QStringLiteral("pin"), Loc::t("Pin"), "pin", row);
    row->addWidget(pin_);

    copy_ = new QToolButton(row);
    copy_->setObjectName(QStringLiteral("copyNote"));
    copy_->setText(Loc::t("Copy note"));
    copy_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    copy_->setAutoRaise(true);
    copy_->setPopupMode(QToolButton::InstantPopup);
    const int side = Zoom::scaled(15, this);
    copy_->setIcon(Symbols::icon(QStringLiteral("doc.on.doc"), Theme::accent(), side, layoutDirection()));
    copy_->setIconSize(QSize(side, side));
    Zoom::setFont(copy_, Theme::Font::body);
    copyMenu_ = NotesLook::menuUnder(copy_);
    copyMenu_->setObjectName(QStringLiteral("copyMenu"));
    // The lambdas hold the controller and not the toolbar, and the controller is the receiver too,
    // so their connections end when it does.
    NotesController* controller = &notes_;
    copyMenu_->addAction(Loc::t("Copy note (keeps tables)"), controller,
                         [controller] { controller->copyOpenNote(NotesController::CopyFormat::rich); });
    copyMenu_->addAction(Loc::t("Copy as Markdown"), controller,
                         [controller] { controller->copyOpenNote(NotesController::CopyFormat::markdown); });
    copyMenu_->addAction(Loc::t("Copy as plain text"), controller,
                         [controller] { controller->copyOpenNote(NotesController::CopyFormat::plain); });
    copy_->setMenu(copyMenu_);
    row->addWidget(copy_);

    delete_ = button(QStringLiteral("trash"), Loc::t("Delete"), "delete", row);
    delete_->setToolTip(Loc::t("Move to the Trash \u2014 it can be restored from there"));
    NotesLook::colourButton(delete_, Theme::destructive());
    row->addWidget(delete_);

    // The flash has a line of its own under the buttons, kept while no flash shows: in the row it
    // wrapped onto a new line whenever the row was full, and pushed the page down while it showed.
    flash_ = new SymbolLine(QStringLiteral("checkmark.circle.fill"), {.spacing = 8, .color = tint_},
                            QString(), this);
    flash_->setObjectName(QStringLiteral("flash"));
    flashText_ = flash_->text();
    flashText_->setObjectName(QStringLiteral("flashText"));
    // A child of the message line, so it is out of sight whenever that line is hidden, whatever
    // its own visibility says.
    flashUndo_ = new QToolButton(flash_);
    flashUndo_->setObjectName(QStringLiteral("flashUndo"));
    flashUndo_->setText(Loc::t("Undo"));
    flashUndo_->setAutoRaise(true);
    flashUndo_->setCursor(Qt::PointingHandCursor);
    flashUndo_->setToolTip(Loc::t("Bring it back from the Trash"));
    Zoom::setSystemFont(flashUndo_, Theme::pointSize(Theme::Font::caption), QFont::DemiBold);
    NotesLook::colourButton(flashUndo_, tint_);
    flash_->row()->addWidget(flashUndo_, 0, Qt::AlignVCenter);
    flash_->row()->addStretch(1);
    // Undo keeps its space as well, so the line has the same height with and without it. The casts
    // give the list a single element type.
    for (QWidget* kept : {static_cast<QWidget*>(flash_), static_cast<QWidget*>(flashUndo_)}) {
        QSizePolicy policy = kept->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        kept->setSizePolicy(policy);
    }
    Zoom::setSpacing(column, 6);
    column->addWidget(flash_);

    connect(new_, &QPushButton::clicked, this, &NotesToolbar::newNoteClicked);
    connect(search_, &QLineEdit::textChanged, &notes_.list(), &NoteList::setSearch);
    connect(undo_, &QPushButton::clicked, &notes_.draft(), &NoteDraft::undo);
    connect(redo_, &QPushButton::clicked, &notes_.draft(), &NoteDraft::redo);
    // Pin acts on the note open in the draft and does nothing without one, while Delete below acts
    // on the list's selection.
    connect(pin_, &QPushButton::clicked, controller, [controller] {
        if (const std::optional<Note>& open = controller->draft().note()) {
            controller->togglePin(open->id);
        }
    });
    connect(delete_, &QPushButton::clicked, controller, &NotesController::moveSelectionToTrash);
    connect(flashUndo_, &QToolButton::clicked, controller, &NotesController::undoTrash);
    // Both functions use the widgets without null checks, so they come after all of them have been
    // made.
    refresh();
    refreshFlash();
}

void NotesToolbar::refresh() {
    // When the field and the list already agree, the field is left alone: setText() would send the
    // cursor to the end while the user types.
    if (search_->text() != notes_.list().search()) {
        // New note empties the search; the field follows without reloading again.
        const QSignalBlocker quiet(search_);
        search_->setText(notes_.list().search());
        // With its signals blocked, the field tells no listener of the new text, so the clear
        // button is set by hand.
        clearSearch_->setVisible(!notes_.list().search().isEmpty());
    }
    const bool live = notes_.draft().liveNoteOpen();
    history_->setVisible(live);
    // An empty history disables the button but leaves it in place, so the row does not shift as
    // changes are made and undone.
    const bool canUndo = live && !notes_.draft().past().empty();
    const bool canRedo = live && !notes_.draft().future().empty();
    undo_->setEnabled(canUndo);
    undo_->setToolTip(canUndo ? Loc::t("Undo the last change to this note") : Loc::t("Nothing to undo"));
    redo_->setEnabled(canRedo);
    redo_->setToolTip(canRedo ? Loc::t("Redo") : Loc::t("Nothing to redo"));
    pin_->setVisible(live);
    // `live` is tested first because note() may be empty and must not be dereferenced then; this
    // relies on a live note meaning that note() holds one.
    const bool pinned = live && notes_.draft().note()->pinned;
    pin_->setText(pinned ? Loc::t("Pinned") : Loc::t("Pin"));
    pin_->setSymbol(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    // Copying needs just an open note, live or not; the undo pair, Pin and Delete need a live one.
    copy_->setVisible(notes_.draft().note().has_value());
    delete_->setVisible(live);
}

void NotesToolbar::refreshFlash() {
    const auto& flash = notes_.flash().text();
    flash_->setVisible(flash.has_value());
    if (flash) {
        // A command that did not happen must not look like one that did: the warning, not the tick.
        const bool failed = notes_.flash().failed();
        // Symbol and colour are set for success as well as failure, because the same widgets serve
        // one message after another and would otherwise keep the last warning.
        flash_->symbol()->setName(failed ? QStringLiteral("exclamationmark.triangle.fill")
                                         : QStringLiteral("checkmark.circle.fill"));
        flash_->setColor(failed ? Theme::warning() : tint_);
        flashText_->setText(Loc::t(*flash));
    }
    // Undo depends on whether there are trashed notes to bring back, not on the message text.
    flashUndo_->setVisible(!notes_.flash().trashed().empty());
}
