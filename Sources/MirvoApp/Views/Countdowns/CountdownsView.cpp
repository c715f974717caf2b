#include "MirvoApp/Views/Countdowns/CountdownsView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CountdownsView::CountdownsView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::countdown, parent),
      model_(new CountdownsModel(context.model, context.scheduler, this)), app_(context.model),
      tint_(Module(Module::countdown).tint().color()) {
    auto* adding = new Card(QStringLiteral("New countdown"), QStringLiteral("plus.circle.fill"), tint_);
    QVBoxLayout* addRows = adding->contentLayout();
    auto* form = new WrappingRow(16);
    title_ = new QLineEdit;
    title_->setObjectName(QStringLiteral("title"));
    title_->setPlaceholderText(Loc::t("Visa renewal, trip, contract end…"));
    Zoom::setFont(title_, Theme::Font::field);
    // Wide enough for the whole placeholder in either language (the frame and the text's margins take
    // some 28 points), which was cut short at 260.
    const double placeholder =
        QFontMetricsF(Theme::font(Theme::Font::field)).horizontalAdvance(title_->placeholderText()) + 28;
    Zoom::setFixedWidth(title_, std::max(260.0, std::ceil(placeholder)));
    form->addWidget(PageParts::captioned(QStringLiteral("What"), title_));
    date_ = new DateInput(QStringLiteral("When"), model_->inputs().date, context.model.calendar(), tint_,
                          nullptr, context.scheduler);
    form->addWidget(date_);
    addRows->addWidget(form);
    add_ = new SymbolButton(QStringLiteral("plus"), Loc::t("Add countdown"));
    add_->setObjectName(QStringLiteral("add"));
    Zoom::setFont(add_, Theme::Font::body);
    PageParts::fill(add_, tint_);
    addRows->addWidget(add_, 0, Qt::AlignLeading);
    content()->addWidget(adding);

    auto* countdowns = new Card(QStringLiteral("Countdowns"), QStringLiteral("hourglass"), tint_);
    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    countdowns->contentLayout()->addWidget(list_);
    content()->addWidget(countdowns);
    content()->addStretch(1);

    // Pressing Return adds nothing: only the button does.
    Bind::field(title_, *model_, &CountdownsInputs::title);
    Bind::field(date_, *model_, &CountdownsInputs::date);
    connect(add_, &QPushButton::clicked, model_, &CountdownsModel::add);
    // The days are counted in the application calendar, which a zone change replaces.
    connect(&context.model, &AppModel::timeZoneIdentifierChanged, this, [this] {
        date_->setCalendar(app_.calendar());
        shownRevision_.reset();
        refresh();
    });
    for (auto changed : {&AppModel::weekendPresetIDChanged, &AppModel::holidaysChanged}) {
        connect(&context.model, changed, this, [this] {
            shownRevision_.reset();
            refresh();
        });
    }
    follow(model_);
}

void CountdownsView::appear() {
    model_->load();
}

void CountdownsView::refresh() {
    add_->setEnabled(model_->canAdd());
    rebuildList();
}

void CountdownsView::rebuildList() {
    const std::vector<CountdownsModel::Item>& items = model_->shown();
    // The same countdowns on another day count again.
    std::string today = model_->today();
    if (shownRevision_ == model_->revision() && shownDay_ == today && shownLimit_ == rowLimit_) {
        return;
    }
    // A row put into a shown list is shown by Qt later, one row at a time, and every one of those shows
    // lays out the whole list and the page around it again. The rows are shown here as they are made,
    // with the list's layout held, and the list is laid out once when they are all in.
    listLayout_->setEnabled(false);
    const auto place = [this](QWidget* widget) {
        listLayout_->addWidget(widget);
        widget->show();
    };
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (items.empty()) {
        auto* empty = PageParts::bodyLabel(
            Loc::t("Nothing yet. Add a date above: it stays here, with the days left, until you remove it."),
            list_, true);
        empty->setObjectName(QStringLiteral("empty"));
        place(empty);
    }
    const QColor secondary = Theme::secondaryText(Theme::isDark(this));
    const std::size_t made = std::min(items.size(), rowLimit_);
    for (std::size_t index = 0; index < made; ++index) {
        const CountdownsModel::Item& item = items[index];
        const CountdownsModel::Row values = model_->row(item);
        auto* row = new QWidget(list_);
        row->setObjectName(QStringLiteral("countdown"));
        auto* line = new QHBoxLayout(row);
        Zoom::setMargins(line, 0, 6, 0, 6);
        Zoom::setSpacing(line, 12);

        auto* texts = new QVBoxLayout;
        Zoom::setSpacing(texts, 3);
        auto* title = new MeasuredLabel(Loc::user(values.title), row);
        title->setObjectName(QStringLiteral("title"));
        title->setTextFormat(Qt::PlainText);
        Zoom::setFont(title, Theme::Font::bodyBold);
        PageParts::alignLeading(title);
        auto* date = new MeasuredLabel(values.longDate, row);
        date->setObjectName(QStringLiteral("date"));
        Zoom::setFont(date, Theme::Font::caption);
        Theme::useSecondaryText(date);
        PageParts::alignLeading(date);
        texts->addWidget(title);
        texts->addWidget(date);

        auto* counts = new QVBoxLayout;
        Zoom::setSpacing(counts, 3);
        auto* days = new MeasuredLabel(values.days, row);
        days->setObjectName(QStringLiteral("days"));
        Zoom::setFont(days, Theme::Font::value);
        Theme::useTextColor(days, values.past ? secondary : tint_);
        PageParts::alignTrailing(days);
        counts->addWidget(days);
        if (values.detail) {
            auto* detail = new MeasuredLabel(*values.detail, row);
            detail->setObjectName(QStringLiteral("detail"));
            Zoom::setFont(detail, Theme::Font::caption);
            Theme::useSecondaryText(detail);
            PageParts::alignTrailing(detail);
            counts->addWidget(detail);
        }

        auto* remove = PageParts::plainSymbolButton(QStringLiteral("remove"), QStringLiteral("trash"),
                                                    secondary, Loc::t("Remove this countdown"), row);
        const Uuid id = item.id;
        connect(remove, &QToolButton::clicked, model_, [this, id] { model_->remove(id); });

        line->addLayout(texts, 1);
        line->addLayout(counts);
        line->addWidget(remove, 0, Qt::AlignTop);
        place(row);
    }
    if (made < items.size()) {
        // Said, not hidden: the rows left out are named by their number, one click away.
        auto* more = new QWidget(list_);
        more->setObjectName(QStringLiteral("more"));
        auto* line = new QHBoxLayout(more);
        Zoom::setMargins(line, 0, 10, 0, 6);
        Zoom::setSpacing(line, 12);
        auto* note = PageParts::bodyLabel(
            Loc::t(QStringLiteral("%1 more countdowns are not shown yet.").arg(items.size() - made)), more,
            true);
        note->setObjectName(QStringLiteral("note"));
        auto* button = new QPushButton(Loc::t("Show more"), more);
        button->setObjectName(QStringLiteral("showMore"));
        Zoom::setFont(button, Theme::Font::body);
        connect(button, &QPushButton::clicked, this, [this] {
            rowLimit_ += rowsAtOnce;
            rebuildList();
        });
        line->addWidget(note, 1);
        line->addWidget(button, 0, Qt::AlignVCenter);
        place(more);
    }
    listLayout_->setEnabled(true);
    listLayout_->invalidate();
    shownLimit_ = rowLimit_;
    shownRevision_ = model_->revision();
    shownDay_ = std::move(today);
    Zoom::refresh(list_);
}
