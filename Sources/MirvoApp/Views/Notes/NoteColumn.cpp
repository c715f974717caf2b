#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NotesLook.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NoteAttaching.h"
#include "MirvoApp/NoteEditor/NotePasting.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/Views/Notes/TableBlockEditor.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoApp/Views/Notes/TrashParts.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Text/Unicode.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

QString counts(const Note& note) {
    // Built as it reads, in every language: "12 words · 2 tables".
    const std::size_t words = note.wordCount();
    QString text = QString::number(words) + (words == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
    if (const std::size_t tables = note.tableCount(); tables > 0) {
        text += QStringLiteral(" \u00B7 ") + QString::number(tables) +
                (tables == 1 ? QStringLiteral(" table") : QStringLiteral(" tables"));
    }
    return text;
}

} // namespace

NoteColumn::NoteColumn(NotesController& notes, RichTextController& format, const QColor& tint,
                       QWidget* parent)
    : QWidget(parent), notes_(notes), format_(format), tint_(tint) {
    setObjectName(QStringLiteral("noteColumn"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeNothingSelected());

    note_ = new QWidget(this);
    auto* stack = new QVBoxLayout(note_);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 12);
    stack->addWidget(makeHeader());
    banner_ = new TrashBanner(notes_, tint_, note_);
    stack->addWidget(banner_);
    stack->addWidget(makeBarSlot());
    stack->addWidget(makeBlocksCard());
    stack->addWidget(makeAddRow());
    // Room the parts do not take goes below them, never into them: a note much shorter than the last
    // one is laid out once at the old height first, which would otherwise stretch the header, the
    // format bar and the add row to thousands of pixels and draw them all again.
    stack->addStretch(1);
    layout->addWidget(note_);
    // Neither paints anything of its own: when another note changes their height, only what moved or
    // changed inside is drawn again (the format bar and the header stay as they are).
    setAttribute(Qt::WA_StaticContents);
    note_->setAttribute(Qt::WA_StaticContents);

    notes_.draft().setPublishHook([this] { publishAll(); });
    follow();
}

Card* NoteColumn::makeNothingSelected() {
    nothing_ = new Card(std::nullopt, std::nullopt, Theme::accent(), this);
    nothing_->setObjectName(QStringLiteral("nothingSelected"));
    QVBoxLayout* lines = nothing_->contentLayout();
    Zoom::setSpacing(lines, 6);
    auto* title = new QLabel(Loc::t("Nothing selected"), nothing_);
    Zoom::setFont(title, Theme::Font::title);
    auto* detail = new QLabel(Loc::t("Pick a note on the left, or make a new one."), nothing_);
    detail->setWordWrap(true);
    Zoom::setFont(detail, Theme::Font::body);
    Theme::useSecondaryText(detail);
    for (QLabel* label : {title, detail}) {
        PageParts::alignLeading(label);
        lines->addWidget(label);
    }
    return nothing_;
}

QWidget* NoteColumn::makeHeader() {
    auto* header = new QWidget(note_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    date_ = new QLabel(header);
    date_->setObjectName(QStringLiteral("changed"));
    counts_ = new QLabel(header);
    counts_->setObjectName(QStringLiteral("counts"));
    for (QLabel* label : {date_, counts_}) {
        label->setTextFormat(Qt::PlainText);
        Zoom::setFont(label, Theme::Font::caption);
        Theme::useSecondaryText(label);
    }
    headerRow->addWidget(date_, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    headerRow->addWidget(counts_, 0, Qt::AlignVCenter);
    return header;
}

QWidget* NoteColumn::makeBarSlot() {
    // The format bar's place: over the blocks of a live note.
    barSlot_ = new QWidget(note_);
    barSlot_->setObjectName(QStringLiteral("formatBarSlot"));
    auto* slotLayout = new QVBoxLayout(barSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    barSlot_->hide();
    return barSlot_;
}

Card* NoteColumn::makeBlocksCard() {
    blocksCard_ = new Card(std::nullopt, std::nullopt, Theme::accent(), note_);
    blocksCard_->setObjectName(QStringLiteral("blocks"));
    blocks_ = blocksCard_->contentLayout();
    Zoom::setSpacing(blocks_, 10);

    more_ = new QWidget(blocksCard_->content());
    more_->setObjectName(QStringLiteral("more"));
    auto* moreLine = new QHBoxLayout(more_);
    moreLine->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(moreLine, 12);
    moreLabel_ = PageParts::bodyLabel(QString(), more_, true);
    moreLabel_->setObjectName(QStringLiteral("note"));
    showMore_ = new QPushButton(Loc::t("Show more"), more_);
    showMore_->setObjectName(QStringLiteral("showMore"));
    Zoom::setFont(showMore_, Theme::Font::body);
    connect(showMore_, &QPushButton::clicked, this, &NoteColumn::showMore);
    moreLine->addWidget(moreLabel_, 1);
    moreLine->addWidget(showMore_, 0, Qt::AlignVCenter);
    more_->hide();
    return blocksCard_;
}

QWidget* NoteColumn::makeAddRow() {
    addRow_ = new QWidget(note_);
    addRow_->setObjectName(QStringLiteral("addRow"));
    auto* row = new QHBoxLayout(addRow_);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 8);
    addParagraph_ = new SymbolButton(QStringLiteral("text.alignleft"), Loc::t("Add paragraph"), addRow_);
    addParagraph_->setObjectName(QStringLiteral("addParagraph"));
    addTable_ = new SymbolButton(QStringLiteral("tablecells.badge.ellipsis"), Loc::t("Add table"), addRow_);
    addTable_->setObjectName(QStringLiteral("addTable"));
    connect(addParagraph_, &QPushButton::clicked, this, [this] { addBlock(NoteDraft::newParagraph()); });
    connect(addTable_, &QPushButton::clicked, this, [this] { addBlock(NoteDraft::newTable()); });
    makePasteButton();
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{addParagraph_, addTable_, paste_}) {
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return addRow_;
}

void NoteColumn::makePasteButton() {
    paste_ = new QToolButton(addRow_);
    paste_->setObjectName(QStringLiteral("paste"));
    paste_->setText(Loc::t("Paste"));
    paste_->setToolTip(Loc::t("Paste at the caret, or at the end of the note. The arrow offers plain text, a "
                              "clean-up, a table or a list."));
    paste_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    paste_->setPopupMode(QToolButton::MenuButtonPopup);
    const int side = Zoom::scaled(15, this);
    paste_->setIcon(
        Symbols::icon(QStringLiteral("doc.on.clipboard"), Theme::accent(), side, layoutDirection()));
    paste_->setIconSize(QSize(side, side));
    Zoom::setFont(paste_, Theme::Font::body);
    pasteMenu_ = NotesLook::menuUnder(paste_);
    pasteMenu_->setObjectName(QStringLiteral("pasteMenu"));
    using NotePasting::Kind;
    auto pasting = [this](NotePasting::PasteKind kind) {
        return [this, kind] { NotePasting::paste(notes_, format_, kind); };
    };
    pasteMenu_->addAction(Loc::t("Paste"), this, pasting({Kind::standard}));
    pasteMenu_->addAction(Loc::t(QStringLiteral("Paste as Plain Text  Ctrl+Alt+Shift+V")), this,
                          pasting({Kind::plainText}));
    pasteMenu_->addAction(Loc::t("Paste and Clean Up"), this, pasting({Kind::cleanUp}));
    pasteMenu_->addSeparator();
    pasteMenu_->addAction(Loc::t("Paste as Table"), this, pasting({Kind::asTable}));
    QMenu* lists = pasteMenu_->addMenu(Loc::t("Paste as List"));
    lists->setObjectName(QStringLiteral("pasteAsList"));
    lists->addAction(Loc::t("Bulleted"), this, pasting({Kind::asList, NotePaste::ListShape::bulleted}));
    lists->addAction(Loc::t("Numbered"), this, pasting({Kind::asList, NotePaste::ListShape::numbered}));
    lists->addAction(Loc::t("Checklist"), this, pasting({Kind::asList, NotePaste::ListShape::checklist}));
    paste_->setMenu(pasteMenu_);
    connect(paste_, &QToolButton::clicked, this, pasting({Kind::standard}));
}

NoteColumn::~NoteColumn() {
    shutDown();
}

void NoteColumn::setFormatBar(QWidget* bar) {
    if (bar_) {
        bar_->deleteLater();
    }
    bar_ = bar;
    if (bar_) {
        barSlot_->layout()->addWidget(bar_);
    }
    follow();
}

void NoteColumn::setAttaching(NoteAttaching* attaching) {
    attaching_ = attaching;
}

void NoteColumn::focusFirstTextBlock() {
    for (const Entry& entry : entries_) {
        if (auto* text = qobject_cast<TextBlockEditor*>(entry.editor)) {
            BlockTextView* view = text->textView();
            view->setFocus(Qt::OtherFocusReason);
            view->moveCursor(QTextCursor::Start);
            return;
        }
    }
}

void NoteColumn::addBlock(NoteBlock block) {
    const Uuid id = block.id;
    notes_.draft().appendBlock(std::move(block));
    // Its editor now, not after the command, so that the keys that follow go to it.
    follow();
    BlockEditor* made = editor(id);
    if (!made) {
        return;
    }
    if (auto* text = qobject_cast<TextBlockEditor*>(made)) {
        text->textView()->setFocus(Qt::OtherFocusReason);
        text->textView()->moveCursor(QTextCursor::Start);
    } else if (auto* table = qobject_cast<TableBlockEditor*>(made)) {
        table->focusFirstCell();
    }
}

bool NoteColumn::releaseFocus(BlockEditor* editor) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !editor->isAncestorOf(focus)) {
        return false;
    }
    focus->clearFocus();
    return true;
}

void NoteColumn::refocusNear(std::size_t index) {
    BlockTextView* before = nullptr;
    BlockTextView* after = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (auto* text = qobject_cast<TextBlockEditor*>(entries_[i].editor)) {
            if (i < index) {
                before = text->textView();
            } else if (!after) {
                after = text->textView();
            }
        }
    }
    if (BlockTextView* view = before ? before : after) {
        view->setFocus(Qt::OtherFocusReason);
        view->moveCursor(before ? QTextCursor::End : QTextCursor::Start);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void NoteColumn::publishAll() {
    // A publish may come back through follow(); the list is copied first.
    const std::vector<Entry> entries = entries_;
    for (const Entry& entry : entries) {
        entry.editor->publishPending();
    }
}

void NoteColumn::shutDown() {
    if (shutDown_) {
        return;
    }
    publishAll();
    shutDown_ = true;
    notes_.draft().setPublishHook(nullptr);
    for (const Entry& entry : entries_) {
        forget(entry.editor);
    }
}

void NoteColumn::forget(BlockEditor* editor) {
    if (auto* text = qobject_cast<TextBlockEditor*>(editor)) {
        text->onPublish = nullptr;
    } else if (auto* table = qobject_cast<TableBlockEditor*>(editor)) {
        table->onPublish = nullptr;
    }
}

std::vector<BlockEditor*> NoteColumn::editors() const {
    std::vector<BlockEditor*> list;
    for (const Entry& entry : entries_) {
        list.push_back(entry.editor);
    }
    return list;
}

BlockEditor* NoteColumn::editor(const Uuid& block) const {
    for (const Entry& entry : entries_) {
        if (entry.id == block) {
            return entry.editor;
        }
    }
    return nullptr;
}

std::vector<TextBlockEditor*> NoteColumn::textBlockEditors() const {
    std::vector<TextBlockEditor*> list;
    for (const Entry& entry : entries_) {
        if (auto* text = qobject_cast<TextBlockEditor*>(entry.editor)) {
            list.push_back(text);
        }
    }
    return list;
}

std::vector<BlockTextView*> NoteColumn::textEditors() const {
    std::vector<BlockTextView*> list;
    for (TextBlockEditor* text : textBlockEditors()) {
        list.push_back(text->textView());
    }
    return list;
}

std::optional<std::size_t> NoteColumn::indexOf(const Uuid& id) const {
    const std::optional<Note>& draft = notes_.draft().note();
    if (!draft) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < draft->blocks.size(); ++i) {
        if (draft->blocks[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

void NoteColumn::follow() {
    if (shutDown_) {
        return;
    }
    // A publish made while following (an editor that goes publishes) asks again.
    if (following_) {
        followAgain_ = true;
        return;
    }
    following_ = true;
    do {
        followAgain_ = false;
        reconcile();
    } while (followAgain_);
    following_ = false;
}

void NoteColumn::drop(BlockEditor* editor) {
    editor->publishPending();
    forget(editor);
    blocks_->removeWidget(editor);
    editor->hide();
    // Not at once: the editor may be the one whose button started this.
    editor->deleteLater();
}

void NoteColumn::retire(BlockEditor* editor) {
    editor->publishPending();
    // The format bar and an attachment act on the view the caret was last in: never this one now.
    if (auto* text = qobject_cast<TextBlockEditor*>(editor); text && format_.textView() == text->textView()) {
        format_.setTextView(nullptr);
    }
    // Hidden, it takes no input; cut off as well, nothing it still does reaches a note, another note
    // holding blocks of the same ids (a duplicate) least of all.
    editor->cutOff();
    blocks_->removeWidget(editor);
    editor->hide();
    retired_.emplace_back(editor);
    if (!deleting_) {
        // A timer, not a posted event: the page's layout and the frame's paint, posted before it, come first.
        deleting_ = notes_.scheduler()->after(0, this, [this] { deleteRetired(); });
    }
}

void NoteColumn::deleteRetired() {
    deleting_.reset();
    for (const QPointer<BlockEditor>& editor : std::exchange(retired_, {})) {
        if (editor) {
            editor->deleteLater();
        }
    }
}

BlockEditor* NoteColumn::makeEditor(const Uuid& id, bool table, std::int64_t noteID) {
    BlockEditor* editor = makeBareEditor(id, table, noteID);
    // At the column's width from the start, so that showing it lays nothing out at another width.
    editor->resize(blocksCard_->content()->contentsRect().width(), editor->height());
    return editor;
}

BlockEditor* NoteColumn::makeBareEditor(const Uuid& id, bool table, std::int64_t noteID) {
    QPointer<NotesController> notes(&notes_);
    if (table) {
        auto* editor = new TableBlockEditor(notes_.scheduler(), blocksCard_->content());
        editor->onPublish = [notes, id, noteID](const GridTable& grid) {
            if (notes) {
                notes->draft().updateBlock(id, noteID, NoteBlock(id, grid));
            }
        };
        // A table can be removed even when it is the note's only block.
        editor->onDelete = [this, id] {
            if (const auto index = indexOf(id)) {
                notes_.draft().removeBlock(*index);
            }
        };
        editor->onConvertToText = [this, id] {
            if (const auto index = indexOf(id)) {
                notes_.draft().convertToText(*index);
            }
        };
        // Ctrl+Z in a cell takes back the note's latest change, as the toolbar's Undo does.
        editor->gridArea()->onHistory = [notes](bool redo) {
            if (notes) {
                redo ? notes->draft().redo() : notes->draft().undo();
            }
        };
        editor->onFlash = [this](const QString& message, bool failed) {
            if (failed) {
                notes_.flash().fail(message);
            } else {
                notes_.flash().show(message);
            }
        };
        return editor;
    }
    auto* editor = new TextBlockEditor(notes_.scheduler(), tint_, blocksCard_->content());
    editor->setController(&format_);
    editor->onPublish = [notes, id, noteID](const RichText& value) {
        if (notes) {
            notes->draft().updateBlock(id, noteID, NoteBlock(id, value));
        }
    };
    editor->onSplitIntoSegments = [this, id](const RichText& text) {
        if (const auto index = indexOf(id)) {
            notes_.draft().splitIntoSegments(*index, text);
        }
    };
    editor->onConvertSelection = [this, id](const RichText& text, int location, int length) {
        if (const auto index = indexOf(id)) {
            notes_.draft().convertSelection(*index, text, location, length);
        }
    };
    editor->onPasteTable = [this, id](const GridTable& grid) {
        if (const auto index = indexOf(id)) {
            notes_.draft().insertBlocks({NoteBlock::table(grid)}, *index);
        }
    };
    editor->onInsertBlocks = [this, id](std::vector<NoteBlock> blocks) {
        if (const auto index = indexOf(id)) {
            notes_.draft().insertBlocks(std::move(blocks), *index);
        }
    };
    editor->onFlash = [this](const QString& message) { notes_.flash().show(message); };
    // One history for the note: Ctrl+Z here takes back its latest change, in whatever block.
    editor->textView()->onUndo = [notes] {
        if (notes) {
            notes->draft().undo();
        }
    };
    editor->textView()->onRedo = [notes] {
        if (notes) {
            notes->draft().redo();
        }
    };
    editor->textView()->onOpenAttachment = [this](const RichTextFormat::Attachment& attachment) {
        if (attaching_) {
            attaching_->open(attachment);
        }
    };
    editor->textView()->onSaveAttachment = [this](const RichTextFormat::Attachment& attachment) {
        if (attaching_) {
            attaching_->saveAs(attachment);
        }
    };
    return editor;
}

void NoteColumn::reconcile() {
    const std::optional<Note>& draft = notes_.draft().note();
    const std::int64_t noteID = draft ? draft->id : -1;
    if (!draft || noteID != shownNote_) {
        leaveShownNote(noteID);
    }
    nothing_->setVisible(!draft);
    note_->setVisible(draft.has_value());
    if (!draft) {
        return;
    }
    const Note note = *draft; // a publish below may replace the draft
    const bool trashed = note.deletedAt.has_value();
    banner_->setVisible(trashed);
    barSlot_->setVisible(!trashed && bar_);
    addRow_->setVisible(!trashed);

    // A note shown anew gets all its editors at once, while the blocks' column is hidden: each editor
    // shown into a visible column would have the whole page laid out again, once per block. The
    // focus is never in the column then (the old note's editors gave it up above).
    QWidget* content = blocksCard_->content();
    const bool batch = entries_.empty() && !note.blocks.empty() && content->isVisible();
    if (batch) {
        content->hide();
    }

    Matched matched = matchEditors(note);
    const std::optional<std::size_t> focusLostAt = dropUnmatched();
    bool reordered = matched.entries.size() != entries_.size();
    for (std::size_t i = 0; !reordered && i < matched.entries.size(); ++i) {
        reordered = matched.entries[i].id != entries_[i].id;
    }
    entries_ = std::move(matched.entries);
    refreshEditors(note, matched.shownIndexes);
    if (reordered) {
        placeInNoteOrder();
    }
    placeMoreRow(note);
    if (batch) {
        content->show();
    }
    refreshHeader();
    if (focusLostAt) {
        refocusNear(*focusLostAt);
    }
}

void NoteColumn::leaveShownNote(std::int64_t next) {
    // The old editors publish to the note they belong to and go.
    bool hadFocus = false;
    for (const Entry& entry : entries_) {
        hadFocus = releaseFocus(entry.editor) || hadFocus;
        retire(entry.editor);
    }
    entries_.clear();
    shownNote_ = next;
    hideBeyondBudget();
    if (hadFocus) {
        // Keys typed next belong to no other note.
        setFocus(Qt::OtherFocusReason);
    }
}

NoteColumn::Matched NoteColumn::matchEditors(const Note& note) {
    Matched matched;
    matched.entries.reserve(note.blocks.size());
    std::unordered_set<Uuid> hidden(hidden_.begin(), hidden_.end());
    // Blocks that come while the note is open (a paste, an undo) get editors up to as much text as an
    // opening shows; the rest wait for "Show more" like the note's own.
    std::size_t newText = 0;
    for (std::size_t index = 0; index < note.blocks.size(); ++index) {
        const NoteBlock& block = note.blocks[index];
        if (hidden.contains(block.id)) {
            continue;
        }
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.id == block.id && entry.table == block.isTable();
        });
        if (found != entries_.end()) {
            matched.entries.push_back(*found);
            found->editor = nullptr;
        } else if (newText > textAtOnce) {
            hidden.insert(block.id);
            continue;
        } else {
            if (const RichText* value = block.richValue()) {
                newText += Unicode::utf16Length(value->plain);
            }
            matched.entries.push_back(
                {block.id, block.isTable(), makeEditor(block.id, block.isTable(), note.id)});
        }
        matched.shownIndexes.push_back(index);
    }
    hidden_.clear();
    for (const NoteBlock& block : note.blocks) {
        if (hidden.contains(block.id)) {
            hidden_.push_back(block.id);
        }
    }
    return matched;
}

std::optional<std::size_t> NoteColumn::dropUnmatched() {
    std::optional<std::size_t> focusLostAt;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (BlockEditor* editor = entries_[i].editor) {
            if (releaseFocus(editor)) {
                focusLostAt = i;
            }
            drop(editor);
        }
    }
    return focusLostAt;
}

void NoteColumn::refreshEditors(const Note& note, const std::vector<std::size_t>& shownIndexes) {
    const bool trashed = note.deletedAt.has_value();
    // The last paragraph stands tall to take clicks below the text, but only at the note's end: before a
    // table the height would open a gap that pushes the table below the fold.
    const std::optional<std::size_t> lastText = notes_.draft().lastTextIndex();
    const std::size_t tall = lastText && *lastText + 1 == note.blocks.size() ? *lastText : note.blocks.size();
    const bool removable = !trashed && note.blocks.size() > 1;
    // Each editor holds its block before it is shown, so that its text is laid out once, at the width
    // it is shown at.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const NoteBlock& block = note.blocks[shownIndexes[i]];
        if (auto* text = qobject_cast<TextBlockEditor*>(entries_[i].editor)) {
            text->setEditable(!trashed);
            if (tall != shownIndexes[i]) {
                text->setMinHeightRoom(std::nullopt);
                text->setMinHeight(34);
            } else {
                // Sized to the window before it is drawn, so that the note shows once, as it stays.
                text->setMinHeight(440);
                if (!fitTall(text, i)) {
                    // Not laid out yet (the first note shown): once it is.
                    fitTallBlockLater();
                }
            }
            text->onDelete = nullptr;
            if (removable) {
                text->onDelete = [this, id = block.id] {
                    if (const auto index = indexOf(id)) {
                        notes_.draft().removeBlock(*index);
                    }
                };
            }
            text->refreshButtons();
            const RichText& value = *block.richValue();
            text->setValue(value);
        } else if (auto* table = qobject_cast<TableBlockEditor*>(entries_[i].editor)) {
            table->setEditable(!trashed);
            table->setGrid(*block.tableValue());
        }
    }
}

void NoteColumn::placeInNoteOrder() {
    for (const Entry& entry : entries_) {
        blocks_->removeWidget(entry.editor);
    }
    for (const Entry& entry : entries_) {
        blocks_->addWidget(entry.editor);
        entry.editor->show();
    }
    // Tab reaches the blocks in note order, after what stands above them and before the add row:
    // editors made later would otherwise come last in the window, after the row.
    QWidget* before = showMore_;
    for (const Entry& entry : entries_) {
        for (QWidget* part : entry.editor->findChildren<QWidget*>()) {
            if (part->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(before, part);
                before = part;
            }
        }
    }
    for (QWidget* button : std::initializer_list<QWidget*>{addParagraph_, addTable_, paste_}) {
        QWidget::setTabOrder(before, button);
        before = button;
    }
}

void NoteColumn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!viewport_) {
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                viewport_ = area->viewport();
                viewport_->installEventFilter(this);
                break;
            }
        }
    }
    fitTallBlockLater();
}

bool NoteColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize) {
        fitTallBlockLater();
    }
    return QWidget::eventFilter(watched, event);
}

void NoteColumn::fitTallBlockLater() {
    if (fitPosted_ || !viewport_) {
        return;
    }
    fitPosted_ = true;
    // After the layout requests posted before it: the places it reads are the laid out ones.
    QMetaObject::invokeMethod(this, &NoteColumn::fitTallBlock, Qt::QueuedConnection);
}

std::optional<int> NoteColumn::tallRoom(std::size_t entry) const {
    // Read from the column as last laid out: the card's place and paddings, the add row, and the
    // editors above the tall one, which must all have been laid out already.
    auto* area = viewport_ ? qobject_cast<QScrollArea*>(viewport_->parentWidget()) : nullptr;
    QWidget* content = blocksCard_->content();
    if (!area || !area->widget() || !note_->isVisible() || content->height() <= 0 ||
        !area->widget()->isAncestorOf(blocksCard_)) {
        return std::nullopt;
    }
    int top = content->mapTo(area->widget(), QPoint(0, 0)).y() + blocks_->contentsMargins().top();
    for (std::size_t i = 0; i < entry && i < entries_.size(); ++i) {
        BlockEditor* above = entries_[i].editor;
        if (!above->isVisible() || above->height() <= 0) {
            return std::nullopt;
        }
        top += above->height() + blocks_->spacing();
    }
    const int cardBelow = blocksCard_->height() -
                          content->mapTo(blocksCard_, QPoint(0, content->height())).y() +
                          blocks_->contentsMargins().bottom();
    const int below =
        cardBelow + note_->layout()->spacing() + addRow_->sizeHint().height() + Zoom::scaled(12, this);
    return viewport_->height() - below - top;
}

void NoteColumn::fitTallBlock() {
    fitPosted_ = false;
    if (shutDown_) {
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (auto* text = qobject_cast<TextBlockEditor*>(entries_[i].editor); text && text->minHeight() > 34) {
            fitTall(text, i);
        }
    }
}

bool NoteColumn::fitTall(TextBlockEditor* tall, std::size_t entry) {
    const std::optional<int> room = tallRoom(entry);
    if (!room) {
        return false;
    }
    // The least height of a paragraph stays the least; the tall one never asks for more than the room.
    const int wanted = std::max(*room, Zoom::scaled(34, this));
    tall->setMinHeightRoom(wanted >= Zoom::scaled(tall->minHeight(), this) ? std::nullopt
                                                                           : std::optional<int>(wanted));
    return true;
}

void NoteColumn::hideBeyondBudget() {
    hidden_.clear();
    const std::optional<Note>& draft = notes_.draft().note();
    if (!draft) {
        return;
    }
    std::size_t text = 0;
    for (const NoteBlock& block : draft->blocks) {
        if (text > textAtOnce) {
            hidden_.push_back(block.id);
        } else if (const RichText* value = block.richValue()) {
            text += Unicode::utf16Length(value->plain);
        }
    }
}

void NoteColumn::showMore() {
    const std::optional<Note>& draft = notes_.draft().note();
    if (!draft || hidden_.empty()) {
        return;
    }
    std::size_t text = 0;
    std::size_t shown = 0;
    for (const NoteBlock& block : draft->blocks) {
        if (shown < hidden_.size() && block.id == hidden_[shown] && text <= textAtOnce) {
            if (const RichText* value = block.richValue()) {
                text += Unicode::utf16Length(value->plain);
            }
            ++shown;
        }
    }
    hidden_.erase(hidden_.begin(), hidden_.begin() + std::ptrdiff_t(std::max<std::size_t>(shown, 1)));
    follow();
}

void NoteColumn::placeMoreRow(const Note& note) {
    blocks_->removeWidget(more_);
    if (hidden_.empty()) {
        more_->hide();
        return;
    }
    // After the editors of the blocks before the first one not shown.
    const std::unordered_set<Uuid> hidden(hidden_.begin(), hidden_.end());
    std::size_t before = 0;
    for (const NoteBlock& block : note.blocks) {
        if (block.id == hidden_.front()) {
            break;
        }
        if (!hidden.contains(block.id)) {
            ++before;
        }
    }
    moreLabel_->setText(
        Loc::t(QStringLiteral("%1 more parts of this note are not shown yet.").arg(hidden_.size())));
    blocks_->insertWidget(int(before), more_);
    more_->show();
}

void NoteColumn::refreshHeader() {
    const std::optional<Note>& draft = notes_.draft().note();
    if (!draft) {
        return;
    }
    date_->setText(toQString(CalendarKit::fullDateTime(draft->updatedAt, notes_.appModel().calendar())));
    counts_->setText(counts(*draft));
}
