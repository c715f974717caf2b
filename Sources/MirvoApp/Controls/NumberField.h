#pragma once

// A labelled box for a number that the page reads as text and parses itself. The field never parses
// for the page, never changes the text and never blocks typing: it only warns "Not a number" under
// the box when the text cannot be read as a number, and otherwise shows its help line, if any.
//
//     auto* amount = new NumberField(QStringLiteral("Loan amount"), QStringLiteral("0"), {}, {}, 170);
//     connect(amount, &NumberField::textChanged, page, &LoanPage::recompute);

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

class NumberField : public QWidget {
    Q_OBJECT

public:
    /// `label`, `suffix` and `help` are English, shown through Loc::t. With a `width` (points) the box
    /// is at least min(84, width) and at most `width` wide and prefers `width`; without one it takes
    /// the room it is given.
    NumberField(QString label, QString placeholder, std::optional<QString> suffix = std::nullopt,
                std::optional<QString> help = std::nullopt, std::optional<double> width = std::nullopt,
                QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* box() const { return box_; }
    QLabel* caption() const { return caption_; }
    QLabel* helpLine() const { return help_; }
    QWidget* errorLine() const { return error_; }
    /// Whether the warning shows (worked out from the current text).
    bool showsError() const { return errorRule_ ? errorRule_(text()) : showsError(text()); }
    /// Replaces the warning rule, for a field whose page reads more than one number from its text (a
    /// list of discounts); the warning is worked out again at once.
    void setErrorRule(std::function<bool(const QString&)> rule);

    /// The warning rule: after trimming spaces and tabs (not line breaks) from both ends, an empty
    /// text gives no warning; otherwise warn exactly when Num::parse reads no number from the
    /// untrimmed text.
    static bool showsError(const QString& text);

signals:
    void textChanged(const QString& text);

private:
    void updateLine();

    QLabel* caption_;
    QLineEdit* box_;
    QLabel* suffix_ = nullptr;
    QLabel* help_ = nullptr;
    QWidget* error_;
    bool hasHelp_;
    std::function<bool(const QString&)> errorRule_;
};
