/*
 * Lays out the shift tab around a ShiftLengthModel that the section owns as a child object. The
 * controls start from the model's inputs and are each bound to one member of ShiftLengthInputs, so
 * the section keeps no input values of its own. When the model emits changed, refresh() reads
 * title, message and rows again and hands them to the result list. The application model adds only
 * the choice between 12-hour and 24-hour time.
 */
#include "MirvoApp/Views/Time/ShiftLengthSection.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Columns.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/TimeInput.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Time/TimeLook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

/// A check box whose title runs on into a short text field and a word after it: "Work out pay at
/// [50] per hour".
QWidget* toggleWithField(QCheckBox* box, QLineEdit* field, const QString& placeholder, double width,
                         const QString& after) {
    // The row has no parent yet and belongs to the caller until a layout takes it in. The box and
    // the field become its children as they are added to the line below.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(line, 8);
    Zoom::setFont(box, Theme::Font::body);
    field->setPlaceholderText(placeholder);
    // A number typed in as in every number field of the page (the unpaid break's above): the field
    // font, centred.
    Zoom::setFont(field, Theme::Font::field);
    field->setAlignment(Qt::AlignCenter);
    Zoom::setFixedWidth(field, width);
    // The word after the field is translated here, so callers pass it in English; the box arrives
    // with its title already translated.
    auto* unit = PageParts::bodyLabel(Loc::t(after), row, true);
    unit->setWordWrap(false);
    line->addWidget(box, 0, Qt::AlignVCenter);
    line->addWidget(field, 0, Qt::AlignVCenter);
    line->addWidget(unit, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps box, field and word together as one sentence
    // instead of spread over the card.
    line->addStretch(1);
    return row;
}

} // namespace

ShiftLengthSection::ShiftLengthSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : QWidget(parent), model_(new ShiftLengthModel(this)) {
    setObjectName(QStringLiteral("shiftSection"));
    const QColor tint = TimeLook::tint();
    QVBoxLayout* column = TimeLook::sectionColumn(this);

    auto* startCard = new Card(QStringLiteral("Start time"), QStringLiteral("play.fill"), tint);
    start_ = new TimeInput(QStringLiteral("From"), model_->inputs().start, model.use24Hour(), tint, nullptr,
                           scheduler);
    startCard->setContent(start_);
    auto* endCard = new Card(QStringLiteral("End time"), QStringLiteral("stop.fill"), tint);
    end_ = new TimeInput(QStringLiteral("To"), model_->inputs().end, model.use24Hour(), tint, nullptr,
                         scheduler);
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
    // The bounds are those the model keeps the break within: 0 to 1440 minutes, which is 24 × 60,
    // a whole day. Change both together, or the field would accept a value the model then alters.
    break_ = new IntField(model_->inputs().breakMinutes, IntField::Range{0, 1440}, QStringLiteral("0"), 70);
    break_->setObjectName(QStringLiteral("breakField"));
    auto* minutes = PageParts::bodyLabel(Loc::t("minutes"), breakLine, true);
    minutes->setWordWrap(false);
    breakLayout->addWidget(break_);
    breakLayout->addWidget(minutes);
    breakRow->addWidget(PageParts::captioned(QStringLiteral("Unpaid break"), breakLine));
    // The button touches only the model; the results follow through the changed signal, as for an
    // edit in a field.
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap start and end"),
                           QStringLiteral("Swap the start and end times"), false);
    breakRow->addWidget(swap_);
    body->addWidget(breakRow);
    body->addWidget(PageParts::divider(0.4, options));
    standardBox_ = new QCheckBox(Loc::t("Compare against a standard day of"));
    standardHours_ = new QLineEdit;
    standardHours_->setObjectName(QStringLiteral("standardHours"));
    // The "8" is a placeholder, shown only while the field is empty. It is not a value the model
    // reads; that is standardHoursText.
    body->addWidget(
        toggleWithField(standardBox_, standardHours_, QStringLiteral("8"), 56, QStringLiteral("hours")));
    rateBox_ = new QCheckBox(Loc::t("Work out pay at"));
    rate_ = new QLineEdit;
    rate_->setObjectName(QStringLiteral("rate"));
    body->addWidget(toggleWithField(rateBox_, rate_, QStringLiteral("50"), 80, QStringLiteral("per hour")));
    column->addWidget(options);

    // The scheduler is moved because this is its last use. Moving it into one of the time inputs
    // above would leave the later users with an empty pointer. The message given here is replaced
    // by refresh() before the constructor ends.
    results_ = new ResultList(model, tint, TimeLook::emptyText(), Module::time, model_->title(), nullptr,
                              std::move(scheduler));
    // In Arabic, a text that matches neither of the zone patterns is simply translated, so the
    // shared display function also serves rows that name no zone.
    results_->setDisplay(TimeLook::zoneDisplay);
    column->addWidget(results_);
    column->addWidget(
        new InfoNote(QStringLiteral("An end time earlier than the start is treated as the next day, "
                                    "so overnight shifts work without any extra setting.")));

    // The standard hours and the rate are bound as text, not as numbers, so a half-typed entry can
    // be held as it stands.
    Bind::field(start_, *model_, &ShiftLengthInputs::start);
    Bind::field(end_, *model_, &ShiftLengthInputs::end);
    Bind::field(break_, *model_, &ShiftLengthInputs::breakMinutes);
    Bind::field(standardBox_, *model_, &ShiftLengthInputs::compareToStandardDay);
    Bind::field(standardHours_, *model_, &ShiftLengthInputs::standardHoursText);
    Bind::field(rateBox_, *model_, &ShiftLengthInputs::applyRate);
    Bind::field(rate_, *model_, &ShiftLengthInputs::rateText);
    // The clock format is not a shift input, so it goes straight to the two time fields and does
    // not pass through the model. Naming this section as the context ends the connection when the
    // section is deleted, which happens on a change of tab while the application model lives on.
    connect(&model, &AppModel::use24HourChanged, this, [this, &model] {
        start_->setUse24Hour(model.use24Hour());
        end_->setUse24Hour(model.use24Hour());
    });
    // The signal reports later changes only, so the first fill is a direct call. It must come
    // after results_ is made, since refresh() uses it.
    connect(model_, &ShiftLengthModel::changed, this, &ShiftLengthSection::refresh);
    refresh();
}

// The message is set before the rows, so a list that becomes empty already holds the right reason.
// A shift from 09:00 to 10:00 with a 90-minute break has no rows and needs the text about the
// break.
void ShiftLengthSection::refresh() {
    results_->setTitle(model_->title());
    results_->setEmptyMessage(model_->emptyText());
    results_->setRows(model_->rows());
}
