/*
 * Shows a list of editable offers with their comparison below. The model holds the offers:
 * controls made in makeLine() are bound to it by offer id, and refresh() carries its state back
 * into the page. Lines are rebuilt only when the sequence of ids differs; otherwise the existing
 * widgets stay and just their number and visibility are set. lines_ therefore has to run parallel
 * to the model's offers, index for index, by the time refresh() loops over them.
 */
#include "MirvoApp/Views/BestBuy/BestBuyView.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ChoiceBox.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Numbers/Money.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

/// `widget` with `points` of empty space under it, so that it sits level with the boxes of the
/// fields beside it rather than with their error lines' room.
QWidget* withSpaceBelow(QWidget* widget, double points) {
    // The box has no parent here; the caller adds it to a layout, which takes it over together
    // with the widget inside.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    Zoom::setMargins(layout, 0, 0, 0, points);
    layout->addWidget(widget);
    return box;
}

} // namespace

// The order of the body matters: offersCard() creates linesLayout_ and add_, then results_ is
// made, and refresh() dereferences all three. Following the model comes last, when they exist.
BestBuyView::BestBuyView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::bestbuy, parent), model_(new BestBuyModel(this)), demo_(context.launch.demo),
      tint_(Module(Module::bestbuy).tint().color()) {
    QVBoxLayout* page = content();
    page->addWidget(offersCard());
    results_ = new ResultList(context.model, tint_,
                              QStringLiteral("Enter at least two offers with a price and a size."),
                              Module::bestbuy, QStringLiteral("Best buy"), nullptr, context.scheduler);
    page->addWidget(results_);
    page->addStretch(1);
    follow(model_);
}

// Leaves the list of lines empty. rebuildLines() fills linesLayout_ later, so this is called once
// and must come before the first refresh().
QWidget* BestBuyView::offersCard() {
    auto* card = new Card(QStringLiteral("Offers"), QStringLiteral("cart.fill"), tint_);
    QVBoxLayout* body = card->contentLayout();
    linesBox_ = new QWidget;
    linesLayout_ = new QVBoxLayout(linesBox_);
    linesLayout_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(linesLayout_, 14);
    body->addWidget(linesBox_);

    add_ = new SymbolButton(QStringLiteral("plus.circle"), Loc::t("Add an offer"));
    add_->setObjectName(QStringLiteral("addOffer"));
    Zoom::setFont(add_, Theme::Font::body);
    // The click changes only the model. No line is made here; it appears when refresh() finds an
    // id that lines_ lacks.
    connect(add_, &QPushButton::clicked, model_, &BestBuyModel::add);
    body->addWidget(add_, 0, Qt::AlignLeading);

    body->addWidget(new InfoNote(
        QStringLiteral("Each offer is brought to the price per kilogram, per litre, per piece or per 100 "
                       "sheets, so different pack sizes compare fairly. Break a pack down as far as it "
                       "says: 6 packs × 4 rolls × 200 sheets, 3-ply."),
        QStringLiteral("lightbulb.fill")));
    return card;
}

// Builds and binds the controls of one offer without touching lines_. The offer's number and the
// visibility of the ply field and remove button depend on the model's current state, so refresh()
// sets them. The returned pointers do not own anything: the widgets belong to made.line and go
// when it is deleted.
BestBuyView::OfferLine BestBuyView::makeLine(const BestBuyOffer& row) {
    OfferLine made;
    made.id = row.id;
    made.line = new QWidget;
    made.line->setObjectName(QStringLiteral("offer"));
    auto* layout = new QHBoxLayout(made.line);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 12);

    made.number = new QLabel;
    made.number->setObjectName(QStringLiteral("number"));
    made.number->setAlignment(Qt::AlignCenter);
    Zoom::setSystemFont(made.number, 15, QFont::Bold);
    Zoom::setFixedWidth(made.number, 22);
    Theme::useTextColor(made.number, tint_);
    layout->addWidget(withSpaceBelow(made.number, 8), 0, Qt::AlignBottom);

    // Each control finds its offer by id, so a line never writes into another offer after the list
    // above it changed.
    const Uuid id = row.id;
    // Turns a member pointer into an accessor for the bindings: part(&BestBuyOffer::price) gives a
    // function returning inputs.offer(id).price by reference, so it can be read and assigned. The
    // id and member are captured by value because the accessor outlives this call.
    const auto part = [id](auto BestBuyOffer::*member) {
        return [ id, member ](auto& inputs) -> auto& {
            return inputs.offer(id).*member;
        };
    };
    auto field = [&](const char* label, double width, QString BestBuyOffer::*member) {
        auto* made_field = new NumberField(QString::fromLatin1(label), QStringLiteral("0"), std::nullopt,
                                           std::nullopt, width);
        Bind::field(made_field->box(), *model_, part(member));
        layout->addWidget(made_field, 0, Qt::AlignBottom);
        return made_field;
    };
    made.price = field("Price", 110, &BestBuyOffer::price);
    made.packs = field("Packs", 70, &BestBuyOffer::packs);
    made.each = field("In each pack", 90, &BestBuyOffer::each);
    made.size = field("Size of each", 90, &BestBuyOffer::size);

    made.measure = new ChoiceBox;
    made.measure->setObjectName(QStringLiteral("measure"));
    Zoom::setFont(made.measure, Theme::Font::body);
    Zoom::setFixedWidth(made.measure, 120);
    // The measure's integer value is stored as item data, independent of the translated label that
    // the user sees.
    for (BestBuy::Measure measure : BestBuy::allMeasures) {
        made.measure->addItem(Loc::t(BestBuy::label(measure)), int(measure));
    }
    Bind::choice(made.measure, *model_, part(&BestBuyOffer::measure));
    layout->addWidget(withSpaceBelow(made.measure, 4), 0, Qt::AlignBottom);

    // Made for every offer, whatever its measure, so switching to sheets needs only a change of
    // visibility and no rebuild of the line.
    made.ply = field("Ply", 60, &BestBuyOffer::ply);

    made.remove = PageParts::plainSymbolButton(QStringLiteral("remove"), QStringLiteral("minus.circle"),
                                               Theme::secondaryText(Theme::isDark(this)),
                                               Loc::t("Remove this offer"), made.line);
    // model_ is the context object of this connection, which is what lets
    // control->disconnect(model_) in rebuildLines() cut it.
    connect(made.remove, &QToolButton::clicked, model_, [this, id] { model_->remove(id); });
    layout->addWidget(withSpaceBelow(made.remove, 8), 0, Qt::AlignBottom);
    layout->addStretch(1);
    return made;
}

// Replaces all lines with new ones in the model's order. The old input widgets go too, along with
// any focus they had, so refresh() calls this only when offers were added, removed or reordered.
void BestBuyView::rebuildLines() {
    for (OfferLine& line : lines_) {
        // Its controls find their offer by id, and the offer may be gone: the line stops following the
        // model at once.
        for (QObject* control : line.line->findChildren<QObject*>()) {
            // Both directions are cut: the model's signals to the control, then the control's
            // signals to the model. The old widgets still exist until the deferred deletion.
            model_->disconnect(control);
            control->disconnect(model_);
        }
        // Taken out of the layout and hidden right away; otherwise the old line would stay on
        // screen beside the new ones until it is deleted.
        linesLayout_->removeWidget(line.line);
        line.line->hide();
        // Later: the click that removed an offer is still being delivered to its button.
        line.line->deleteLater();
    }
    lines_.clear();
    for (const auto& row : model_->inputs().offers) {
        OfferLine line = makeLine(row);
        linesLayout_->addWidget(line.line);
        // Done after addWidget(), when the line is already a child of linesBox_ and so part of the
        // page.
        Zoom::refresh(line.line);
        lines_.push_back(line);
    }
}

void BestBuyView::refresh() {
    const auto& offers = model_->inputs().offers;
    // The four-iterator form also compares lengths. With lines A, B, C and offers A, C the result
    // is false and the lines are rebuilt; an edited price leaves the ids equal and keeps the
    // fields in place.
    const bool same = std::equal(offers.begin(), offers.end(), lines_.begin(), lines_.end(),
                                 [](const auto& row, const OfferLine& line) { return row.id == line.id; });
    if (!same) {
        rebuildLines();
    }
    // From here lines_ has one entry per offer in the same order, so the index is valid for both.
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const auto& row = offers[i];
        OfferLine& line = lines_[i];
        line.number->setText(QString::number(i + 1));
        line.ply->setVisible(row.measure == BestBuy::Measure::sheet);
        // The button's parent is the box from withSpaceBelow(). Hiding that box removes the space
        // under the button as well, so the row keeps no gap for it.
        line.remove->parentWidget()->setVisible(model_->canRemove());
    }
    add_->setVisible(model_->canAdd());
    results_->setRows(model_->rows());
}

void BestBuyView::appear() {
    if (demo_) {
        model_->showDemo();
    }
}
