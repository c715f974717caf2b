/*
 * Builds the small widgets the percentage page is put together from: a captioned text field, a
 * result line, a row of preset buttons and a joining word. They hold no numbers of their own;
 * texts come in from outside and a preset click goes out through a callback. Child widgets belong
 * to their Qt parent.
 */
#include "MirvoApp/Views/Percent/PercentParts.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

NumberFieldFree::NumberFieldFree(const QString& label, const QString& placeholder, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("numberFieldFree"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 6);
    // The label is translated before it is put in capitals, since the lookup needs the text as
    // given. The placeholder is used as passed.
    caption_ = new MeasuredLabel(Loc::t(label).toUpper(), this);
    caption_->setTextFormat(Qt::PlainText);
    Zoom::setFont(caption_, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(caption_);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("freeBox"));
    box_->setPlaceholderText(placeholder);
    Zoom::setFont(box_, Theme::Font::field);
    Zoom::setMaximumWidth(box_, 320);
    column->addWidget(caption_);
    column->addWidget(box_);
}

// The row's weight is read once, here, and fixes the fonts and the tint. A later setRow changes
// texts only, so a row of another weight needs a new ChainLine.
ChainLine::ChainLine(const ResultRow& row, const QColor& tint, QWidget* parent)
    : QWidget(parent), headline_(row.weight == ResultRow::Weight::headline) {
    setObjectName(QStringLiteral("chainLine"));
    auto* line = new QHBoxLayout(this);
    Zoom::setMargins(line, 0, 6, 0, 6);
    Zoom::setSpacing(line, 12);

    auto* texts = new QWidget(this);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 1);
    label_ = new MeasuredLabel(texts);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    PageParts::alignLeading(label_);
    column->addWidget(label_);
    note_ = new MeasuredLabel(texts);
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    Zoom::setFont(note_, Theme::Font::caption);
    Theme::useSecondaryText(note_);
    PageParts::alignLeading(note_);
    column->addWidget(note_);

    value_ = new MeasuredLabel(this);
    value_->setObjectName(QStringLiteral("chainValue"));
    value_->setTextFormat(Qt::PlainText);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PageParts::alignTrailing(value_, Qt::AlignVCenter);
    Zoom::setFont(label_, headline_ ? Theme::Font::bodyBold : Theme::Font::body);
    Zoom::setFont(value_, headline_ ? Theme::Font::value : Theme::Font::body);
    if (headline_) {
        Theme::useTextColor(value_, tint);
    }

    // The stretch of 1 gives spare width to the texts, which wrap, and keeps the value at the
    // trailing edge.
    line->addWidget(texts, 1, Qt::AlignVCenter);
    line->addWidget(value_, 0, Qt::AlignVCenter);
    // Comes last because setRow writes to the three labels created above.
    setRow(row);
}

void ChainLine::setRow(const ResultRow& row) {
    label_->setText(Loc::t(row.label));
    note_->setText(row.note ? Loc::t(*row.note) : QString());
    // A hidden label takes no room in the layout, so a row without a note closes up to one line of
    // text.
    note_->setVisible(row.note.has_value());
    value_->setText(Loc::t(row.value));
}

namespace {

/// A bordered button as wide as its label and 10 points either side, not the style's 80-pixel minimum:
/// a row of short percentages stays compact.
class PresetButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Keeps the style's height and replaces the width: a 30-pixel label with a scaled padding of
    // 10 gives 50.
    QSize sizeHint() const override {
        QSize size = QPushButton::sizeHint();
        size.setWidth(fontMetrics().horizontalAdvance(text()) + 2 * Zoom::scaled(10, this));
        return size;
    }
    // The layout also respects the minimum hint; left to the base class, it could widen the button
    // again.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

// `choose` must hold a function, since a click on an empty one throws. It receives the bare
// number, 15 for "15%".
QWidget* presetRow(const std::vector<int>& presets, std::function<void(int)> choose, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("presets"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 8);
    // The buttons share one copy of the callback, which has to live on after this function
    // returns.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(choose));
    for (const int preset : presets) {
        auto* button = new PresetButton(Loc::t(QString::number(preset) + u'%'), row);
        button->setObjectName(QStringLiteral("preset-%1").arg(preset));
        Zoom::setFont(button, Theme::Font::caption);
        // With `row` as the context object, the connection ends when the row is destroyed.
        QObject::connect(button, &QPushButton::clicked, row, [shared, preset] { (*shared)(preset); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

QWidget* joiningText(const QString& text, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    Zoom::setMargins(column, 0, 24, 0, 0);
    auto* label = new MeasuredLabel(Loc::t(text), holder);
    label->setObjectName(QStringLiteral("joining"));
    label->setTextFormat(Qt::PlainText);
    Zoom::setFont(label, Theme::Font::title);
    Theme::useSecondaryText(label);
    column->addWidget(label);
    // The stretch takes the height left over, so the word stays at its top margin when its
    // neighbours are taller.
    column->addStretch(1);
    return holder;
}
