/*
 * Builds the days-between page and keeps it in step with its model. Date fields and check boxes
 * are bound to the model's inputs, while the quick-span and swap buttons call the model directly;
 * refresh() then copies the derived rows, title and texts back into the widgets. The model must
 * exist before optionsCard() runs, because the bindings made there use it. The widgets that
 * refresh() touches are all made before follow() ties the page to the model.
 */
#include "MirvoApp/Views/Duration/DurationView.h"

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
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

/// A label that works its check box when clicked, as the text of a check box does.
class ToggleText final : public PageParts::WrappingLabel {
public:
    ToggleText(const QString& text, QCheckBox* box, QWidget* parent)
        : WrappingLabel(text, parent), box_(box) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must fall inside the label, so dragging off it before letting go cancels the
        // click. A disabled box ignores its text as well.
        if (event->button() == Qt::LeftButton && box_->isEnabled() && rect().contains(event->pos())) {
            // Going through click() makes the box toggle and emit its signals as if it had been
            // pressed itself, so whatever listens to the box needs no separate path for the text.
            box_->click();
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* box_;
};

/// A check box with a title in the body font over a caption in the secondary colour; `caption` is
/// where the caption label is handed back, for texts that change.
QWidget* toggleRow(QCheckBox* box, const QString& title, const QString& captionText, QLabel** caption) {
    // The row starts without a parent; the layout it is added to takes it over. Both labels get
    // the same box, so a click on the title or on the caption toggles it.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(line, 8);
    auto* texts = new QWidget(row);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 1);
    auto* name = new ToggleText(title, box, texts);
    Zoom::setFont(name, Theme::Font::body);
    auto* note = new ToggleText(captionText, box, texts);
    Zoom::setFont(note, Theme::Font::caption);
    Theme::useSecondaryText(note);
    PageParts::alignLeading(name);
    PageParts::alignLeading(note);
    column->addWidget(name);
    column->addWidget(note);
    // The caller makes the box without a parent, and from here the row owns it.
    box->setParent(row);
    // Aligned to the top, the box stays beside the title when the caption wraps onto more lines.
    line->addWidget(box, 0, Qt::AlignTop);
    line->addWidget(texts, 1);
    // Callers with a fixed caption pass null and get nothing back.
    if (caption) {
        *caption = note;
    }
    return row;
}

} // namespace

DurationView::DurationView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::duration, parent), model_(new DurationModel(context.model, context.scheduler, this)),
      scheduler_(context.scheduler), tint_(Module(Module::duration).tint().color()) {
    QVBoxLayout* page = content();

    auto* startCard = new Card(QStringLiteral("Start date"), QStringLiteral("flag.fill"), tint_);
    start_ = new DateInput(QStringLiteral("From"), model_->inputs().start, context.model.calendar(), tint_,
                           nullptr, scheduler_);
    startCard->setContent(start_);
    auto* endCard = new Card(QStringLiteral("End date"), QStringLiteral("flag.checkered"), tint_);
    end_ = new DateInput(QStringLiteral("To"), model_->inputs().end, context.model.calendar(), tint_, nullptr,
                         scheduler_);
    endCard->setContent(end_);
    page->addWidget(new Columns(330, startCard, endCard));
    page->addWidget(optionsCard());

    results_ = new ResultList(context.model, tint_, QStringLiteral("Enter values above to see results."),
                              Module::duration, model_->title(), nullptr, scheduler_);
    // Texts of the result list pass through display(), which decides what is translated and what
    // stays as written.
    results_->setDisplay([this](const QString& text) { return display(text); });
    page->addWidget(results_);
    note_ = new InfoNote(QString());
    page->addWidget(note_);
    page->addStretch(1);

    Bind::field(start_, *model_, &DurationInputs::start);
    Bind::field(end_, *model_, &DurationInputs::end);
    // A new zone is a new calendar: both fields keep the days they show.
    connect(&context.model, &AppModel::timeZoneIdentifierChanged, this, [this] {
        const Calendar calendar = model_->appModel().calendar();
        start_->setCalendar(calendar);
        end_->setCalendar(calendar);
    });
    // A page is made to be shown at once: its first appearance's values (today, 30 days) are set now, so
    // that the first layout is of the rows shown rather than of rows replaced as the page appears.
    model_->appear();
    follow(model_);
}

QWidget* DurationView::optionsCard() {
    auto* card = new Card(QStringLiteral("Options"), QStringLiteral("slider.horizontal.3"), tint_);
    QVBoxLayout* body = card->contentLayout();
    Zoom::setSpacing(body, 12);

    includeEnd_ = new QCheckBox;
    includeEnd_->setObjectName(QStringLiteral("includeEndDate"));
    body->addWidget(toggleRow(includeEnd_, Loc::t("Include the end date"),
                              Loc::t("Adds one day — use this for stays, leave and rentals"), nullptr));
    excludeHolidays_ = new QCheckBox;
    excludeHolidays_->setObjectName(QStringLiteral("excludeHolidays"));
    // The caption starts empty because it depends on how many holidays are saved; refresh() fills
    // it through the pointer handed back here.
    body->addWidget(toggleRow(excludeHolidays_, Loc::t("Exclude my holidays from the workday count"),
                              QString(), &holidayCaption_));
    holidayCaption_->setObjectName(QStringLiteral("holidayCaption"));
    Bind::field(includeEnd_, *model_, &DurationInputs::includeEndDate);
    Bind::field(excludeHolidays_, *model_, &DurationInputs::excludeHolidays);

    body->addWidget(PageParts::divider(0.4, card));
    auto* spans = new WrappingRow(8);
    // The buttons are made before the label, which needs the first of them, and are put into the
    // row after it. The list of spans must therefore never be empty: front() on an empty vector is
    // undefined.
    for (const auto& span : DurationModel::quickSpans()) {
        auto* button = new QPushButton(Loc::t(span.title));
        button->setObjectName(QStringLiteral("quickSpan"));
        Zoom::setFont(button, Theme::Font::caption);
        // Copied into a local so that the handler holds the number itself and not a reference to
        // the loop's variable.
        const int days = span.days;
        connect(button, &QPushButton::clicked, model_, [this, days] { model_->quickSpan(days); });
        quickSpans_.push_back(button);
    }
    QLabel* label = PageParts::levelLabel(Loc::t("Quick spans"), quickSpans_.front());
    Zoom::setFont(label, Theme::Font::caption);
    label->setContentsMargins(0, 0, 2, 0);
    spans->addWidget(label);
    for (QPushButton* button : quickSpans_) {
        spans->addWidget(button);
    }
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap"),
                           QStringLiteral("Swap the start and end dates"), false);
    spans->addWidget(swap_);
    body->addWidget(spans);
    return card;
}

void DurationView::appear() {
    model_->appear();
}

void DurationView::refresh() {
    excludeHolidays_->setEnabled(model_->holidayToggleEnabled());
    // The model gives the caption in English, number included, and the whole sentence, such as "4
    // holidays saved", is what gets looked up.
    holidayCaption_->setText(Loc::t(model_->holidayCaption()));
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());
    note_->text()->setText(model_->weekendNote());
}

QString DurationView::display(const QString& text) const {
    // The names of the holidays in the range are the user's own words, never looked up.
    for (const ResultRow& row : results_->rows()) {
        // The match is on the value alone, since the callback gets no row. If the only holiday in
        // range is called "Today", that text comes back as typed, even where another row shows the
        // same word.
        if (row.label == "Holidays in range" && toQString(row.value) == text) {
            return text;
        }
    }
    // The note of a daylight-saving shift names the zone by its identifier, which stays as it is.
    static const QRegularExpression elapsed(QStringLiteral("^real elapsed time is (.+) in (\\S+)$"));
    // For "real elapsed time is 5 hours in Europe/Paris" the captures are "5 hours" and
    // "Europe/Paris". The first group is greedy and the second takes no spaces, so the split falls
    // at the last " in ". In other languages the sentence goes whole to the lookup below.
    if (const auto match = elapsed.match(text); match.hasMatch() && Loc::arabic()) {
        return Localizer::fill(Loc::t("real elapsed time is %@ in %@"),
                               {match.captured(1), QChar(0x2068) + match.captured(2) + QChar(0x2069)});
    }
    return Loc::t(text);
}
