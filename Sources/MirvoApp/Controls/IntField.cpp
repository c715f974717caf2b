/*
 * Keeps a line edit's text and a number in step through one handler. Each text change, typed or
 * set by code, reaches textWasChanged(), which filters, parses and clamps; a correction is made by
 * setting the text again, and the nested call finishes the work. valueChanged() goes out only when
 * the result differs from value_.
 */
#include "MirvoApp/Controls/IntField.h"

#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QShowEvent>

#include <algorithm>
#include <charconv>

IntField::IntField(long long value, std::optional<Range> range, QString placeholder, double width,
                   QWidget* parent)
    : QLineEdit(parent), value_(value), range_(range) {
    setObjectName(QStringLiteral("intField"));
    setPlaceholderText(placeholder);
    setAlignment(Qt::AlignCenter);
    Zoom::setFont(this, Theme::Font::field);
    Zoom::setFixedWidth(this, width);
    setText(QString::number(value_));
    // Connected after the first setText(), so the starting value is shown as given and emits
    // nothing.
    connect(this, &QLineEdit::textChanged, this, &IntField::textWasChanged);
}

QString IntField::filtered(const QString& text) {
    QString kept;
    for (char32_t scalar : text.toUcs4()) {
        if (scalar == U'-' || QChar::isNumber(scalar)) {
            kept += QString::fromUcs4(&scalar, 1);
        }
    }
    return kept;
}

std::optional<long long> IntField::parse(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first == last) {
        return std::nullopt;
    }
    // from_chars takes a leading minus but no plus, and ASCII digits only: the rule exactly.
    long long number = 0;
    const auto [end, error] = std::from_chars(first, last, number, 10);
    // Reading must reach the end: "12-3" stops at the second sign and is refused, as is a number
    // too large for 64 bits.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return number;
}

void IntField::setValue(long long value) {
    if (value == value_) {
        return;
    }
    // Stored before the text is set, so for a value within the range textWasChanged() finds
    // nothing new and stays silent.
    value_ = value;
    setText(shown(value_));
}

void IntField::setMinimumDigits(int digits) {
    minimumDigits_ = std::max(1, digits);
    setText(shown(value_));
}

QString IntField::shown(long long value) const {
    QString text = QString::number(value);
    // Zeros go after the sign, which is not counted as a digit: -5 at two digits becomes "-05".
    const qsizetype sign = value < 0 ? 1 : 0;
    if (const qsizetype digits = text.size() - sign; digits < minimumDigits_) {
        text.insert(sign, QString(minimumDigits_ - digits, u'0'));
    }
    return text;
}

void IntField::textWasChanged(const QString& text) {
    const QString kept = filtered(text);
    if (kept != text) {
        // Setting the text runs this again on what is left.
        setText(kept);
        return;
    }
    const auto number = parse(kept);
    if (!number) {
        return;
    }
    long long clamped = *number;
    if (range_) {
        clamped = std::clamp(clamped, range_->first, range_->second);
    }
    if (clamped != *number) {
        // With a range of 0 to 23, typing 99 rewrites the text as "23", and the nested call emits
        // 23 once.
        setText(QString::number(clamped));
        return; // the rewritten text sets the value
    }
    if (clamped != value_) {
        value_ = clamped;
        emit valueChanged(value_);
    }
}

void IntField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    // Showing the field again replaces a leftover such as "-" with the current value. Spontaneous
    // events come from the window system, as when a window is restored, and leave half-typed text
    // alone.
    if (!event->spontaneous()) {
        setText(shown(value_));
    }
}
