#include "MirvoApp/Views/Notes/NoteColumn.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/StyledTable.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Notes/NotesController.h"
#include "MirvoApp/Views/Notes/TrashParts.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

/// A plain text editor as tall as its text, never below its minimum.
class PlainBlockEdit final : public QTextEdit {
public:
    PlainBlockEdit(double minimum, QWidget* parent) : QTextEdit(parent), minimum_(minimum) {
        setAcceptRichText(false);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { fit(); });
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTextEdit::resizeEvent(event);
        fit();
    }

private:
    void fit() {
        const int content = static_cast<int>(document()->size().height()) + 2 * frameWidth() + 4;
        const int height = std::max(content, Zoom::scaled(minimum_, this));
        if (height != this->height()) {
            setFixedHeight(height);
        }
    }

    double minimum_;
};

QString counts(const Note& note) {
    const std::size_t words = note.wordCount();
    QString text = QString::number(words) + (words == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
    if (const std::size_t tables = note.tableCount(); tables > 0) {
        text += QStringLiteral(" \u00B7 ") + QString::number(tables) +
                (tables == 1 ? QStringLiteral(" table") : QStringLiteral(" tables"));
    }
    return text;
}

} // namespace

NoteColumn::NoteColumn(NotesController& notes, const QColor& tint, QWidget* parent)
    : QWidget(parent), notes_(notes), tint_(tint) {
    setObjectName(QStringLiteral("noteColumn"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

std::vector<QTextEdit*> NoteColumn::textEditors() const {
    std::vector<QTextEdit*> editors;
    if (body_) {
        for (QTextEdit* editor : body_->findChildren<QTextEdit*>()) {
            editors.push_back(editor);
        }
    }
    return editors;
}

void NoteColumn::rebuild() {
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    date_ = nullptr;
    counts_ = nullptr;
    banner_ = nullptr;
    shownBlocks_.clear();
    auto* stack = new QVBoxLayout(body_);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 12);
    layout_->addWidget(body_);

    const std::optional<Note>& draft = notes_.draft();
    shownNote_ = draft ? draft->id : -1;
    if (!draft) {
        auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), body_);
        card->setObjectName(QStringLiteral("nothingSelected"));
        QVBoxLayout* lines = card->contentLayout();
        Zoom::setSpacing(lines, 6);
        auto* title = new QLabel(Loc::t("Nothing selected"), card);
        Zoom::setFont(title, Theme::Font::title);
        auto* detail = new QLabel(Loc::t("Pick a note on the left, or make a new one."), card);
        detail->setWordWrap(true);
        Zoom::setFont(detail, Theme::Font::body);
        Theme::useSecondaryText(detail);
        for (QLabel* label : {title, detail}) {
            PageParts::alignLeading(label);
            lines->addWidget(label);
        }
        stack->addWidget(card);
        stack->addStretch(1);
        Zoom::refresh(body_);
        return;
    }

    auto* header = new QWidget(body_);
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
    headerRow->addWidget(date_);
    headerRow->addStretch(1);
    headerRow->addWidget(counts_);
    stack->addWidget(header);

    const bool trashed = draft->deletedAt.has_value();
    if (trashed) {
        banner_ = new TrashBanner(notes_, tint_, body_);
        stack->addWidget(banner_);
    }

    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), body_);
    card->setObjectName(QStringLiteral("blocks"));
    QVBoxLayout* blocks = card->contentLayout();
    Zoom::setSpacing(blocks, 10);
    std::optional<std::size_t> lastText;
    for (std::size_t i = draft->blocks.size(); i-- > 0;) {
        if (!draft->blocks[i].isTable()) {
            lastText = i;
            break;
        }
    }
    for (std::size_t i = 0; i < draft->blocks.size(); ++i) {
        const NoteBlock& block = draft->blocks[i];
        shownBlocks_.push_back(block.id);
        if (const GridTable* table = block.tableValue()) {
            auto* scroller = new QScrollArea(card);
            scroller->setFrameShape(QFrame::NoFrame);
            // The table stands on the card, not on a grey well.
            scroller->viewport()->setAutoFillBackground(false);
            scroller->setWidget(new StyledTableView(table->dataTable(""), scroller));
            scroller->widget()->setAutoFillBackground(false);
            scroller->setMinimumHeight(scroller->widget()->sizeHint().height() + 16);
            blocks->addWidget(scroller);
        } else {
            const RichText& rich = *block.richValue();
            // Styled text waits for the rich-text editor: the plain editor would drop its styling.
            blocks->addWidget(
                textBlock(block.id, toQString(rich.plain), !trashed && !rich.isStyled(), lastText == i));
        }
    }
    stack->addWidget(card);
    stack->addStretch(1);
    refreshHeader();
    Zoom::refresh(body_);
}

QWidget* NoteColumn::textBlock(const Uuid& id, const QString& text, bool editable, bool last) {
    auto* editor = new PlainBlockEdit(last ? 440 : 34, nullptr);
    editor->setObjectName(QStringLiteral("textBlock"));
    editor->setPlainText(text);
    editor->setReadOnly(!editable);
    Zoom::setFont(editor, Theme::Font::body);
    // The text runs and aligns in its own direction, whatever the interface's.
    const bool rightToLeft = textDirectionOf(toStdString(text)) == TextDirection::rightToLeft;
    QTextOption option(Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor->document()->setDefaultTextOption(option);
    const std::int64_t noteID = notes_.draft()->id;
    NotesController* notes = &notes_;
    connect(editor, &QTextEdit::textChanged, notes, [notes, editor, id, noteID] {
        notes->updateBlock(id, noteID, NoteBlock(id, RichText(toStdString(editor->toPlainText()))));
    });
    return editor;
}

void NoteColumn::refreshHeader() {
    const std::optional<Note>& draft = notes_.draft();
    if (!draft || !date_) {
        return;
    }
    date_->setText(toQString(CalendarKit::fullDateTime(draft->updatedAt, notes_.appModel().calendar())));
    counts_->setText(counts(*draft));
}

void NoteColumn::follow() {
    const std::optional<Note>& draft = notes_.draft();
    std::vector<Uuid> ids;
    if (draft) {
        for (const NoteBlock& block : draft->blocks) {
            ids.push_back(block.id);
        }
    }
    if (!draft || draft->id != shownNote_ || ids != shownBlocks_) {
        rebuild();
        return;
    }
    refreshHeader();
}
