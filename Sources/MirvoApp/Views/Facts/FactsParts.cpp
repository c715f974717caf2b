/*
 * Shows single days in two forms: a tile painted by hand and a block built from labels, a button
 * and a copy chip. Neither computes a date; the owner pushes one in through setDay() or setDate(),
 * and a later click refers to whatever was stored last. The same widget can therefore be refilled
 * again and again without reconnecting its signals. Both override event() because part of their
 * geometry is worked out from the zoom or the fonts and has to follow when these change.
 */
#include "MirvoApp/Views/Facts/FactsParts.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// MARK: - Strip tile

StripTile::StripTile(const QColor& tint, QWidget* parent) : QAbstractButton(parent), tint_(tint) {
    setObjectName(QStringLiteral("stripTile"));
    setCursor(Qt::PointingHandCursor);
    // With a fixed policy the size hint is the exact size, so the row cannot stretch or squeeze a
    // tile.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The whole day is kept, because click handlers read it back through day() and the menu takes its
// texts from it. The button has no text of its own, as everything is painted, so the accessible
// name is what a screen reader has to announce.
void StripTile::setDay(const FactsModel::StripDay& day) {
    day_ = day;
    setToolTip(day_.tip);
    setAccessibleName(day_.longDate);
    update();
}

QSize StripTile::sizeHint() const {
    const double zoom = Zoom::of(this);
    return {Zoom::scaled(44, zoom), Zoom::scaled(46, zoom)};
}

// The size hint depends on the zoom, so the layout has to ask for it again as well as the tile
// being repainted. The event still goes on to the base class.
bool StripTile::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        updateGeometry();
        update();
    }
    return QAbstractButton::event(event);
}

void StripTile::paintEvent(QPaintEvent*) {
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    QColor background;
    QColor name;
    QColor number = Theme::primaryText(dark);
    // Being chosen takes precedence over being a working day: a chosen Sunday gets the full tint
    // with white text, not the faint tint of a day off.
    if (day_.selected) {
        background = tint_;
        name = Qt::white;
        number = Qt::white;
    } else if (day_.working) {
        background = Theme::withOpacity(Theme::secondaryText(dark), 0.08);
        name = Theme::secondaryText(dark);
    } else {
        background = Theme::withOpacity(tint_, 0.12);
        name = Theme::chipText(tint_, dark);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    const double radius = 9 * zoom;
    tile.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(tile, background);
    // The tile is a Tab stop (Space chooses it): the ring tells the keyboard where it is.
    if (Theme::showsFocusRing(this)) {
        Theme::paintFocusRing(painter, tile, dark);
    }

    const QFont nameFont = Theme::systemFont(10, QFont::Bold, zoom);
    const QFont numberFont = Theme::systemFont(15, day_.selected ? QFont::Bold : QFont::Medium, zoom);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF numberMetrics(numberFont);
    const double spacing = 3 * zoom;
    // Both lines are centred as one block. At zoom 1, with line heights of 12 and 18, the total is
    // 12 + 3 + 18 = 33, so in a tile 46 high the name starts at 6.5 and the number at 21.5.
    const double total = nameMetrics.height() + spacing + numberMetrics.height();
    const double top = (height() - total) / 2;
    painter.setFont(nameFont);
    painter.setPen(name);
    painter.drawText(QRectF(0, top, width(), nameMetrics.height()), Qt::AlignCenter, day_.weekday);
    painter.setFont(numberFont);
    painter.setPen(number);
    painter.drawText(QRectF(0, top + nameMetrics.height() + spacing, width(), numberMetrics.height()),
                     Qt::AlignCenter, day_.number);
}

QMenu* StripTile::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QString copyTemplate = Loc::t(QStringLiteral("Copy \u201C%@\u201D"));
    for (const QString& text : {day_.longDate, day_.fullDate}) {
        // "&" in a date text is text, not a keyboard mnemonic.
        QString shown = Localizer::fill(copyTemplate, {text});
        // Copies the plain text, not the label with its doubled "&". The capture is by value
        // because the list that `text` refers to is gone by the time the action is triggered. With
        // the menu as context, the connection ends with the menu.
        menu->addAction(shown.replace(u'&', QStringLiteral("&&")), menu,
                        [text] { Clipboard::copyText(text); });
    }
    return menu;
}

void StripTile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeMenu(this);
    // popup() returns at once, so the menu has to outlive this call and delete itself on closing.
    // Without the attribute, each right-click would leave another menu as a child of the tile.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// MARK: - Found date

FoundDate::FoundDate(const QColor& tint, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("foundDate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 10);

    auto* first = new QHBoxLayout;
    Zoom::setSpacing(first, 8);
    lead_ = PageParts::bodyLabel(Loc::t("That date is"), this, true);
    lead_->setWordWrap(false);
    dateLabel_ = new MeasuredLabel(this);
    dateLabel_->setObjectName(QStringLiteral("foundLongDate"));
    dateLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dateLabel_->setWordWrap(true);
    Zoom::setFont(dateLabel_, Theme::Font::headline);
    Theme::useTextColor(dateLabel_, tint);
    PageParts::alignTrailing(dateLabel_);
    // The date takes all the width the lead leaves, standing at its trailing end, and wraps only when
    // that is too narrow; a stretch between the two took half of it.
    first->addWidget(lead_, 0, Qt::AlignTop);
    first->addWidget(dateLabel_, 1, Qt::AlignTop);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    Zoom::setSpacing(second, 8);
    show_ = new QPushButton(Loc::t("Show its facts above"), this);
    show_->setObjectName(QStringLiteral("showFacts"));
    Zoom::setFont(show_, Theme::Font::body);
    chip_ = new CopyChip(QString(), tint, this, std::move(scheduler));
    second->addWidget(show_, 0, Qt::AlignVCenter);
    second->addWidget(chip_, 0, Qt::AlignVCenter);
    second->addStretch(1);
    column->addLayout(second);

    // date_ is read at the moment of the click, so this one connection serves every date set
    // later.
    connect(show_, &QPushButton::clicked, this, [this] { emit chosen(date_); });
    // Has to come after both labels have their fonts, since it measures them.
    alignFirstBaselines();
}

// With ascents of 16 for the date and 13 for the lead, the lead gets a top margin of 3. If the
// lead has the larger ascent, the margin stays 0 and nothing moves.
void FoundDate::alignFirstBaselines() {
    // Both labels start at the top; the smaller text moves down by the difference of the ascents, so
    // the two first lines share a baseline however the long date wraps.
    const int drop = QFontMetrics(dateLabel_->font()).ascent() - QFontMetrics(lead_->font()).ascent();
    lead_->setContentsMargins(0, std::max(0, drop), 0, 0);
}

bool FoundDate::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent() || event->type() == QEvent::FontChange) {
        alignFirstBaselines();
    }
    return QWidget::event(event);
}

// The date, the label and the chip are set together so that what is shown, copied and sent by
// chosen() is the same day. The caller must pass the text that belongs to the date; it is not
// checked here.
void FoundDate::setDate(Instant date, const QString& longDate) {
    date_ = date;
    dateLabel_->setText(longDate);
    chip_->setChipText(longDate);
}
