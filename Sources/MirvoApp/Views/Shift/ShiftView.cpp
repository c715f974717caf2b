/*
 * Builds the page that moves a date by amounts of several units and keeps it in step with its
 * model. The constructor makes the cards from top to bottom, binds the fields to the model's
 * inputs and ends by following the model. A user's change then goes into the model through a
 * binding or a connected signal, and refresh() redraws the direction, captions, title and rows
 * from what the model says. The steppers stand in a grid layout of their own, which picks its
 * column count from the width.
 */
#include "MirvoApp/Views/Shift/ShiftView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/ItemListLayout.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

/// A span of three or more amounts ("1 years, 30 days, 3 workdays") has no entry of its own in the
/// table: each amount is translated on its own and the list joined as Arabic writes it.
QString spanDisplay(const QString& text) {
    // The whole text is tried first. Only in Arabic, and only when Loc::user() gives the text back
    // unchanged, is it taken apart below.
    if (!Loc::arabic() || Loc::user(text) != text) {
        return Loc::t(text);
    }
    const QStringList parts = text.split(QStringLiteral(", "));
    QStringList shown;
    for (const QString& part : parts) {
        const QString translated = Loc::user(part);
        // One part without a translation sends the whole text to Loc::t(), so the list is not
        // joined from two languages. The size test catches a text without a comma and ensures that
        // takeFirst() and takeLast() below each find an item.
        if (parts.size() < 2 || translated == part) {
            return Loc::t(text);
        }
        shown.append(translated);
    }
    QString list = shown.takeFirst();
    const QString last = shown.takeLast();
    // For the amounts A, B and C the list starts as A, this loop makes it "A, B", and the final
    // pattern joins C with "and". Going through the table's patterns lets the translation choose
    // the separators.
    for (const QString& amount : std::as_const(shown)) {
        list = Localizer::fill(Loc::t("%@, %@"), {list, amount});
    }
    return Localizer::fill(Loc::t("%@ and %@"), {list, last});
}

/// The steppers' grid: as many columns of at least 190 points as the width holds, 14 points apart
/// both ways, in reading order. Each item stands at the leading edge of its cell, so the first column
/// lines up with the card's title and every other card's fields.
class AdaptiveGrid final : public ItemListLayout {
public:
    static constexpr double minimumColumn = 190;
    static constexpr double gap = 14;

    explicit AdaptiveGrid(QWidget* parent) : ItemListLayout(parent) {}
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Measures with the same routine that places the items, so the height asked for and the height
    // used follow one calculation.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override {
        // Four columns and the three gaps between them: 4 × 190 + 3 × 14 = 802 at a zoom of 1.
        const int width = int(std::ceil(4 * minimumColumn * zoom() + 3 * gap * zoom()));
        return {width, heightForWidth(width)};
    }
    QSize minimumSize() const override {
        const int width = int(std::ceil(minimumColumn * zoom()));
        return {width, heightForWidth(width)};
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    double zoom() const { return Zoom::of(parentWidget()); }

    int columns(int width) const {
        // n columns need n - 1 gaps, so lending the width one more gap makes each column cost an
        // even 190 + 14 = 204. At a zoom of 1 a width of 802 gives 816 / 204 = 4 columns, and 801
        // gives 3. The 1e-9 keeps a rounding error from costing an exact fit its last column, and
        // max() leaves one column in a width below 190, which also keeps place() from dividing by
        // zero.
        return std::max(1, int(std::floor((width + gap * zoom()) / ((minimumColumn + gap) * zoom()) + 1e-9)));
    }

    /// Places the items in `rect` when `apply` is set; gives the height they take.
    int place(const QRect& rect, bool apply) const {
        const int n = columns(rect.width());
        const double spacing = gap * zoom();
        // The columns share whatever the gaps leave: at a zoom of 1 a width of 900 holds 4 columns
        // of (900 - 42) / 4 = 214.5.
        const double column = std::max(0.0, (rect.width() - spacing * (n - 1)) / n);
        const Qt::LayoutDirection direction =
            parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
        int y = 0;
        for (int first = 0; first < items_.size(); first += n) {
            int rowHeight = 0;
            for (int i = first; i < std::min<int>(first + n, int(items_.size())); ++i) {
                // The tallest item sets the height of its row, so the height has to be known
                // before any item of the row is placed.
                rowHeight = std::max(rowHeight, items_.at(i)->sizeHint().height());
            }
            if (apply) {
                for (int i = first; i < std::min<int>(first + n, int(items_.size())); ++i) {
                    const QSize hint = items_.at(i)->sizeHint();
                    // Worked out from the column's index rather than summed from rounded widths,
                    // so rounding errors do not add up across the row.
                    const int x = int(std::lround((i - first) * (column + spacing)));
                    const QRect cell(rect.x() + x, rect.y() + y, int(column), rowHeight);
                    // The item keeps its preferred width instead of filling the cell, and is cut
                    // to the cell only when it is wider.
                    const QRect item(cell.topLeft(),
                                     QSize(std::min(hint.width(), cell.width()), hint.height()));
                    // The positions above are counted from the left; visualRect() mirrors them
                    // within the rectangle when the layout runs right to left.
                    items_.at(i)->setGeometry(QStyle::visualRect(direction, rect, item));
                }
            }
            y += rowHeight + int(std::lround(spacing));
        }
        // Each row added a gap below itself, so the last one is taken off again. An empty grid has
        // no such gap and takes no height.
        return items_.isEmpty() ? 0 : y - int(std::lround(spacing));
    }
};

} // namespace

// The model is made a child of the page, so Qt deletes it together with the page.
ShiftView::ShiftView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::shift, parent), model_(new ShiftModel(context.model, context.scheduler, this)),
      scheduler_(context.scheduler), tint_(Module(Module::shift).tint().color()) {
    QVBoxLayout* page = content();

    auto* start = new Card(QStringLiteral("Starting date"), QStringLiteral("calendar"), tint_);
    base_ = new DateInput(QStringLiteral("From"), model_->inputs().base, context.model.calendar(), tint_,
                          nullptr, scheduler_);
    start->setContent(base_);
    page->addWidget(start);

    auto* direction = new Card(QStringLiteral("Direction"), QStringLiteral("arrow.left.arrow.right"), tint_);
    direction_ =
        new PillTabs({{false, QStringLiteral("Add to the date"), QStringLiteral("plus.circle.fill")},
                      {true, QStringLiteral("Subtract from the date"), QStringLiteral("minus.circle.fill")}},
                     tint_);
    direction->setContent(direction_);
    page->addWidget(direction);

    auto* amounts = new Card(QStringLiteral("How much"), QStringLiteral("number"), tint_);
    QVBoxLayout* body = amounts->contentLayout();
    auto* grid = new QWidget;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Tells the layout that height depends on width: a narrower grid has fewer columns and so more
    // rows.
    policy.setHeightForWidth(true);
    grid->setSizePolicy(policy);
    auto* gridLayout = new AdaptiveGrid(grid);
    for (const ShiftModel::Unit unit : DateMath::allUnits) {
        gridLayout->addWidget(unitStepper(unit));
    }
    body->addWidget(grid);
    auto* clearRow = new QHBoxLayout;
    clear_ = new QPushButton(Loc::t("Clear all"));
    clear_->setObjectName(QStringLiteral("clearAll"));
    Zoom::setFont(clear_, Theme::Font::body);
    clearRow->addWidget(clear_);
    clearRow->addStretch(1);
    body->addLayout(clearRow);
    body->addWidget(new InfoNote(
        QStringLiteral("Years and months are applied before days, and a day that does not exist in "
                       "the target month is pulled back to the month end rather than rolling into "
                       "the next one. Workdays skip your weekend rule and saved holidays.")));
    page->addWidget(amounts);

    results_ = new ResultList(context.model, tint_, QStringLiteral("Choose an amount to move the date by."),
                              Module::shift, model_->title(), nullptr, scheduler_);
    results_->setDisplay(spanDisplay);
    page->addWidget(results_);
    page->addStretch(1);

    Bind::field(base_, *model_, &ShiftInputs::base);
    // The binding carries the date alone, so a new time zone has to hand the field its new
    // calendar separately.
    connect(&context.model, &AppModel::timeZoneIdentifierChanged, base_,
            [this] { base_->setCalendar(model_->appModel().calendar()); });
    connect(direction_, &PillTabs::activated, model_, [this](const QVariant& value) {
        // The value is the false or true given to the chosen pill above.
        model_->edit(
            [subtracting = value.toBool()](ShiftInputs& inputs) { inputs.subtracting = subtracting; });
    });
    connect(clear_, &QPushButton::clicked, model_, &ShiftModel::clearAll);
    // A page is made to be shown at once: its first appearance's values (today, 30 days) are set now, so
    // that the first layout is of the rows shown rather than of rows replaced as the page appears.
    model_->appear();
    // Comes last because refresh() uses the tabs, the steppers and the result list without testing
    // them for null.
    follow(model_);
}

QWidget* ShiftView::unitStepper(ShiftModel::Unit unit) {
    // A reference into the array, so the caption and field made here are the ones stepper() later
    // hands to refresh().
    Stepper& parts = steppers_[static_cast<std::size_t>(unit)];
    auto* column = new QWidget;
    column->setObjectName(ShiftModel::label(unit));
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 6);
    // The unit names stay English upper case in both languages.
    parts.caption = new MeasuredLabel(ShiftModel::label(unit).toUpper(), column);
    Zoom::setFont(parts.caption, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    stack->addWidget(parts.caption);

    // The field has the same bounds as the model's clamp, so an amount it accepts is not altered
    // by edit().
    parts.field = new StepperField(0, IntField::Range{-ShiftModel::maxAmount, ShiftModel::maxAmount},
                                   QStringLiteral("0"), 80, column);
    stack->addWidget(parts.field, 0, Qt::AlignLeading);
    // The accessor is generic and returns a reference, so the same one serves to read constant
    // inputs and to write changeable ones.
    Bind::field(
        parts.field, *model_, [unit](auto& inputs) -> auto& { return inputs.amount(unit); });
    return column;
}

// The constructor has already made this call, so the model's flag turns this one into a no-op and
// the user's entries survive.
void ShiftView::appear() {
    model_->appear();
}

void ShiftView::refresh() {
    direction_->setSelection(model_->inputs().subtracting);
    for (const ShiftModel::Unit unit : DateMath::allUnits) {
        const Stepper& parts = stepper(unit);
        // A unit that takes part in the shift has its caption in the page's tint; a negative
        // amount counts too.
        if (model_->inputs().amount(unit) != 0) {
            Theme::useTextColor(parts.caption, tint_);
        } else {
            Theme::useSecondaryText(parts.caption);
        }
    }
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());
}
