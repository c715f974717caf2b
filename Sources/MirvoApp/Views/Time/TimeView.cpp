#include "MirvoApp/Views/Time/TimeView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Columns.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/TimeInput.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString emptyText = QStringLiteral("Enter values above to see results.");

/// The zone results name zones by their identifiers ("In Europe/London", "UTC relative to Asia/Dubai"):
/// the words are translated, the identifiers stay as they are, each kept whole in Arabic text.
QString zoneDisplay(const QString& text) {
    static const QString zone = QStringLiteral("([A-Za-z][A-Za-z0-9_+\\-]*(?:/[A-Za-z0-9_+\\-]+)*)");
    static const QRegularExpression in(QStringLiteral("^In ") + zone + QStringLiteral("$"));
    static const QRegularExpression relative(zone + QStringLiteral(" relative to ") + zone +
                                                 QStringLiteral("$"),
                                             QRegularExpression::NoPatternOption);
    if (!Loc::arabic()) {
        return text;
    }
    const auto kept = [](const QString& identifier) { return QChar(0x2068) + identifier + QChar(0x2069); };
    if (const auto match = in.match(text); match.hasMatch()) {
        return Localizer::fill(Loc::t("In %@"), {kept(match.captured(1))});
    }
    if (const auto match = relative.match(text); match.hasMatch() && match.capturedStart() == 0) {
        return Localizer::fill(Loc::t("%@ relative to %@"),
                               {kept(match.captured(1)), kept(match.captured(2))});
    }
    return Loc::t(text);
}

QColor timeTint() {
    return Module(Module::time).tint().color();
}

QVBoxLayout* sectionColumn(QWidget* section) {
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 18);
    return column;
}

/// A check box whose title runs on into a short text field and a word after it: "Work out pay at
/// [50] per hour".
QWidget* toggleWithField(QCheckBox* box, QLineEdit* field, const QString& placeholder, double width,
                         const QString& after) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(line, 8);
    Zoom::setFont(box, Theme::Font::body);
    field->setPlaceholderText(placeholder);
    Zoom::setFont(field, Theme::Font::body);
    Zoom::setFixedWidth(field, width);
    auto* unit = PageParts::bodyLabel(Loc::t(after), row, true);
    unit->setWordWrap(false);
    line->addWidget(box, 0, Qt::AlignVCenter);
    line->addWidget(field, 0, Qt::AlignVCenter);
    line->addWidget(unit, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}

} // namespace

// MARK: - Shift length

ShiftLengthSection::ShiftLengthSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : QWidget(parent), model_(new ShiftLengthModel(this)) {
    setObjectName(QStringLiteral("shiftSection"));
    const QColor tint = timeTint();
    QVBoxLayout* column = sectionColumn(this);

    auto* startCard = new Card(QStringLiteral("Start time"), QStringLiteral("play.fill"), tint);
    start_ = new TimeInput(QStringLiteral("From"), model_->inputs().start, model.use24Hour(), tint);
    startCard->setContent(start_);
    auto* endCard = new Card(QStringLiteral("End time"), QStringLiteral("stop.fill"), tint);
    end_ = new TimeInput(QStringLiteral("To"), model_->inputs().end, model.use24Hour(), tint);
    endCard->setContent(end_);
    column->addWidget(new Columns(330, startCard, endCard));

    auto* options = new Card(QStringLiteral("Timesheet options"), QStringLiteral("briefcase.fill"), tint);
    QVBoxLayout* body = options->contentLayout();
    Zoom::setSpacing(body, 16);
    auto* breakRow = new WrappingRow(16);
    auto* breakLine = new QWidget;
    auto* breakLayout = new QHBoxLayout(breakLine);
    breakLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(breakLayout, 6);
    break_ = new IntField(model_->inputs().breakMinutes, IntField::Range{0, 1440}, QStringLiteral("0"), 70);
    break_->setObjectName(QStringLiteral("breakField"));
    auto* minutes = PageParts::bodyLabel(Loc::t("minutes"), breakLine, true);
    minutes->setWordWrap(false);
    breakLayout->addWidget(break_);
    breakLayout->addWidget(minutes);
    breakRow->addWidget(PageParts::captioned(QStringLiteral("Unpaid break"), breakLine));
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap start and end"),
                           QStringLiteral("Swap the start and end times"), false);
    breakRow->addWidget(swap_);
    body->addWidget(breakRow);
    body->addWidget(PageParts::divider(0.4, options));
    standardBox_ = new QCheckBox(Loc::t("Compare against a standard day of"));
    standardHours_ = new QLineEdit;
    standardHours_->setObjectName(QStringLiteral("standardHours"));
    body->addWidget(
        toggleWithField(standardBox_, standardHours_, QStringLiteral("8"), 56, QStringLiteral("hours")));
    rateBox_ = new QCheckBox(Loc::t("Work out pay at"));
    rate_ = new QLineEdit;
    rate_->setObjectName(QStringLiteral("rate"));
    body->addWidget(toggleWithField(rateBox_, rate_, QStringLiteral("50"), 80, QStringLiteral("per hour")));
    column->addWidget(options);

    results_ =
        new ResultList(model, tint, emptyText, Module::time, model_->title(), nullptr, std::move(scheduler));
    results_->setDisplay(zoneDisplay);
    column->addWidget(results_);
    column->addWidget(
        new InfoNote(QStringLiteral("An end time earlier than the start is treated as the next day, "
                                    "so overnight shifts work without any extra setting.")));

    Bind::field(start_, *model_, &ShiftLengthInputs::start);
    Bind::field(end_, *model_, &ShiftLengthInputs::end);
    Bind::field(break_, *model_, &ShiftLengthInputs::breakMinutes);
    Bind::field(standardBox_, *model_, &ShiftLengthInputs::compareToStandardDay);
    Bind::field(standardHours_, *model_, &ShiftLengthInputs::standardHoursText);
    Bind::field(rateBox_, *model_, &ShiftLengthInputs::applyRate);
    Bind::field(rate_, *model_, &ShiftLengthInputs::rateText);
    connect(&model, &AppModel::use24HourChanged, this, [this, &model] {
        start_->setUse24Hour(model.use24Hour());
        end_->setUse24Hour(model.use24Hour());
    });
    connect(model_, &ShiftLengthModel::changed, this, &ShiftLengthSection::refresh);
    refresh();
}

void ShiftLengthSection::refresh() {
    results_->setTitle(model_->title());
    results_->setEmptyMessage(model_->emptyText());
    results_->setRows(model_->rows());
}

// MARK: - Between two date-times

BetweenSection::BetweenSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : QWidget(parent), model_(new BetweenModel(model, scheduler, this)) {
    setObjectName(QStringLiteral("betweenSection"));
    const QColor tint = timeTint();
    QVBoxLayout* column = sectionColumn(this);
    const Calendar calendar = model.calendar();

    auto moment = [&](const QString& title, const QString& symbol, DateInput*& date, TimeInput*& time,
                      Instant day, const TimeOfDay& clockTime) {
        auto* card = new Card(title, symbol, tint);
        QVBoxLayout* body = card->contentLayout();
        date = new DateInput(QStringLiteral("Date"), day, calendar, tint, nullptr, scheduler);
        time = new TimeInput(QStringLiteral("Time"), clockTime, model.use24Hour(), tint);
        body->addWidget(date);
        body->addWidget(time);
        return card;
    };
    column->addWidget(new Columns(330,
                                  moment(QStringLiteral("Start"), QStringLiteral("flag.fill"), startDate_,
                                         startTime_, model_->inputs().startDate, model_->inputs().startTime),
                                  moment(QStringLiteral("End"), QStringLiteral("flag.checkered"), endDate_,
                                         endTime_, model_->inputs().endDate, model_->inputs().endTime)));
    auto* swapRow = new QHBoxLayout;
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap start and end"),
                           QStringLiteral("Swap the two date-times"), false);
    swapRow->addWidget(swap_, 0, Qt::AlignVCenter);
    swapRow->addStretch(1);
    column->addLayout(swapRow);
    results_ =
        new ResultList(model, tint, emptyText, Module::time, model_->title(), nullptr, std::move(scheduler));
    results_->setDisplay(zoneDisplay);
    column->addWidget(results_);

    Bind::field(startDate_, *model_, &BetweenInputs::startDate);
    Bind::field(startTime_, *model_, &BetweenInputs::startTime);
    Bind::field(endDate_, *model_, &BetweenInputs::endDate);
    Bind::field(endTime_, *model_, &BetweenInputs::endTime);
    // A new zone is a new calendar: both fields keep the days they show.
    connect(&model, &AppModel::timeZoneIdentifierChanged, this, [this, &model] {
        startDate_->setCalendar(model.calendar());
        endDate_->setCalendar(model.calendar());
    });
    connect(&model, &AppModel::use24HourChanged, this, [this, &model] {
        startTime_->setUse24Hour(model.use24Hour());
        endTime_->setUse24Hour(model.use24Hour());
    });
    connect(model_, &BetweenModel::changed, this, &BetweenSection::refresh);
    // Made to be shown at once: the first appearance's day is set before the first layout.
    model_->appear();
    refresh();
}

void BetweenSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        model_->appear();
    }
}

void BetweenSection::refresh() {
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());
}

// MARK: - Time zones

ZoneSection::ZoneSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, std::string systemZone,
                         QWidget* parent)
    : QWidget(parent),
      model_(new ZoneModel(model, scheduler,
                           systemZone.empty() ? TimeZone::system().identifier() : std::move(systemZone),
                           this)) {
    setObjectName(QStringLiteral("zoneSection"));
    const QColor tint = timeTint();
    QVBoxLayout* column = sectionColumn(this);

    auto* card = new Card(QStringLiteral("Moment to convert"), QStringLiteral("globe"), tint);
    QVBoxLayout* body = card->contentLayout();
    date_ = new DateInput(QStringLiteral("Date"), model_->inputs().date, model.calendar(), tint, nullptr,
                          scheduler);
    time_ = new TimeInput(QStringLiteral("Time"), model_->inputs().time, model.use24Hour(), tint);
    body->addWidget(date_);
    body->addWidget(time_);
    const QStringList zones = model_->zoneChoices();
    auto picker = [&zones](const char* name) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        // The identifiers are shown as they are, in both languages.
        box->addItems(zones);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Zoom::setFont(box, Theme::Font::body);
        return box;
    };
    source_ = picker("sourceZone");
    target_ = picker("targetZone");
    auto* targetLine = new QWidget;
    auto* targetLayout = new QHBoxLayout(targetLine);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(targetLayout, 8);
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap"),
                           QStringLiteral("Swap the two zones"), false);
    targetLayout->addWidget(target_, 0, Qt::AlignVCenter);
    targetLayout->addWidget(swap_, 0, Qt::AlignVCenter);
    targetLayout->addStretch(1);
    auto* sourceLine = new QWidget;
    auto* sourceLayout = new QHBoxLayout(sourceLine);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->addWidget(source_);
    sourceLayout->addStretch(1);
    body->addWidget(new Columns(330, PageParts::captioned(QStringLiteral("From zone"), sourceLine),
                                PageParts::captioned(QStringLiteral("To zone"), targetLine)));
    column->addWidget(card);
    results_ =
        new ResultList(model, tint, emptyText, Module::time, model_->title(), nullptr, std::move(scheduler));
    results_->setDisplay(zoneDisplay);
    column->addWidget(results_);
    column->addWidget(
        new InfoNote(QStringLiteral("Conversions use each zone's real rules for the chosen date, so "
                                    "summer time is applied only when it was actually in force.")));

    Bind::field(date_, *model_, &ZoneInputs::date);
    Bind::field(time_, *model_, &ZoneInputs::time);
    // A zone outside the list (a settings zone it lacks) leaves its picker without a choice.
    Bind::field(source_, *model_, &ZoneInputs::sourceZone);
    Bind::field(target_, *model_, &ZoneInputs::targetZone);
    connect(&model, &AppModel::timeZoneIdentifierChanged, date_,
            [this, &model] { date_->setCalendar(model.calendar()); });
    connect(&model, &AppModel::use24HourChanged, time_,
            [this, &model] { time_->setUse24Hour(model.use24Hour()); });
    connect(model_, &ZoneModel::changed, this, &ZoneSection::refresh);
    // Made to be shown at once: the first appearance's day and zones are set before the first layout.
    model_->appear();
    refresh();
}

void ZoneSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        model_->appear();
    }
}

void ZoneSection::refresh() {
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());
}

// MARK: - Page

TimeView::TimeView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::time, parent), app_(context.model), model_(new TimeModel(context.model, this)),
      scheduler_(context.scheduler), systemZone_(context.systemZone) {
    tabs_ = new PillTabs(
        {{QString::fromLatin1(rawValue(TimeTab::shift)), QStringLiteral("Shift length"),
          QStringLiteral("timer")},
         {QString::fromLatin1(rawValue(TimeTab::between)), QStringLiteral("Between two date-times"),
          QStringLiteral("calendar.day.timeline.left")},
         {QString::fromLatin1(rawValue(TimeTab::zones)), QStringLiteral("Time zones"),
          QStringLiteral("globe")}},
        timeTint());
    content()->addWidget(tabs_);
    connect(tabs_, &PillTabs::activated, model_, [this](const QVariant& value) {
        model_->setTab(timeTabFromRaw(toStdString(value.toString())).value_or(TimeTab::shift));
    });
    connect(model_, &TimeModel::tabChanged, this, &TimeView::showTab);
    // The page is made to be shown at once: the saved tab is made first, not the default one and then it.
    model_->appear();
    showTab();
    content()->addStretch(1);
}

void TimeView::appear() {
    model_->appear();
}

void TimeView::showTab() {
    tabs_->setSelection(QString::fromLatin1(rawValue(model_->tab())));
    if (section_ && shown_ == model_->tab()) {
        return;
    }
    shown_ = model_->tab();
    QWidget* old = section_;
    switch (shown_) {
    case TimeTab::shift:
        section_ = new ShiftLengthSection(app_, scheduler_);
        break;
    case TimeTab::between:
        section_ = new BetweenSection(app_, scheduler_);
        break;
    case TimeTab::zones:
        section_ = new ZoneSection(app_, scheduler_, systemZone_);
        break;
    }
    if (old) {
        content()->replaceWidget(old, section_);
        old->hide();
        old->deleteLater();
    } else {
        content()->addWidget(section_);
    }
    // Built apart from the page, the section takes the page's zoom; a page not yet on screen gives its
    // whole content the zoom as it appears.
    if (isVisible()) {
        Zoom::refresh(section_);
    }
    PageParts::setShown(section_, true);
}
