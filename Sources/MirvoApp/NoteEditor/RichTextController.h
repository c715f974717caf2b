#pragma once

// RichTextController: the notes page's one formatting controller. Every text block's view registers
// itself here when it takes the keyboard focus; the format bar calls the operations below, which act on
// that view, and shows `active`, the formatting found at the caret.
//
// Lists and checkboxes are literal prefixes at line starts (ListMarker, Checklist); a quote is one
// level of paragraph indent; everything else is a character attribute. Each operation is one undo
// step of the block and ends with the block capturing its content and `refresh()`. Without a focused
// view, in a read-only view, or on an empty text, an operation does nothing.

#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoCore/Notes/Checklist.h"
#include "MirvoCore/Notes/ListMarker.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

class QKeySequence;

class RichTextController : public QObject, public BlockFormatting {
    Q_OBJECT

public:
    enum class Style { title, heading, subheading, body, monostyled };
    static constexpr std::array<Style, 5> allStyles = {Style::title, Style::heading, Style::subheading,
                                                       Style::body, Style::monostyled};
    enum class ListKind { bulleted, dashed, numbered };
    static constexpr std::array<ListKind, 3> allListKinds = {ListKind::bulleted, ListKind::dashed,
                                                             ListKind::numbered};
    enum class Trait { bold, italic };
    using Direction = RichTextFormat::Direction;
    using Alignment = RichTextFormat::Alignment;

    /// The formatting at the caret, as the format bar shows it.
    struct Active {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikethrough = false;
        bool highlighted = false;
        /// A head indent of 22 points or more.
        bool quoted = false;
        bool checklist = false;
        Style style = Style::body;
        std::optional<ListKind> list;
        Direction direction = Direction::natural;
        Alignment alignment = Alignment::natural;

        friend bool operator==(const Active&, const Active&) = default;
    };

    struct Highlight {
        /// English; shown through Loc::t.
        std::string_view name;
        QColor color;
    };
    /// Yellow, Green, Blue, Pink and Purple.
    static const std::array<Highlight, 5>& highlights();
    static constexpr char16_t unchecked = Checklist::unchecked;

    static std::string_view rawValue(Style style);
    static std::optional<Style> styleFromRaw(std::string_view raw);
    static std::string_view rawValue(ListKind kind);
    static ListMarker::Kind markerKind(ListKind kind);
    /// Title 26 bold, heading 20 semibold, subheading 16 semibold, body 15, monostyled 14.
    static QFont font(Style style);
    /// The style a font stands for: monospaced is `monostyled` whatever its size; else 24 points or
    /// more `title`, 19 `heading`, 16 `subheading`, below that `body`.
    static Style styleMatching(int size, bool mono);

    /// Reads the list digits once from the user default "mirvo.listDigits" ("arabic" unless "hindi").
    explicit RichTextController(QObject* parent = nullptr);

    const Active& active() const { return active_; }
    bool hasFocus() const { return hasFocus_; }
    /// The block view that most recently took the focus; null once it is gone.
    BlockTextView* textView() const;
    ListMarker::Digits digits() const { return digits_; }
    void setDigits(ListMarker::Digits digits) { digits_ = digits; }

    // Set by the block views (BlockFormatting), and by the page when its views go.
    void setTextView(BlockTextView* view);
    void setHasFocus(bool focus);
    QObject* formattingObject() override { return this; }
    void viewFocused(BlockTextView* view) override;
    void viewLeft(BlockTextView* view) override;
    bool formatKey(BlockTextView* view, const QKeyEvent& event) override;

    void toggleTrait(Trait trait);
    void toggleUnderline();
    void toggleStrikethrough();
    /// A colour sets the background colour; none removes it.
    void highlight(std::optional<QColor> color);
    void apply(Style style);
    void toggleList(ListKind kind);
    void toggleChecklist();
    void toggleQuote();
    void setDirection(Direction direction);
    void setAlignment(Alignment alignment);
    /// The body attributes in place of every other attribute of the range, paragraph attributes
    /// included; attachments keep their picture.
    void clearFormatting();
    /// Inserts the file at `path` as an attachment followed by a line feed in place of the selection.
    /// A picture shows at most 420 points wide; a file that cannot be read, or one larger than a note
    /// takes in, becomes an empty attachment.
    void attach(const QString& path);
    /// The same for an attachment already read (a recording shown under its own name).
    void attach(const RichTextFormat::Attachment& attachment);
    /// Recomputes `active` from the focused view's caret.
    void refresh() override;
    /// The keys go from a view to the format bar (Alt+F10), which gives them back on Escape.
    void askForBar(BlockTextView* view);
    static QKeySequence barKey();

signals:
    void activeChanged();
    void hasFocusChanged(bool focus);
    /// A command is about to change the view (what was typed before it is a change of its own) ...
    void aboutToChange(BlockTextView* view);
    /// ... and has changed it: one change, to be undone on its own. Attachments are not told: the page
    /// puts several in as one change.
    void changed(BlockTextView* view);
    /// A view asks the format bar to take the keys.
    void barWanted();

private:
    /// The focused view when it exists and accepts edits; `announced` tells of the change to come.
    BlockTextView* editableView(bool announced = true);
    void finish(BlockTextView* view, bool step = true);

    Active active_;
    bool hasFocus_ = false;
    QPointer<BlockTextView> textView_;
    ListMarker::Digits digits_ = ListMarker::Digits::arabic;
};
