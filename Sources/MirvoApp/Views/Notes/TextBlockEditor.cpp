/*
 * Lets the user edit a private copy of one block's text and hands the result to the page through
 * callbacks. Text from the page enters through setValue into value_, what the note is taken to
 * hold, and local_, what the view works on. An edit changes local_ alone and restarts two delays:
 * one ends in publishPending, which brings value_ level with local_ and calls onPublish, the other
 * counts the tables. That count, the selection, the pointer and the editable state meet in
 * refreshButtons, which decides what the side column shows.
 */
#include "MirvoApp/Views/Notes/TextBlockEditor.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoCore/Notes/TextTableDetection.h"
#include "MirvoCore/Text/Unicode.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace {

/// A side button: a symbol of 12 points, semibold, centred in a rounded square of 26 points, filled
/// with the tint (white symbol) when prominent, else a faint grey (secondary symbol).
class SideButton final : public QAbstractButton {
public:
    SideButton(const QString& symbol, const char* name, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol) {
        setObjectName(QString::fromLatin1(name));
        setCursor(Qt::PointingHandCursor);
        // A click must not take the keyboard focus from the text, whose selection the table button
        // works on.
        setFocusPolicy(Qt::NoFocus);
        Zoom::setFixedSize(this, 26, 26);
    }

    // Does not repaint, unlike setProminent, so the tint has to be set before the button first
    // shows.
    void setTint(const QColor& tint) { tint_ = tint; }
    void setProminent(bool prominent) {
        if (prominent_ != prominent) {
            prominent_ = prominent;
            update();
        }
    }
    bool isProminent() const { return prominent_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double zoom = Zoom::of(this);
        const QColor secondary = Theme::secondaryText(Theme::isDark(this));
        painter.setPen(Qt::NoPen);
        painter.setBrush(prominent_ ? tint_ : Theme::withOpacity(secondary, 0.16));
        // Set before anything is drawn, so the square and its symbol dim together while the button
        // is held down.
        if (isDown()) {
            painter.setOpacity(0.7);
        }
        const double radius = 7 * zoom;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        const double side = 12 * zoom;
        // Centres the symbol: in a button 26 pixels wide at zoom 1 the side is 12, which leaves
        // (26 - 12) / 2 = 7 on each side. The box is in floating point because other zooms give
        // fractions.
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        Symbols::paint(painter, box, symbol_, prominent_ ? QColor(Qt::white) : secondary, layoutDirection());
    }

private:
    QString symbol_;
    QColor tint_;
    bool prominent_ = false;
};

} // namespace

// Both debounces are initialised from scheduler_ in the class, so that member has to stay declared
// before them.
TextBlockEditor::TextBlockEditor(std::shared_ptr<Scheduler> scheduler, const QColor& tint, QWidget* parent)
    : BlockEditor(parent), scheduler_(std::move(scheduler)), tint_(tint), view_(new BlockTextView(this)) {
    setObjectName(QStringLiteral("textBlockEditor"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 6);
    view_->setObjectName(QStringLiteral("textBlock"));
    row->addWidget(view_, 1, Qt::AlignTop);

    // The column keeps its width; its buttons are made when one first shows (most blocks never show
    // one), so that a note of many blocks opens and closes without them.
    side_ = new QWidget(this);
    side_->setObjectName(QStringLiteral("sideButtons"));
    // Buttons of 26 points leave 2 points free on either side. The width is held even while the
    // column is empty, so the text does not wrap anew when a button appears.
    Zoom::setFixedWidth(side_, 30);
    auto* buttons = new QVBoxLayout(side_);
    buttons->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(buttons, 4);
    buttons->addStretch(1);
    row->addWidget(side_, 0, Qt::AlignTop);

    connect(view_, &BlockTextView::edited, this, &TextBlockEditor::edited);
    view_->onSelectionChange = [this](int location, int length, const QString& text) {
        selectionChanged(location, length, text);
    };
    view_->onPaste = [this](const QString& text) { return pasteHook(text); };
    view_->onNotice = [this](const QString& message) {
        if (onFlash) {
            onFlash(message);
        }
    };
    view_->onInsertBlocks = [this](std::vector<NoteBlock> blocks) {
        publishPending();
        if (onInsertBlocks) {
            onInsertBlocks(std::move(blocks));
        }
    };
    setMinHeight(minHeight_);
}

TextBlockEditor::~TextBlockEditor() {
    // Leaving the screen: a waiting edit is published at once, never lost.
    publishPending();
}

void TextBlockEditor::setValue(const RichText& value) {
    // The flag is needed because an empty block equals the default value_: the comparison below
    // would return before the view was given anything.
    if (!loaded_) {
        loaded_ = true;
        value_ = value;
        local_ = value;
        view_->setValue(local_);
        scheduleAnalysis();
        return;
    }
    if (value_.plain == value.plain && value_.rtf == value.rtf) {
        return;
    }
    // Taken over even when the local copy stays, because publishPending compares against it. With
    // "ab" typed and waiting, an outside "c" makes value_ "c" and leaves local_ at "ab"; the
    // publish then sees a difference and writes "ab".
    value_ = value;
    // An outside change (undo, for one). The echo of our own publish equals the copy and changes
    // nothing; a waiting publish is newer than the outside value and will write over it.
    if (publish_.pending() || value == local_) {
        return;
    }
    local_ = value;
    view_->setValue(local_);
    scheduleAnalysis();
}

void TextBlockEditor::setController(RichTextController* controller) {
    // The weak pointer is null once the old controller is destroyed, so there is nothing to
    // disconnect then. Without this step, giving the same controller twice would connect it twice.
    if (controller_) {
        disconnect(controller_, nullptr, this, nullptr);
    }
    controller_ = controller;
    view_->setFormatting(controller);
    if (!controller) {
        return;
    }
    // A formatting command is one change of the note's history: what was typed before it is published
    // first, and the command itself at once.
    auto publishFor = [this](BlockTextView* view) {
        // The signal names the view being formatted; a command in another view leaves this
        // editor's waiting edit alone.
        if (view == view_) {
            publishPending();
        }
    };
    connect(controller, &RichTextController::aboutToChange, this, publishFor);
    connect(controller, &RichTextController::changed, this, publishFor);
}

// Ends all dealings with the page. A waiting publish is not cancelled: when it comes due, or in
// the destructor, it finds onPublish empty and only moves value_ on. Text that must reach the note
// has to be published before this call.
void TextBlockEditor::cutOff() {
    onPublish = nullptr;
    onDelete = nullptr;
    onSplitIntoSegments = nullptr;
    onConvertSelection = nullptr;
    onPasteTable = nullptr;
    onInsertBlocks = nullptr;
    onFlash = nullptr;
    view_->onUndo = nullptr;
    view_->onRedo = nullptr;
    view_->onOpenAttachment = nullptr;
    view_->onSaveAttachment = nullptr;
    setController(nullptr);
}

void TextBlockEditor::setEditable(bool editable) {
    editable_ = editable;
    view_->setEditable(editable);
    refreshButtons();
}

void TextBlockEditor::setMinHeight(double points) {
    minHeight_ = points;
    const int pixels = Zoom::scaled(points, this);
    // The cap applies only to what the view gets; minHeight_ keeps the full wish. A height of 300
    // pixels with a room of 120 gives 120, and a room of 500 gives 300 again.
    view_->setMinHeight(room_ ? std::min(pixels, *room_) : pixels);
}

void TextBlockEditor::setMinHeightRoom(std::optional<int> pixels) {
    if (room_ != pixels) {
        room_ = pixels;
        setMinHeight(minHeight_);
    }
}

void TextBlockEditor::edited(const RichText& value) {
    local_ = value;
    schedulePublish();
    scheduleAnalysis();
}

void TextBlockEditor::publishPending() {
    publish_.cancel();
    if (!(value_.plain == local_.plain && value_.rtf == local_.rtf) && !(value_ == local_)) {
        // Set before the callback, so that a page answering at once through setValue finds its
        // value equal and returns. It also makes a repeated call harmless: with nothing typed
        // since, the comparison above fails and nothing is published twice.
        value_ = local_;
        if (onPublish) {
            onPublish(local_);
        }
    }
}

void TextBlockEditor::schedulePublish() {
    publish_.restart(publishDelay, longestPublishDelay, [this] { publishPending(); });
}

void TextBlockEditor::scheduleAnalysis() {
    // The text as it stands now; the count runs once typing has paused.
    analysis_.restart(analysisDelay, [this, text = local_.plain] {
        const int count = int(TextTable::tableCount(text));
        // The buttons depend on the count alone, so typing that leaves it unchanged does not touch
        // them.
        if (count != tablesInside_) {
            tablesInside_ = count;
            refreshButtons();
        }
    });
}

void TextBlockEditor::selectionChanged(int location, int length, const QString& text) {
    // Stored before the early return below: the same words selected at another place leave the
    // text equal but move the range that the table button hands on.
    selectionLocation_ = location;
    selectionLength_ = length;
    // Counted in characters as the reader sees them, not in UTF-16 units: a flag emoji takes four
    // units but counts as one. Anything shorter than four is treated as no selection, which also
    // spares the detection.
    const bool longEnough = !text.isEmpty() && Unicode::graphemeCount(toStdString(text)) >= 4;
    const QString selected = longEnough ? text : QString();
    if (selected == selectedText_) {
        return;
    }
    selectedText_ = selected;
    selectionIsTable_ = !selected.isEmpty() && TextTable::detect(toStdString(selected)).has_value();
    refreshButtons();
}

// Returns false for text that is no table, with nothing published or changed. For a table, the
// typed text is published first, so the note is up to date when the new block is added after it.
bool TextBlockEditor::pasteHook(const QString& text) {
    const std::optional<TextTable::Detection> found = TextTable::detect(toStdString(text));
    if (!found) {
        return false;
    }
    publishPending();
    if (onPasteTable) {
        onPasteTable(found->table);
    }
    return true;
}

// Makes the button on first request and returns the same one afterwards. It is const because the
// public accessors are, hence the mutable array and the const_cast for the click handlers, which
// publish.
QAbstractButton* TextBlockEditor::sideButton(Side side) const {
    QAbstractButton*& button = sideButtons_[static_cast<std::size_t>(side)];
    if (button) {
        return button;
    }
    struct Look {
        const char* symbol;
        const char* name;
        const char* help;
    };
    // Indexed by Side, so the rows must keep the order of that enum.
    static constexpr Look looks[] = {
        {"tablecells.badge.ellipsis", "tableButton", "Turn the selected lines into a table"},
        {"wand.and.stars", "listButton", "Convert the list in this text into a table"},
        {"trash", "removeButton", "Remove this paragraph"},
    };
    const Look& look = looks[static_cast<std::size_t>(side)];
    auto* made = new SideButton(QString::fromLatin1(look.symbol), look.name, side_);
    made->setTint(tint_);
    // The table button always stands out; the list button only while the table button is not shown.
    made->setProminent(side == Side::table || (side == Side::list && !(editable_ && selectionIsTable_)));
    made->setToolTip(Loc::t(look.help));
    // An explicit hide keeps the layout from showing the new child by itself; only showSideButton
    // makes it visible.
    made->hide();
    // In the column's order whichever is made first: table, list, remove, then the stretch.
    int place = 0;
    // Counts the buttons already made that belong above this one. If list exists and table does
    // not, remove goes to place 1; a table button made later goes to place 0 and pushes both down.
    for (std::size_t before = 0; before < static_cast<std::size_t>(side); ++before) {
        place += sideButtons_[before] ? 1 : 0;
    }
    static_cast<QVBoxLayout*>(side_->layout())->insertWidget(place, made, 0, Qt::AlignHCenter);
    auto* self = const_cast<TextBlockEditor*>(this);
    switch (side) {
    case Side::table:
        connect(made, &QAbstractButton::clicked, self, [self] {
            self->publishPending();
            if (self->onConvertSelection) {
                self->onConvertSelection(self->local_, self->selectionLocation_, self->selectionLength_);
            }
        });
        break;
    case Side::list:
        connect(made, &QAbstractButton::clicked, self, [self] {
            self->publishPending();
            if (self->onSplitIntoSegments) {
                self->onSplitIntoSegments(self->local_);
            }
        });
        break;
    case Side::remove:
        // Removing records a step, and the page has every editor publish before it.
        connect(made, &QAbstractButton::clicked, self, [self] {
            if (self->onDelete) {
                self->onDelete();
            }
        });
        break;
    }
    button = made;
    return made;
}

void TextBlockEditor::showSideButton(Side side, bool shown) {
    // Hiding a button that was never made must not make it.
    if (shown || sideButtons_[static_cast<std::size_t>(side)]) {
        sideButton(side)->setVisible(shown);
    }
}

void TextBlockEditor::refreshButtons() {
    const bool table = editable_ && selectionIsTable_;
    const bool lists = editable_ && tablesInside_ >= 1;
    showSideButton(Side::table, table);
    showSideButton(Side::list, lists);
    if (QAbstractButton* list = sideButtons_[static_cast<std::size_t>(Side::list)]) {
        // Needed for a button made earlier, whose look dates from an older selection. With a table
        // selected and another list in the text both buttons show, and only the table button is
        // filled.
        static_cast<SideButton*>(list)->setProminent(!table);
    }
    if (lists) {
        QAbstractButton* list = sideButton(Side::list);
        list->setToolTip(tablesInside_ == 1
                             ? Loc::t("Convert the list in this text into a table")
                             : Loc::t(QStringLiteral("Convert the ") + QString::number(tablesInside_) +
                                      QStringLiteral(" lists in this text into tables")));
    }
    // Does not depend on editable_: the page withholds removal by leaving onDelete empty.
    showSideButton(Side::remove, onDelete && hovering_);
}

QSize TextBlockEditor::sizeHint() const {
    // Until the widget has been given a size, width() is only Qt's default and would produce a
    // height for the wrong width.
    if (!testAttribute(Qt::WA_Resized) || width() <= 0) {
        return BlockEditor::sizeHint();
    }
    return {width(), heightForWidth(width())};
}

void TextBlockEditor::enterEvent(QEnterEvent* event) {
    BlockEditor::enterEvent(event);
    // Qt sends no leave event when the pointer moves onto a child, so the remove button stays
    // while the pointer travels to it.
    hovering_ = true;
    refreshButtons();
}

void TextBlockEditor::leaveEvent(QEvent* event) {
    BlockEditor::leaveEvent(event);
    hovering_ = false;
    refreshButtons();
}

void TextBlockEditor::hideEvent(QHideEvent* event) {
    BlockEditor::hideEvent(event);
    // The page left the screen (another module, the window closing): nothing waits behind it.
    publishPending();
}
