#pragma once

// The two small pieces the day facts page is made of: a day tile of the week strip, and the block that
// shows a date one of the page's tools found.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Views/Facts/FactsModel.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <memory>

class CopyChip;
class QLabel;
class QMenu;
class QPushButton;

/// One day of the strip: its short weekday over its number on a rounded tile, tinted by whether it is
/// the chosen day or a working day. A click (or Space, once Tab reached it) chooses it; the context menu
/// copies its long or full date.
class StripTile final : public QAbstractButton {
    Q_OBJECT

public:
    StripTile(const QColor& tint, QWidget* parent = nullptr);

    void setDay(const FactsModel::StripDay& day);
    const FactsModel::StripDay& day() const { return day_; }
    /// The context menu: "Copy “<long date>”", then "Copy “<full date>”".
    QMenu* makeMenu(QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    QColor tint_;
    FactsModel::StripDay day_;
};

/// "That date is <long date>", then "Show its facts above" and a chip that copies the long date.
class FoundDate final : public QWidget {
    Q_OBJECT

public:
    FoundDate(const QColor& tint, std::shared_ptr<Scheduler> scheduler, QWidget* parent = nullptr);

    void setDate(Instant date, const QString& longDate);
    Instant date() const { return date_; }
    QLabel* dateLabel() const { return dateLabel_; }
    QPushButton* showButton() const { return show_; }

signals:
    /// "Show its facts above".
    void chosen(Instant date);

protected:
    bool event(QEvent* event) override;

private:
    void alignFirstBaselines();

    Instant date_ = 0;
    QLabel* lead_;
    QLabel* dateLabel_;
    QPushButton* show_;
    CopyChip* chip_;
};
