/*
 * Builds the cards of the page around one FactsModel and fills them from it. Changes travel in a
 * circle: a field, tile or button edits the model's inputs, and refresh() then reads every result
 * back and writes it into the widgets, so no widget updates another directly. The widgets are
 * created once, in the constructor, and afterwards only refilled, shown or hidden; the chips of
 * the next five dates are the exception and are rebuilt when their number changes. Each date tool
 * has a result block and a warning line, of which refresh() shows one.
 */
#include "MirvoApp/Views/Facts/FactsView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/MeasuredBox.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Facts/FactsParts.h"
#include "MirvoCore/Dates/Hijri.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the combo boxes of both tools the same font and zoomed width. Callers fill them with the
// model's number as item data, so neither the translated label nor the position in the list has to
// match the value.
QComboBox* picker(const char* name, double width) {
    auto* box = new MeasuredBox;
    box->setObjectName(QString::fromLatin1(name));
    Zoom::setFont(box, Theme::Font::body);
    Zoom::setFixedWidth(box, width);
    return box;
}

/// One line of the body font in the warning orange, for a date a tool could not find.
QLabel* warningLine(const char* name) {
    auto* label = PageParts::bodyLabel(QString(), nullptr);
    label->setObjectName(QString::fromLatin1(name));
    Theme::useTextColor(label, Theme::warning());
    return label;
}

} // namespace

// The model is made first because the cards take their starting values from its inputs and the
// result list takes its title. The cards are then added in the order they appear on the page.
FactsView::FactsView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::facts, parent), model_(new FactsModel(context.model, context.scheduler, this)),
      scheduler_(context.scheduler), tint_(Module(Module::facts).tint().color()) {
    QVBoxLayout* page = content();
    page->addWidget(pickCard());
    results_ = new ResultList(context.model, tint_, QStringLiteral("Enter values above to see results."),
                              Module::facts, model_->title(), nullptr, scheduler_);
    page->addWidget(results_);
    page->addWidget(hijriCard());
    page->addWidget(finderCard());
    page->addStretch(1);

    // The date field was given a calendar when it was built, so it needs a new one when the time
    // zone changes; otherwise it would go on reading the instant in the old zone.
    connect(&context.model, &AppModel::timeZoneIdentifierChanged, date_,
            [this] { date_->setCalendar(model_->appModel().calendar()); });
    // Stays last: refresh() uses widgets from all three cards and the result list without testing
    // for null, so they must exist before the page starts following the model.
    follow(model_);
}

QWidget* FactsView::pickCard() {
    auto* card = new Card(QStringLiteral("Pick a date"), QStringLiteral("calendar"), tint_);
    QVBoxLayout* body = card->contentLayout();
    date_ = new DateInput(QStringLiteral("Date"), model_->inputs().date, model_->appModel().calendar(), tint_,
                          nullptr, scheduler_);
    body->addWidget(date_);
    auto* strip = new QHBoxLayout;
    Zoom::setSpacing(strip, 6);
    // The tiles carry no day yet; refresh() assigns them by position, the first being the start of
    // the week.
    for (int i = 0; i < 7; ++i) {
        auto* tile = new StripTile(tint_);
        // The day is taken from the tile at the click, not captured now, since a tile stands for a
        // different date whenever the week changes. Choosing another day of the same week leaves
        // the dates in place and moves only the highlight.
        connect(tile, &QAbstractButton::clicked, model_, [this, tile] { choose(tile->day().date); });
        tiles_.push_back(tile);
        strip->addWidget(tile, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so the tiles stay together at the leading edge.
    strip->addStretch(1);
    body->addLayout(strip);
    Bind::field(date_, *model_, &FactsInputs::date);
    return card;
}

QWidget* FactsView::hijriCard() {
    auto* card = new Card(QStringLiteral("Hijri to Gregorian"), QStringLiteral("moon.stars.fill"), tint_);
    QVBoxLayout* body = card->contentLayout();
    auto* inputs = new WrappingRow(10);
    // The ranges of the number fields repeat the limits in FactsModel::keepInRange. Change them
    // together: a wider field would accept a value that the model then pulls back.
    hDay_ = new IntField(model_->inputs().hDay, IntField::Range{1, 30}, Loc::t("Day"), 60);
    hDay_->setObjectName(QStringLiteral("hijriDay"));
    hMonth_ = picker("hijriMonth", 170);
    // Runs from 1 because the model counts months from 1; the number stored with each name is the
    // value for hMonth, while the list position is one less.
    for (int month = 1; month <= 12; ++month) {
        hMonth_->addItem(toQString(Hijri::monthName(month)), month);
    }
    hYear_ = new IntField(model_->inputs().hYear, IntField::Range{1369, 1494}, Loc::t("Year"), 84);
    hYear_->setObjectName(QStringLiteral("hijriYear"));
    QLabel* era = PageParts::levelLabel(Loc::t("AH"), hYear_);
    for (QWidget* part : std::initializer_list<QWidget*>{hDay_, hMonth_, hYear_, era}) {
        inputs->addWidget(part);
    }
    body->addWidget(inputs);
    body->addWidget(PageParts::divider(0.4, card));
    // The result and the warning take the same place in the card. Both are added here, and
    // refresh() shows whichever applies to the current Hijri date.
    hijriFound_ = new FoundDate(tint_, scheduler_);
    hijriMessage_ = warningLine("hijriMessage");
    body->addWidget(hijriFound_);
    body->addWidget(hijriMessage_);
    auto* caption = new MeasuredLabel(Loc::t(
        "Umm al-Qura calendar. Ramadan and Eid follow the moon sighting and can come a day either side."));
    caption->setWordWrap(true);
    Zoom::setFont(caption, Theme::Font::caption);
    Theme::useSecondaryText(caption);
    body->addWidget(caption);

    Bind::field(hDay_, *model_, &FactsInputs::hDay);
    Bind::choice(hMonth_, *model_, &FactsInputs::hMonth);
    Bind::field(hYear_, *model_, &FactsInputs::hYear);
    // Makes the converted day the page's chosen date; the Hijri inputs stay as they are, so the
    // converter goes on showing the same result.
    connect(hijriFound_, &FoundDate::chosen, model_, [this](Instant date) { choose(date); });
    return card;
}

QWidget* FactsView::finderCard() {
    auto* card = new Card(QStringLiteral("Weekday finder"), QStringLiteral("magnifyingglass"), tint_);
    QVBoxLayout* body = card->contentLayout();
    auto* inputs = new WrappingRow(10);
    ordinal_ = picker("ordinal", 90);
    // The stored values are needed here above all: "Last" is sixth in the list, at position 5, but
    // stands for −1 in the model.
    for (const auto& [label, value] : std::initializer_list<std::pair<const char*, int>>{
             {"1st", 1}, {"2nd", 2}, {"3rd", 3}, {"4th", 4}, {"5th", 5}, {"Last", -1}}) {
        ordinal_->addItem(Loc::t(label), value);
    }
    weekday_ = picker("weekday", 130);
    // The weekday table is indexed by the model's own number, 1 to 7, and the same number is
    // stored with the name.
    for (int day = 1; day <= 7; ++day) {
        weekday_->addItem(toQString(CalendarKit::weekdayLong()[std::size_t(day)]), day);
    }
    finderMonth_ = picker("month", 130);
    for (int month = 1; month <= 12; ++month) {
        finderMonth_->addItem(toQString(CalendarKit::monthLong()[std::size_t(month)]), month);
    }
    finderYear_ = new IntField(model_->inputs().finderYear, IntField::Range{1, 9999}, Loc::t("Year"), 84);
    finderYear_->setObjectName(QStringLiteral("finderYear"));
    QLabel* of = PageParts::levelLabel(Loc::t("of"), finderYear_);
    for (QWidget* part : std::initializer_list<QWidget*>{ordinal_, weekday_, of, finderMonth_, finderYear_}) {
        inputs->addWidget(part);
    }
    body->addWidget(inputs);
    body->addWidget(PageParts::divider(0.4, card));
    finderFound_ = new FoundDate(tint_, scheduler_);
    finderMessage_ = warningLine("finderMessage");
    body->addWidget(finderFound_);
    body->addWidget(finderMessage_);

    // The divider, caption, copy button and chips share one container, so refresh() can hide the
    // whole section with a single call when there are no dates.
    nextFive_ = new QWidget;
    nextFive_->setObjectName(QStringLiteral("nextFive"));
    auto* section = new QVBoxLayout(nextFive_);
    section->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(section, 14);
    section->addWidget(PageParts::divider(0.4, nextFive_));
    auto* heading = new QHBoxLayout;
    nextFiveCaption_ = new MeasuredLabel(nextFive_);
    nextFiveCaption_->setObjectName(QStringLiteral("nextFiveCaption"));
    Zoom::setFont(nextFiveCaption_, Theme::Font::caption);
    Theme::useSecondaryText(nextFiveCaption_);
    copyAll_ = new QPushButton(Loc::t("Copy all five"), nextFive_);
    copyAll_->setObjectName(QStringLiteral("copyAllFive"));
    copyAll_->setFlat(true);
    copyAll_->setCursor(Qt::PointingHandCursor);
    copyAll_->setIcon(Symbols::icon(QStringLiteral("doc.on.doc"), Theme::accent(), 12));
    Zoom::setFont(copyAll_, Theme::Font::caption);
    Theme::useTextColor(copyAll_, Theme::accent());
    heading->addWidget(nextFiveCaption_, 0, Qt::AlignVCenter);
    heading->addStretch(1);
    heading->addWidget(copyAll_, 0, Qt::AlignVCenter);
    section->addLayout(heading);
    chipRow_ = new WrappingRow(8, nextFive_);
    section->addWidget(chipRow_);
    body->addWidget(nextFive_);

    Bind::choice(ordinal_, *model_, &FactsInputs::ordinal);
    Bind::choice(weekday_, *model_, &FactsInputs::weekday);
    Bind::choice(finderMonth_, *model_, &FactsInputs::finderMonth);
    Bind::field(finderYear_, *model_, &FactsInputs::finderYear);
    connect(finderFound_, &FoundDate::chosen, model_, [this](Instant date) { choose(date); });
    // The text is composed at the click, so it reflects the weekday and date set at that time and
    // needs no update in refresh().
    connect(copyAll_, &QPushButton::clicked, model_, [this] { Clipboard::copyText(model_->nextFiveText()); });
    return card;
}

void FactsView::appear() {
    model_->appear();
}

// The common path for the tiles and both "Show its facts above" buttons. Going through edit()
// means that choosing the day already set causes no redraw. A new date changes the facts, the
// strip and the next five, but not the two tools' results, which do not depend on it.
void FactsView::choose(Instant date) {
    model_->edit([date](FactsInputs& inputs) { inputs.date = date; });
}

void FactsView::refresh() {
    const std::vector<FactsModel::StripDay> strip = model_->strip();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // The strip can hold fewer than seven days when the calendar cannot form one. The surplus
        // tiles are hidden, and the test below keeps the index within the strip.
        tiles_[i]->setVisible(i < strip.size());
        if (i < strip.size()) {
            tiles_[i]->setDay(strip[i]);
        }
    }
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());

    // The block is filled only when there is a date, and the message only when there is none. The
    // visibility calls then use the same optional, so exactly one of the two is shown, and the
    // hidden one may still hold an earlier text.
    const auto converted = model_->hijriResult();
    if (converted) {
        hijriFound_->setDate(*converted, model_->longDate(*converted));
    } else {
        hijriMessage_->setText(model_->hijriMessage());
    }
    hijriFound_->setVisible(converted.has_value());
    hijriMessage_->setVisible(!converted);

    // Follows the same pattern as the converter. An empty result is normal here: asking for the
    // 5th Friday of a month with four Fridays, such as February 2027, brings up the message.
    const auto found = model_->finderResult();
    if (found) {
        finderFound_->setDate(*found, model_->longDate(*found));
    } else {
        finderMessage_->setText(model_->finderMessage());
    }
    finderFound_->setVisible(found.has_value());
    finderMessage_->setVisible(!found);

    const std::vector<Instant> next = model_->nextFive();
    nextFive_->setVisible(!next.empty());
    nextFiveCaption_->setText(model_->nextFiveCaption());
    // Chips are rebuilt only when the count differs. On the first run it goes from none to the
    // number of dates; after that, a change of date or weekday that again gives five keeps the
    // chips and merely replaces their texts.
    if (chips_.size() != next.size()) {
        for (CopyChip* chip : chips_) {
            // deleteLater() acts only once control is back in the event loop, so the old chips are
            // hidden now to keep them from showing beside the new ones until then.
            chip->hide();
            chip->deleteLater();
        }
        // Drops the pointers at once, so that nothing reaches a chip that is waiting to be
        // deleted.
        chips_.clear();
        for (std::size_t i = 0; i < next.size(); ++i) {
            auto* chip = new CopyChip(QString(), tint_, nullptr, scheduler_);
            chipRow_->addWidget(chip);
            chips_.push_back(chip);
        }
        // The new chips join a row that was set up earlier, so the zoom is applied to the row
        // again to include them.
        Zoom::refresh(chipRow_);
    }
    // Runs for kept and new chips alike. By now both lists have the same length, which makes
    // chips_[i] a valid index for every date.
    for (std::size_t i = 0; i < next.size(); ++i) {
        chips_[i]->setChipText(model_->fullDate(next[i]));
    }
}
