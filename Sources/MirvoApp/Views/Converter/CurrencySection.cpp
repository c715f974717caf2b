/*
 * Lays out the currency tab once, in the constructor, and afterwards changes texts, visibility and
 * rows in place. The amount field and the two pickers are bound to the inputs of the
 * CurrencyModel, and the swap and refresh buttons call it directly. Its changed() signal leads to
 * refresh(), which reads the model and the live rates and writes the result to the widgets. The
 * model restores its state before the widgets are built, and the signal is connected after they
 * all exist, because refresh() touches them without checking for null.
 */
#include "MirvoApp/Views/Converter/CurrencySection.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/MeasuredBox.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Converter/ConverterParts.h"
#include "MirvoCore/Exchange/Currency.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

/// A small turning arc while a refresh runs; it turns only while it is shown.
class Spinner final : public QWidget {
public:
    // Each 80 ms tick adds 30 degrees, so a full turn takes 12 ticks, just under a second. The
    // remainder keeps the angle below 360: 330 goes back to 0.
    explicit Spinner(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("spinner"));
        timer_.setInterval(80);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            angle_ = (angle_ + 30) % 360;
            update();
        });
    }
    QSize sizeHint() const override {
        const int side = Zoom::scaled(14, this);
        return {side, side};
    }

protected:
    // Showing and hiding drive the timer, so setVisible() in the section's refresh() is all it
    // takes to start or stop the turning. The angle is kept while hidden, and the arc goes on from
    // there.
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 3 pixels taken off leave 1.5 on either side, room for the half of the 2-wide pen
        // that falls outside the box. At 14 by 14 the side is 11, the box starts at 1.5 and the
        // stroke at 0.5.
        const int side = std::min(width(), height()) - 3;
        const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        QPen pen(Theme::secondaryText(Theme::isDark(this)), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise when positive. The
        // negated start therefore turns the arc clockwise, and the span of 270 degrees leaves a
        // quarter of the circle open.
        painter.drawArc(box, -angle_ * 16, 270 * 16);
    }

private:
    QTimer timer_;
    int angle_ = 0;
};

/// An orange caption line with its symbol, for the stale and failure notes.
SymbolLine* warningNote(const QString& symbol, const QString& text, QWidget* parent) {
    return new SymbolLine(symbol, {.points = 11, .spacing = 6, .color = Theme::warning(), .wraps = true},
                          text, parent);
}

/// The frequently used codes, then every other, each under its section title.
QComboBox* currencyPicker(const char* name, const QString& popularTitle, const QString& restTitle) {
    auto* picker = new MeasuredBox;
    // Measured away from the window, as the currencies' names and symbols may need fonts it has no
    // other use for.
    picker->setMeasuredApart(true);
    picker->setObjectName(QString::fromLatin1(name));
    // Parented to the picker, since setModel() does not take ownership: the list goes when the
    // picker goes.
    auto* items = new QStandardItemModel(picker);
    const auto heading = [&](const QString& title) {
        auto* item = new QStandardItem(title);
        // Without flags a heading is neither enabled nor selectable, so it cannot be picked as a
        // currency. It carries no code under UserRole either.
        item->setFlags(Qt::NoItemFlags);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        items->appendRow(item);
    };
    const auto entry = [&](const std::string& code) {
        auto* item = new QStandardItem(CurrencyModel::shownPickerEntry(code));
        // The bare code travels beside the shown text, so an entry can be identified by its code
        // whatever its label says.
        item->setData(toQString(code), Qt::UserRole);
        items->appendRow(item);
    };
    heading(popularTitle);
    for (const std::string& code : CurrencyCatalogue::popular()) {
        entry(code);
    }
    heading(restTitle);
    for (const std::string& code : CurrencyModel::rest()) {
        entry(code);
    }
    picker->setModel(items);
    return picker;
}

} // namespace

// Members are initialised in the order the header declares them: rates_ first, as model_ takes it,
// and scheduler_ last, as it moves from the parameter the other two still read. Without a
// scheduler those two fall back on the application model's, while scheduler_ stays null and
// reaches the result list that way.
CurrencySection::CurrencySection(AppModel& model, std::shared_ptr<Scheduler> scheduler,
                                 const RateSource& source, QWidget* parent)
    : QWidget(parent), rates_(CurrencyRates::make(scheduler ? scheduler : model.scheduler())),
      model_(new CurrencyModel(model.store(), rates_, scheduler ? scheduler : model.scheduler(), this)),
      scheduler_(std::move(scheduler)) {
    setObjectName(QStringLiteral("currencySection"));
    // Restored before anything is shown: a result list shown with the unrestored pair would hand it to
    // history.
    model_->appear(source);
    const QColor tint = Converter::tint();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 18);

    auto* card = new Card(QStringLiteral("Currency"), QStringLiteral("banknote.fill"), tint, this);
    QVBoxLayout* body = card->contentLayout();
    auto* inputs = new WrappingRow(16);
    amount_ = new NumberField(QStringLiteral("Amount"), QStringLiteral("0"), std::nullopt, std::nullopt, 170);
    amount_->setObjectName(QStringLiteral("amount"));
    Bind::field(amount_->box(), *model_, &CurrencyInputs::amountText);
    from_ = currencyPicker("from", Loc::t("Frequently used"), Loc::t("All currencies"));
    to_ = currencyPicker("to", Loc::t("Frequently used"), Loc::t("All currencies"));
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap"),
                           QStringLiteral("Swap the two currencies"), true);
    inputs->addWidget(amount_);
    inputs->addWidget(Converter::pickerColumn(QStringLiteral("From"), from_, 250));
    inputs->addWidget(swap_);
    inputs->addWidget(Converter::pickerColumn(QStringLiteral("To"), to_, 250));
    body->addWidget(inputs);
    // Bound after currencyPicker() has filled both lists, so the codes the model restored have
    // entries to match.
    Bind::choice(from_, *model_, &CurrencyInputs::from);
    Bind::choice(to_, *model_, &CurrencyInputs::to);
    body->addWidget(PageParts::divider(0.4, card));

    auto* status = new QWidget(card);
    auto* lines = new QVBoxLayout(status);
    lines->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(lines, 8);
    auto* controls = new WrappingRow(10);
    refresh_ = new SymbolButton(QStringLiteral("arrow.clockwise"), Loc::t("Refresh rates"));
    // The label switches between two texts of different length. Reserving the width of the other
    // one keeps the spinner and status line beside it from shifting when a refresh starts or ends.
    refresh_->keepWidthFor({Loc::t("Refreshing\u2026")});
    refresh_->setObjectName(QStringLiteral("refreshRates"));
    refresh_->setToolTip(Loc::t("Fetch today's rates"));
    Zoom::setFont(refresh_, Theme::Font::body);
    // A click asks the model for new rates. This is not the section's own refresh(), which fetches
    // nothing and just shows the current state.
    connect(refresh_, &QPushButton::clicked, model_, &CurrencyModel::refresh);
    spinner_ = new Spinner;
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("rateStatus"));
    // A QLabel guesses the format by default; plain text shows the line as written, even if it
    // contains something that looks like markup.
    status_->setTextFormat(Qt::PlainText);
    Zoom::setFont(status_, Theme::Font::caption);
    Theme::useSecondaryText(status_);
    PageParts::alignLeading(status_, Qt::AlignVCenter);
    // 6 points above the line, so it sits on the button's text.
    status_->setContentsMargins(0, Zoom::scaled(6, this), 0, 0);
    controls->addWidget(refresh_);
    controls->addWidget(spinner_);
    controls->addWidget(status_);
    lines->addWidget(controls);
    stale_ = warningNote(QStringLiteral("clock.badge.exclamationmark"),
                         Loc::t("These rates are more than a day old, and are still the ones being used."),
                         status);
    stale_->setObjectName(QStringLiteral("staleRates"));
    lines->addWidget(stale_);
    // Made with an empty text, which refresh() fills in. The label inside is kept apart from the
    // whole note because the text goes to the one and the visibility to the other.
    auto* failure = warningNote(QStringLiteral("exclamationmark.triangle.fill"), QString(), status);
    failureText_ = failure->text();
    failureText_->setObjectName(QStringLiteral("rateFailure"));
    failure_ = failure;
    lines->addWidget(failure_);
    body->addWidget(status);
    stack->addWidget(card);

    results_ = new ResultList(model, tint, model_->emptyMessage(), Module::converter, model_->resultTitle(),
                              this, scheduler_);
    // Codes, figures and the provider's name are no table's texts; the model shows them.
    results_->setDisplay([this](const QString& text) { return model_->display(text); });
    stack->addWidget(results_);
    tip_ = new InfoNote(
        QStringLiteral("Rates are fetched once and kept in Mirvo's own database, so the converter "
                       "still works with no network \u2014 on yesterday's numbers, and saying so."),
        QStringLiteral("lightbulb.fill"), this);
    stack->addWidget(tip_);

    // Only the model is listened to, although refresh() also reads rates_. What appear() signalled
    // came before this connection, so the direct call below brings the restored state onto the
    // widgets.
    connect(model_, &CurrencyModel::changed, this, &CurrencySection::refresh);
    refresh();
}

// The rate model may live on while a refresh it started runs; nothing of this section is left in it.
CurrencySection::~CurrencySection() = default;

// Writes the whole state each time instead of tracking what changed, so it can be called at any
// moment after construction.
void CurrencySection::refresh() {
    const bool refreshing = rates_->isRefreshing();
    refresh_->setText(refreshing ? Loc::t("Refreshing\u2026") : Loc::t("Refresh rates"));
    // CurrencyRates ignores a second request while one is running; the disabled button makes that
    // visible.
    refresh_->setEnabled(!refreshing);
    spinner_->setVisible(refreshing);
    status_->setText(model_->statusLine());
    stale_->setVisible(model_->isStale());
    // No value means nothing to report: the label is emptied and the note hidden, so an old
    // message does not linger.
    const std::optional<QString> failure = model_->failureText();
    failureText_->setText(failure.value_or(QString()));
    failure_->setVisible(failure.has_value());
    // The title and empty text first: the rows may start an automatic save, which takes the title it finds.
    results_->setTitle(model_->resultTitle());
    results_->setEmptyMessage(model_->emptyMessage());
    std::vector<ResultRow> rows = model_->rows();
    // Worked out in a statement of its own, before the rows are moved away. Inside the setRows()
    // call the order of the two arguments would be unspecified, and this could read an emptied
    // vector.
    std::string compared = CurrencyModel::compared(rows);
    results_->setRows(std::move(rows), std::move(compared));
}
