#pragma once

// The rounded panel that holds one section of a page: an optional upper-case title with an optional
// symbol, then the section's content, 18 points in from every edge. White on a light page, 14 % grey
// on a dark one, with a hairline border and no shadow. It fills the width it is offered.

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;
class SymbolView;

class Card : public QWidget {
    Q_OBJECT

public:
    /// `title` is English and shown through Loc::t, upper-cased; `systemImage` is drawn before it in
    /// `tint`. Without a title there is no title row (and the symbol is not shown either).
    explicit Card(std::optional<QString> title = std::nullopt,
                  std::optional<QString> systemImage = std::nullopt, const QColor& tint = QColor(),
                  QWidget* parent = nullptr);

    /// Puts `content` under the title, replacing (and deleting) the previous content.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    /// A vertical layout (no margins, 14 points between items) inside a fresh content widget; the
    /// usual way to fill a card with several rows.
    QVBoxLayout* contentLayout();

    void setTitle(std::optional<QString> title);
    const std::optional<QString>& title() const { return title_; }
    void setSystemImage(std::optional<QString> systemImage);
    void setTint(const QColor& tint);

    /// The title as shown (translated, upper-cased); empty without a title.
    QString shownTitle() const;
    QLabel* titleLabel() const { return titleLabel_; }
    SymbolView* titleSymbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTitle();

    std::optional<QString> title_;
    std::optional<QString> systemImage_;
    QColor tint_;
    QVBoxLayout* stack_;
    QWidget* titleRow_;
    SymbolView* symbol_;
    QLabel* titleLabel_;
    QWidget* content_ = nullptr;
};
