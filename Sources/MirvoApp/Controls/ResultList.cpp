#include "MirvoApp/Controls/ResultList.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/CopyMark.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

/// The rows, one under the other, with a line between two rows: the separator colour at 0.35
/// opacity, a point high across the whole width. The lines are the layout's spacers, drawn by the box,
/// rather than a widget each.
class RowsBox final : public QWidget {
public:
    explicit RowsBox(QWidget* parent) : QWidget(parent) {}

    /// Adds the line that goes between the row above and the next.
    static void addDivider(QVBoxLayout* rows) {
        rows->addItem(new QSpacerItem(0, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QLayout* rows = layout();
        if (rows == nullptr) {
            return;
        }
        QPainter painter(this);
        const QColor line = Theme::withOpacity(Theme::separator(Theme::isDark(this)), 0.35);
        for (int i = 0; i < rows->count(); ++i) {
            if (QLayoutItem* item = rows->itemAt(i); item->spacerItem() != nullptr) {
                painter.fillRect(item->geometry(), line);
            }
        }
    }
};

Theme::Font labelFont(ResultRow::Weight weight) {
    return weight == ResultRow::Weight::headline ? Theme::Font::bodyBold : Theme::Font::body;
}

Theme::Font valueFont(ResultRow::Weight weight) {
    switch (weight) {
    case ResultRow::Weight::headline:
        return Theme::Font::headline;
    case ResultRow::Weight::primary:
        return Theme::Font::value;
    case ResultRow::Weight::detail:
        return Theme::Font::body;
    }
    return Theme::Font::value;
}

QString shownText(const ResultList::Display& display, const std::string& text) {
    return display ? display(toQString(text)) : Loc::t(text);
}

/// The width a label needs to show its text without wrapping: its widest line, and its margins. The
/// rows ask for it at every measure of a width, so it is kept until the label's text, font or margins
/// change.
class NaturalWidth {
public:
    explicit NaturalWidth(const QLabel* label) : label_(label) {}

    int operator()() const {
        if (label_ == nullptr || label_->isHidden()) {
            return 0;
        }
        const QMargins margins = label_->contentsMargins();
        if (!valid_ || text_ != label_->text() || font_ != label_->font() || margins_ != margins ||
            margin_ != label_->margin()) {
            text_ = label_->text();
            font_ = label_->font();
            margins_ = margins;
            margin_ = label_->margin();
            width_ = measure();
            valid_ = true;
        }
        return width_;
    }

private:
    int measure() const {
        const double widest = MeasuredLabel::widestLine(text_, font_);
        // A pixel to spare, as the label's own text layout rounds its lines.
        return int(std::ceil(widest)) + 2 + margins_.left() + margins_.right() + 2 * margin_;
    }

    const QLabel* label_;
    mutable bool valid_ = false;
    mutable QString text_;
    mutable QFont font_;
    mutable QMargins margins_;
    mutable int margin_ = 0;
    mutable int width_ = 0;
};

/// The line of one row: the label column at the leading edge, the value and its mark at the trailing
/// edge. The value takes the width it needs on one line, so numbers and dates never wrap, and the
/// label column takes all the rest; only a value too wide to leave the label a fair share wraps. The
/// label column is a layout of its own and the mark a place the row draws in, not widgets: a row is
/// made, shown and deleted with every opening of a page, and each widget more in a row cost more than
/// all the row's layouts.
class RowLine final : public QLayout {
public:
    RowLine(QWidget* parent, QLayout* labelColumn, QLabel* label, QLabel* note, QLabel* value)
        : QLayout(parent), labelWidth_(label), noteWidth_(note), valueWidth_(value) {
        addChildLayout(labelColumn);
        items_.push_back(labelColumn);
        addChildWidget(value);
        // The item keeps the value's sizes and heights for a width until the label changes, as a box
        // layout's do: a label measures its text again at every question.
        items_.push_back(new QWidgetItemV2(value));
    }

    /// The mark's place at the trailing edge: `width` wide, `height` from the row's top, down to the
    /// symbol's foot on the first baseline.
    void setMark(int width, int height) {
        if (width != markWidth_ || height != markHeight_) {
            markWidth_ = width;
            markHeight_ = height;
            invalidate();
        }
    }
    /// Where the mark is, in the row.
    QRect markRect() const { return markRect_; }
    ~RowLine() override {
        // The label column is a child of this layout and goes with it.
        for (QLayoutItem* item : items_) {
            if (item->layout() == nullptr) {
                delete item;
            }
        }
    }

    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) {
            return nullptr;
        }
        QLayoutItem* item = items_[std::size_t(index)];
        items_.erase(items_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override {
        // From the natural width on nothing wraps, so every wider row is as tall: the page's layouts ask
        // at the widths of their own hints and at the final width, and none of them lays out the texts
        // again.
        width = std::min(width, naturalWidth());
        // The parent asks for the same few widths many times over while a page is laid out.
        for (const auto& [known, height] : heights_) {
            if (known == width) {
                return height;
            }
        }
        const Widths widths = split(width);
        const QMargins margins = contentsMargins();
        const int height = std::max({items_[0]->heightForWidth(widths.label),
                                     items_[1]->heightForWidth(widths.value), markHeight_}) +
                           margins.top() + margins.bottom();
        if (heights_.size() == heightsKept) {
            heights_.erase(heights_.begin());
        }
        heights_.emplace_back(width, height);
        return height;
    }

    void invalidate() override {
        heights_.clear();
        QLayout::invalidate();
    }

    QSize sizeHint() const override {
        const int width = naturalWidth();
        return {width, heightForWidth(width)};
    }

    QSize minimumSize() const override {
        const QMargins margins = contentsMargins();
        const int width = 3 * spacing() + markWidth() + margins.left() + margins.right() + 2 * spacing();
        return {width, heightForWidth(sizeHint().width())};
    }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const QRect inner = rect.marginsRemoved(contentsMargins());
        const Widths widths = split(rect.width());
        const Qt::LayoutDirection direction = parentWidget()->layoutDirection();
        const auto place = [&](QLayoutItem* item, int x, int width) {
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            const QRect logical(x, inner.top(), width, height);
            item->setGeometry(QStyle::visualRect(direction, inner, logical));
        };
        place(items_[0], inner.left(), widths.label);
        const int markX = inner.right() + 1 - markWidth();
        markRect_ = QStyle::visualRect(direction, inner, QRect(markX, inner.top(), markWidth(), markHeight_));
        place(items_[1], markX - spacing() - widths.value, widths.value);
    }

private:
    struct Widths {
        int label;
        int value;
    };

    int markWidth() const { return markWidth_; }
    /// The width at which neither the label column nor the value wraps.
    int naturalWidth() const {
        const QMargins margins = contentsMargins();
        return labelNatural() + 2 * spacing() + valueNatural() + markWidth() + spacing() + margins.left() +
               margins.right();
    }
    int labelNatural() const { return std::max(labelWidth_(), noteWidth_()); }
    int valueNatural() const { return valueWidth_(); }

    Widths split(int width) const {
        const QMargins margins = contentsMargins();
        // Label, the flexible space between them (twice the spacing at least), value, spacing, mark.
        const int room = std::max(0, width - margins.left() - margins.right() - markWidth() - 3 * spacing());
        // The label keeps at least this much of the room, or what it needs when that is less.
        const int labelShare = std::min(labelNatural(), int(room * 0.4));
        const int value = std::min(valueNatural(), room - labelShare);
        return {std::max(0, room - value), std::max(0, value)};
    }

    static constexpr std::size_t heightsKept = 4;

    std::vector<QLayoutItem*> items_;
    NaturalWidth labelWidth_;
    NaturalWidth noteWidth_;
    NaturalWidth valueWidth_;
    mutable std::vector<std::pair<int, int>> heights_;
    int markWidth_ = 0;
    int markHeight_ = 0;
    QRect markRect_;
};

/// A label of plain text. The format comes before the text: a label given its text first sets it out
/// again when the format changes.
MeasuredLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new MeasuredLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString clickToCopy(const QString& shown) {
    return Localizer::fill(Loc::t(QStringLiteral("Click to copy \u201C%@\u201D")), {shown});
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// ResultRowView

ResultRowView::ResultRowView(const ResultRow& row, const QColor& tint, QWidget* parent,
                             const ResultList::Display& display)
    : QWidget(parent), weight_(row.weight), tint_(tint) {
    setObjectName(QStringLiteral("resultRow"));
    labelColumn_ = new QVBoxLayout;
    labelColumn_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(labelColumn_, 2);
    // Numbers, units and codes keep their own order inside Arabic labels and values. The label and the
    // note let the mouse through to the row, whose click, cursor and tip they are part of.
    label_ = plainLabel(Loc::isolated(shownText(display, row.label)), this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setObjectName(QStringLiteral("resultLabel"));
    label_->setWordWrap(true);
    // The column is wide: an English text on an Arabic page still starts at the page's leading edge.
    PageParts::alignLeading(label_);
    Zoom::setFont(label_, labelFont(row.weight));
    if (row.weight == ResultRow::Weight::detail) {
        Theme::useSecondaryText(label_);
    }
    labelColumn_->addWidget(label_);
    if (row.note) {
        note_ = plainLabel(Loc::isolated(shownText(display, *row.note)), this);
        note_->setAttribute(Qt::WA_TransparentForMouseEvents);
        note_->setObjectName(QStringLiteral("resultNote"));
        note_->setWordWrap(true);
        PageParts::alignLeading(note_);
        Zoom::setFont(note_, Theme::Font::caption);
        Theme::useSecondaryText(note_);
        labelColumn_->addWidget(note_);
    }

    const QString shown = shownText(display, row.value);
    value_ = plainLabel(Loc::isolated(shown), this);
    value_->setObjectName(QStringLiteral("resultValue"));
    value_->setWordWrap(true);
    value_->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    // The value becomes selectable when the mouse first comes over it (see eventFilter): a selectable
    // label keeps its text in a document, laid out again at every width, which a page full of rows
    // paid for when it was made. The text is drawn and measured alike either way.
    Zoom::setFont(value_, valueFont(row.weight));
    switch (row.tone) {
    case ResultRow::Tone::up:
        Theme::useTextColor(value_, Theme::up());
        break;
    case ResultRow::Tone::down:
        Theme::useTextColor(value_, Theme::down());
        break;
    case ResultRow::Tone::neutral:
        if (row.weight == ResultRow::Weight::headline) {
            Theme::useTextColor(value_, tint_);
        }
        break;
    }
    value_->installEventFilter(this);

    auto* line = new RowLine(this, labelColumn_, label_, note_, value_);
    const double vertical = row.weight == ResultRow::Weight::headline ? 10 : 7;
    Zoom::setMargins(line, 0, vertical, 0, vertical);
    Zoom::setSpacing(line, 14);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const QString tip = clickToCopy(shown);
    setToolTip(tip);
    value_->setToolTip(tip);
    setCursor(Qt::PointingHandCursor);
    setMarked(false);
    alignBaselines();
}

void ResultRowView::setMarked(bool marked) {
    const bool changed = marked != marked_;
    marked_ = marked;
    markName_ = marked ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
    if (changed) {
        update(markRect());
    }
}

QRect ResultRowView::markRect() const {
    return static_cast<const RowLine*>(layout())->markRect();
}

void ResultRowView::paintEvent(QPaintEvent*) {
    const QRect mark = markRect();
    if (mark.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRect(mark);
    const double zoom = Zoom::of(this);
    const double side = markPoints * zoom;
    QRectF box(0, 0, side, side);
    // The symbol's square stands on the first baseline, across the mark's width.
    box.moveCenter(QRectF(mark.adjusted(0, mark.height() - Zoom::scaled(markPoints, zoom), 0, 0)).center());
    // Marked, in the tint; else a quiet grey that still stands out as a symbol.
    const QColor color = marked_ ? tint_ : Theme::quietSymbol(Theme::isDark(this));
    Symbols::paint(painter, box, markName_, color, layoutDirection());
}

void ResultRowView::alignBaselines() {
    const double zoom = Zoom::of(this);
    const int labelAscent = PageParts::firstLineAscent(label_);
    const int valueAscent = PageParts::firstLineAscent(value_);
    const int markSide = Zoom::scaled(markPoints, zoom);
    const int baseline = std::max({labelAscent, valueAscent, markSide});
    labelColumn_->setContentsMargins(0, baseline - labelAscent, 0, 0);
    value_->setContentsMargins(0, baseline - valueAscent, 0, 0);
    // The symbol stands on the baseline.
    static_cast<RowLine*>(layout())->setMark(Zoom::scaled(16, zoom), baseline);
}

void ResultRowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ResultRowView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        if (rect().contains(event->position().toPoint())) {
            emit clicked();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool ResultRowView::eventFilter(QObject* watched, QEvent* event) {
    // The value can be selected with the mouse; a click that selected nothing copies like a click
    // anywhere else on the row.
    if (watched == value_ && !(value_->textInteractionFlags() & Qt::TextSelectableByMouse) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::ContextMenu)) {
        value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    if (watched == value_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !value_->hasSelectedText() &&
            value_->rect().contains(mouse->position().toPoint())) {
            emit clicked();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ResultRowView::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        alignBaselines();
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------------
// ResultList

ResultList::ResultList(AppModel& model, const QColor& tint, QString emptyMessage,
                       std::optional<Module> module, QString title, QWidget* parent,
                       std::shared_ptr<Scheduler> scheduler)
    : QWidget(parent), model_(model), tint_(tint), emptyMessage_(std::move(emptyMessage)), module_(module),
      title_(std::move(title)), mark_(new CopyMark(std::move(scheduler), this)) {
    setObjectName(QStringLiteral("resultList"));
    // Wrapping content is as tall as its width makes it, so the height follows the width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new Card(QStringLiteral("Result"), QStringLiteral("equal.square.fill"), tint_, this);
    outer->addWidget(card_);

    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    empty_ = new MeasuredLabel(QString(), body);
    empty_->setObjectName(QStringLiteral("resultEmpty"));
    empty_->setTextFormat(Qt::PlainText);
    empty_->setWordWrap(true);
    Zoom::setFont(empty_, Theme::Font::body);
    Theme::useSecondaryText(empty_);
    Zoom::setMargins(stack, 0, 0, 0, 0);
    stack->addWidget(empty_);

    rowsBox_ = new RowsBox(body);
    rowsLayout_ = new QVBoxLayout(rowsBox_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    stack->addWidget(rowsBox_);

    buttons_ = new QWidget(body);
    auto* buttonRow = new QHBoxLayout(buttons_);
    Zoom::setMargins(buttonRow, 0, 4, 0, 0);
    Zoom::setSpacing(buttonRow, 10);
    copyAll_ = new SymbolButton(QStringLiteral("doc.on.doc"), Loc::t("Copy all results"), buttons_);
    copyAll_->setObjectName(QStringLiteral("copyAllResults"));
    copyAll_->keepWidthFor({Loc::t("Copied")});
    connect(copyAll_, &QPushButton::clicked, this, &ResultList::copyAll);
    save_ = new SymbolButton(QStringLiteral("tray.and.arrow.down"), Loc::t("Save to history"), buttons_);
    save_->setObjectName(QStringLiteral("saveToHistory"));
    connect(save_, &QPushButton::clicked, this, &ResultList::save);

    message_ = new SymbolLine(QStringLiteral("checkmark.circle.fill"), {.spacing = 5, .color = tint_},
                              QString(), buttons_);
    message_->setObjectName(QStringLiteral("saveMessage"));

    buttonRow->addWidget(copyAll_);
    buttonRow->addWidget(save_);
    buttonRow->addWidget(message_);
    buttonRow->addStretch(1);
    stack->addWidget(buttons_);
    card_->setContent(body);

    connect(mark_, &CopyMark::changed, this, &ResultList::updateMarks);
    connect(&model_, &AppModel::lastSaveMessageChanged, this, &ResultList::updateMessage);
    setTint(tint_);
    rebuild();
}

ResultList::~ResultList() = default;

void ResultList::setRows(std::vector<ResultRow> rows, std::optional<std::string> compared) {
    std::string text = compared ? std::move(*compared) : ResultRow::plainText(rows);
    const bool changed = text != comparedText_;
    const bool redraw = rows != rows_;
    rows_ = std::move(rows);
    comparedText_ = std::move(text);
    if (redraw) {
        rebuild();
    }
    // Only a change seen on screen counts; a list that is not shown saves when it appears.
    if (changed && isVisible()) {
        autoSave();
    }
}

void ResultList::setTitle(const QString& title) {
    title_ = title;
}

void ResultList::setTint(const QColor& tint) {
    tint_ = tint;
    card_->setTint(tint_);
    updateMessage();
    rebuild();
}

void ResultList::setEmptyMessage(const QString& message) {
    emptyMessage_ = message;
    empty_->setText(display_ ? display_(emptyMessage_) : Loc::t(emptyMessage_));
}

void ResultList::setDisplay(Display display) {
    display_ = std::move(display);
    rebuild();
}

void ResultList::setModule(std::optional<Module> module) {
    module_ = module;
    updateButtons();
}

std::optional<QString> ResultList::copiedRow() const {
    return mark_->current();
}

void ResultList::copyRow(std::size_t index) {
    if (index >= rows_.size()) {
        return;
    }
    // The value as shown: in Arabic its display-time translation.
    Clipboard::copyText(display_ ? display_(toQString(rows_[index].value)) : Loc::t(rows_[index].value));
    mark_->flash(toQString(rows_[index].label));
}

void ResultList::copyAll() {
    // The rows' own English text, the same that history keeps, in both languages.
    Clipboard::copyText(toQString(ResultRow::plainText(rows_)));
    mark_->flash(QString::fromLatin1(allMarker));
}

void ResultList::save() {
    if (module_ && !rows_.empty()) {
        model_.record(*module_, title_, rows_);
    }
}

void ResultList::autoSave() {
    // No rows too: the model then drops a save still waiting for rows that are no longer shown.
    if (module_) {
        model_.autoRecord(*module_, title_, rows_, comparedText_);
    }
}

void ResultList::rebuild() {
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    rowViews_.clear();
    const bool empty = rows_.empty();
    // Showing a box lays it out at once, at the size it has then: on a page that is still being made
    // that would measure every row at a width it never takes, so the box is shown before the rows come.
    const bool onScreen = isVisible();
    if (!onScreen) {
        rowsBox_->setVisible(!empty);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i > 0) {
            RowsBox::addDivider(rowsLayout_);
        }
        auto* view = new ResultRowView(rows_[i], tint_, rowsBox_, display_);
        connect(view, &ResultRowView::clicked, this, [this, i] { copyRow(i); });
        rowsLayout_->addWidget(view);
        rowViews_.push_back(view);
    }
    empty_->setText(display_ ? display_(emptyMessage_) : Loc::t(emptyMessage_));
    // The empty text has 6 points above and below.
    Zoom::setMargins(static_cast<QVBoxLayout*>(empty_->parentWidget()->layout()), 0, empty ? 6 : 0, 0,
                     empty ? 6 : 0);
    empty_->setVisible(empty);
    if (onScreen) {
        rowsBox_->setVisible(!empty);
    }
    buttons_->setVisible(!empty);
    updateMarks();
    updateButtons();
    updateMessage();
}

void ResultList::updateMarks() {
    const auto& current = mark_->current();
    for (std::size_t i = 0; i < rowViews_.size(); ++i) {
        // Rows are known by their labels, so two rows of one label are marked together.
        rowViews_[i]->setMarked(current && *current == toQString(rows_[i].label));
    }
    const bool all = current && *current == QLatin1String(allMarker);
    copyAll_->setText(all ? Loc::t("Copied") : Loc::t("Copy all results"));
    copyAll_->setSymbol(all ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
}

void ResultList::updateButtons() {
    save_->setVisible(module_.has_value());
}

void ResultList::updateMessage() {
    const auto& message = model_.lastSaveMessage();
    // A save the store refused must not look like one it took: the warning, not the tick in the tint.
    const bool failed = model_.lastSaveFailed();
    message_->symbol()->setName(failed ? QStringLiteral("exclamationmark.triangle.fill")
                                       : QStringLiteral("checkmark.circle.fill"));
    message_->setColor(failed ? Theme::warning() : tint_);
    message_->setVisible(message.has_value());
    message_->text()->setText(message ? Loc::t(*message) : QString());
}

void ResultList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every appearance counts, not only the first; a window coming back from the taskbar does not.
    if (!event->spontaneous() && !rows_.empty()) {
        autoSave();
    }
}
