#pragma once

// A box bound to a whole number. It keeps its text and the number in step: characters that cannot
// belong to a whole number are dropped as they are typed or pasted, a text that reads as a number sets
// the value (clamped into the range, if any), and a value set by the page rewrites the text. A text
// that does not read ("", "-", Eastern Arabic digits) leaves the value as it was.
//
//     auto* hours = new IntField(0, std::pair{0LL, 23LL}, QStringLiteral("0"), 56);
//     connect(hours, &IntField::valueChanged, page, [](long long v) { ... });

#include <QLineEdit>
#include <QString>

#include <optional>
#include <utility>

class IntField : public QLineEdit {
    Q_OBJECT

public:
    using Range = std::pair<long long, long long>; // closed

    IntField(long long value, std::optional<Range> range, QString placeholder, double width,
             QWidget* parent = nullptr);

    long long value() const { return value_; }
    /// The page's side of the binding: rewrites the text when the value differs.
    void setValue(long long value);
    /// Shows the value with at least `digits` digits, zeros before it ("05" for minutes and seconds),
    /// whenever the field writes its own text; what is typed is read as before.
    void setMinimumDigits(int digits);

    /// Step 1 of the text rule: only numeric characters (of any script) and "-" are kept.
    static QString filtered(const QString& text);
    /// Step 3: an optional leading "-" and ASCII digits, within the 64-bit range.
    static std::optional<long long> parse(const QString& text);

signals:
    /// The box set a new value (never emitted for setValue).
    void valueChanged(long long value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void textWasChanged(const QString& text);
    QString shown(long long value) const;

    long long value_;
    int minimumDigits_ = 1;
    std::optional<Range> range_;
};
