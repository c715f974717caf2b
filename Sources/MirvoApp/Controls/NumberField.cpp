/*
 * Builds a captioned line edit with an optional suffix, and a line below it that holds either the
 * warning or the help. Each change of the box's text, typed or set by code, first works out the
 * warning again and then goes out as the field's own textChanged. The text lives only in the box,
 * so the warning is derived from it each time and never stored.
 */
#include "MirvoApp/Controls/NumberField.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/Unicode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

/// A line edit that prefers a width given in points.
class SizedLineEdit final : public QLineEdit {
public:
    SizedLineEdit(std::optional<double> width, QWidget* parent) : QLineEdit(parent), width_(width) {}

    // The width is scaled on each call, so the hint follows the zoom in force at that time; the
    // height stays the line edit's own.
    QSize sizeHint() const override {
        QSize size = QLineEdit::sizeHint();
        if (width_) {
            size.setWidth(Zoom::scaled(*width_, this));
        }
        return size;
    }

private:
    std::optional<double> width_;
};

} // namespace

bool NumberField::showsError(const QString& text) {
    const std::string utf8 = toStdString(text);
    if (Unicode::trimBlanks(utf8).empty()) {
        return false;
    }
    return !Num::parse(utf8).has_value();
}

NumberField::NumberField(QString label, QString placeholder, std::optional<QString> suffix,
                         std::optional<QString> help, std::optional<double> width, QWidget* parent)
    : QWidget(parent), hasHelp_(help.has_value()) {
    setObjectName(QStringLiteral("numberField"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 6);

    // Upper case comes after the translation, because the lookup needs the label as the caller
    // wrote it.
    caption_ = new MeasuredLabel(Loc::t(label).toUpper(), this);
    caption_->setObjectName(QStringLiteral("fieldCaption"));
    caption_->setTextFormat(Qt::PlainText);
    Zoom::setFont(caption_, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(caption_);
    stack->addWidget(caption_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 6);
    box_ = new SizedLineEdit(width, this);
    box_->setObjectName(QStringLiteral("numberBox"));
    box_->setPlaceholderText(placeholder);
    Zoom::setFont(box_, Theme::Font::field);
    if (width) {
        // The smaller of the two keeps the minimum from passing the maximum: a width of 170 gives
        // a range of 84 to 170, a width of 60 pins the box at 60.
        Zoom::setMinimumWidth(box_, std::min(84.0, *width));
        Zoom::setMaximumWidth(box_, *width);
        box_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    row->addWidget(box_, width ? 0 : 1);
    if (suffix) {
        suffix_ = new MeasuredLabel(Loc::t(*suffix), this);
        suffix_->setObjectName(QStringLiteral("fieldSuffix"));
        suffix_->setTextFormat(Qt::PlainText);
        Zoom::setFont(suffix_, Theme::Font::field);
        Theme::useSecondaryText(suffix_);
        row->addWidget(suffix_);
    }
    // With a fixed width the box has stretch 0, so this takes the spare room and keeps box and
    // suffix together at the start of the row.
    if (width) {
        row->addStretch(1);
    }
    stack->addLayout(row);

    error_ = new SymbolLine(QStringLiteral("exclamationmark.circle.fill"), {.color = Theme::warning()},
                            Loc::t("Not a number"), this);
    error_->setObjectName(QStringLiteral("fieldError"));
    stack->addWidget(error_);

    if (help) {
        help_ = new MeasuredLabel(Loc::t(*help), this);
        help_->setObjectName(QStringLiteral("fieldHelp"));
        help_->setTextFormat(Qt::PlainText);
        help_->setWordWrap(true);
        Zoom::setFont(help_, Theme::Font::caption);
        Theme::useSecondaryText(help_);
        stack->addWidget(help_);
    }

    // The warning is updated before the signal goes out, so a listener that asks for the error
    // line finds it matching the new text.
    connect(box_, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateLine();
        emit textChanged(text);
    });
    // No textChanged has fired yet, so this call sets the first state: the warning hidden for the
    // empty box, the help shown.
    updateLine();
}

QString NumberField::text() const {
    return box_->text();
}

// Setting a different text emits textChanged just as typing does; setting the same text again
// emits nothing.
void NumberField::setText(const QString& text) {
    box_->setText(text);
}

void NumberField::setErrorRule(std::function<bool(const QString&)> rule) {
    // An empty function brings back the default rule.
    errorRule_ = std::move(rule);
    updateLine();
}

void NumberField::updateLine() {
    const bool error = showsError();
    // The warning takes the help line's place; with neither the line takes no room.
    error_->setVisible(error);
    if (help_) {
        help_->setVisible(!error);
    }
}
