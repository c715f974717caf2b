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
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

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
    // Rows are made as the view comes to them (see rebuildList), before it is painted there.
    QScrollArea* scroll = chrome()->scrollArea();
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &CountdownsView::fillView,
            Qt::QueuedConnection);
    scroll->viewport()->installEventFilter(this);
    follow(model_);
}

bool CountdownsView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == chrome()->scrollArea()->viewport()) {
        QMetaObject::invokeMethod(this, &CountdownsView::fillView, Qt::QueuedConnection);
    }
    return ModulePage::eventFilter(watched, event);
}

void CountdownsView::appear() {
    model_->load();
}

void CountdownsView::refresh() {
    const bool canAdd = model_->canAdd();
    if (!canAdd && window()->focusWidget() == add_) {
        // The countdown is added and the form cleared: the focus goes back to the title for the next
        // one, where the disabled button would pass it on along the window, out of the page.
        title_->setFocus(Qt::OtherFocusReason);
    }
    add_->setEnabled(canAdd);
    rebuildList();
}

/// The space the rows not made yet take in the list, with their sizes: the page is as long, as wide and
/// scrolls as far as with every row made. It stands in the Tab order where those rows would be.
class CountdownsView::Unmade final : public QWidget {
public:
    Unmade(CountdownsView* view, QWidget* parent) : QWidget(parent), view_(view) {
        setFocusPolicy(Qt::TabFocus);
    }

    void setSizes(QSize hint, QSize minimum) {
        hint_ = hint;
        minimum_ = minimum;
        zoom_ = Zoom::of(this);
        updateGeometry();
    }
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return minimum_; }

protected:
    bool event(QEvent* event) override {
        // The rows it stands for are measured again at the page's new zoom, before the page is painted.
        if (event->type() == Zoom::changeEvent() && Zoom::of(this) != zoom_) {
            zoom_ = Zoom::of(this);
            QMetaObject::invokeMethod(view_, &CountdownsView::measureUnmade, Qt::QueuedConnection);
        }
        return QWidget::event(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        // By Shift+Tab from below to the last row; by Tab, or any other way, to the first not made.
        view_->passFocus(event->reason() != Qt::BacktabFocusReason);
    }

private:
    CountdownsView* view_;
    QSize hint_;
    QSize minimum_;
    double zoom_ = 1.0;
};

QWidget* CountdownsView::makeRow(const CountdownsModel::Item& item, const CountdownsModel::Row& values) {
    const QColor& secondary = secondary_;
    auto* row = new QWidget(list_);
    row->setObjectName(QStringLiteral("countdown"));
    auto* line = new QHBoxLayout(row);
    Zoom::setMargins(line, 0, 6, 0, 6);
    Zoom::setSpacing(line, 12);

    // Each column is in the row before its spacing is set, so that it takes the page's zoom at once.
    auto* texts = new QVBoxLayout;
    line->addLayout(texts, 1);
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
    line->addLayout(counts);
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

    auto* remove = PageParts::plainSymbolButton(QStringLiteral("remove"), QStringLiteral("trash"), secondary,
                                                Loc::t("Remove this countdown"), row);
    keepIconSide(remove);
    const Uuid id = item.id;
    connect(remove, &QToolButton::clicked, model_, [this, id] { model_->remove(id); });
    line->addWidget(remove, 0, Qt::AlignTop);
    return row;
}

void CountdownsView::keepIconSide(QToolButton* remove) const {
    // The bins keep the size they had at the zoom the list was made at when the zoom changes.
    if (remove->iconSize().width() != iconSide_) {
        remove->setIconSize(QSize(iconSide_, iconSide_));
        remove->setIcon(
            Symbols::icon(QStringLiteral("trash"), secondary_, iconSide_, list_->layoutDirection()));
    }
}

CountdownsView::RowSize CountdownsView::measure(const CountdownsModel::Row& values) {
    if (!measuring_) {
        // Never shown: a row with every label, whose texts are set to each row's in turn. Its labels
        // are measured as the row's own will be, and the answers are kept for when it is made.
        CountdownsModel::Row full = values;
        full.detail = full.detail.value_or(QStringLiteral(" "));
        measuring_ = makeRow({}, full);
        measuring_->setObjectName(QStringLiteral("measuringRow"));
        measuring_->hide();
    }
    const auto label = [this](const char* name) {
        return measuring_->findChild<QLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    label("title")->setText(Loc::user(values.title));
    label("date")->setText(values.longDate);
    label("days")->setText(values.days);
    keepIconSide(measuring_->findChild<QToolButton*>(QStringLiteral("remove")));
    QLabel* detail = label("detail");
    detail->setHidden(!values.detail);
    if (values.detail) {
        detail->setText(*values.detail);
    }
    // Its columns keep their sizes until told, as a shown row's are told when it is laid out.
    for (QLayout* column : measuring_->layout()->findChildren<QLayout*>()) {
        column->invalidate();
    }
    measuring_->layout()->invalidate();
    return {measuring_->sizeHint(), measuring_->minimumSizeHint()};
}

void CountdownsView::sizeUnmade() {
    // Laid out one below the other, the rows are as high as all of them, and as wide as the widest.
    QSize hint(0, 0);
    QSize minimum(0, 0);
    for (std::size_t index = rows_.size(); index < sizes_.size(); ++index) {
        hint = QSize(std::max(hint.width(), sizes_[index].hint.width()),
                     hint.height() + sizes_[index].hint.height());
        minimum = QSize(std::max(minimum.width(), sizes_[index].minimum.width()),
                        minimum.height() + sizes_[index].minimum.height());
    }
    unmade_->setSizes(hint, minimum);
}

void CountdownsView::measureUnmade() {
    if (!unmade_ || rebuilding_) {
        return;
    }
    const std::vector<CountdownsModel::Item>& items = model_->shown();
    for (std::size_t index = 0; index < sizes_.size(); ++index) {
        sizes_[index] = index < rows_.size()
                            ? RowSize{rows_[index]->sizeHint(), rows_[index]->minimumSizeHint()}
                            : measure(model_->row(items[index]));
    }
    sizeUnmade();
    fillView();
}

void CountdownsView::makeRowsAbove(int bottom) {
    if (!unmade_) {
        return;
    }
    const std::vector<CountdownsModel::Item>& items = model_->shown();
    int top = 0;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        top += sizes_[index].hint.height();
    }
    const std::size_t first = rows_.size();
    // As when the list is made: each row shown as it is made, with the list's layout held.
    listLayout_->setEnabled(false);
    while (rows_.size() < sizes_.size() && top < bottom) {
        const std::size_t index = rows_.size();
        QWidget* row = makeRow(items[index], model_->row(items[index]));
        listLayout_->insertWidget(int(index), row);
        row->show();
        if (index > 0) {
            // After the row above in the Tab order, as a row made with the list is.
            QWidget::setTabOrder(rows_.back()->findChild<QToolButton*>(QStringLiteral("remove")),
                                 row->findChild<QToolButton*>(QStringLiteral("remove")));
        }
        rows_.push_back(row);
        top += sizes_[index].hint.height();
    }
    listLayout_->setEnabled(true);
    if (rows_.size() == first) {
        return;
    }
    if (rows_.size() == sizes_.size()) {
        unmade_->hide();
        unmade_->deleteLater();
        unmade_ = nullptr;
        listLayout_->invalidate();
    } else {
        sizeUnmade();
    }
    // The list keeps its size: only its own rows move, before the view is painted.
    listLayout_->activate();
}

void CountdownsView::fillView() {
    if (!unmade_ || rebuilding_) {
        return;
    }
    const QWidget* viewport = chrome()->scrollArea()->viewport();
    const int bottom = list_->mapFrom(viewport, QPoint(0, viewport->height())).y();
    // What the view shows and a screen below it, so that scrolling finds its rows made.
    makeRowsAbove(bottom + std::max(viewport->height(), 1));
}

bool CountdownsView::focusNextPrevChild(bool next) {
    // Tab from the last row made, or Shift+Tab from "Show more", goes on to a row not made yet: it is
    // made first, and the focus moves to it as to any row. (In a window that is not active the focus
    // moves without focus events, so the space of the unmade rows cannot pass it on itself.)
    const QWidget* focus = window()->focusWidget();
    if (unmade_ && !rebuilding_ && focus) {
        if (next && !rows_.empty() && rows_.back()->isAncestorOf(focus)) {
            makeRowsAbove(bottomOf(rows_.size()) + chrome()->scrollArea()->viewport()->height());
        } else if (!next && more_ && more_->isAncestorOf(focus)) {
            makeRowsAbove(std::numeric_limits<int>::max());
        }
    }
    return ModulePage::focusNextPrevChild(next);
}

int CountdownsView::bottomOf(std::size_t row) const {
    int bottom = 0;
    for (std::size_t index = 0; index <= row && index < sizes_.size(); ++index) {
        bottom += sizes_[index].hint.height();
    }
    return bottom;
}

void CountdownsView::passFocus(bool forward) {
    if (rebuilding_ || !unmade_) {
        return;
    }
    const std::size_t first = rows_.size();
    if (forward) {
        makeRowsAbove(bottomOf(first) + chrome()->scrollArea()->viewport()->height());
    } else {
        makeRowsAbove(std::numeric_limits<int>::max());
    }
    QWidget* row = forward ? rows_[first] : rows_.back();
    auto* remove = row->findChild<QToolButton*>(QStringLiteral("remove"));
    remove->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    chrome()->scrollArea()->ensureWidgetVisible(remove);
}

void CountdownsView::focusRow(std::size_t row) {
    if (sizes_.empty()) {
        title_->setFocus(Qt::OtherFocusReason);
        return;
    }
    row = std::min(row, sizes_.size() - 1);
    if (row >= rows_.size()) {
        makeRowsAbove(bottomOf(row) + chrome()->scrollArea()->viewport()->height());
    }
    // In the place of the row or the line that had it: in view already.
    rows_[row]->findChild<QToolButton*>(QStringLiteral("remove"))->setFocus(Qt::OtherFocusReason);
}

void CountdownsView::rebuildList() {
    const std::vector<CountdownsModel::Item>& items = model_->shown();
    // The same countdowns on another day count again.
    std::string today = model_->today();
    if (shownRevision_ == model_->revision() && shownDay_ == today && shownLimit_ == rowLimit_) {
        return;
    }
    // The focus on a row (its bin pressed with Space) or on "Show more" stays at that place in the list
    // made again: on the row that takes the place of the one removed, or on the first row shown more.
    // Meanwhile it waits on the list itself, so that the rows going away do not pass it on.
    std::optional<std::size_t> focusedRow;
    if (const QWidget* focus = window()->focusWidget(); focus && list_->isAncestorOf(focus)) {
        for (std::size_t index = 0; index < rows_.size() && !focusedRow; ++index) {
            if (rows_[index]->isAncestorOf(focus)) {
                focusedRow = index;
            }
        }
        if (!focusedRow && more_ && more_->isAncestorOf(focus)) {
            focusedRow = sizes_.size();
        }
        if (focusedRow) {
            list_->setFocus(Qt::OtherFocusReason);
        }
    }
    // A row put into a shown list is shown by Qt later, one row at a time, and every one of those shows
    // lays out the whole list and the page around it again. The rows are shown here as they are made,
    // with the list's layout held, and the list is laid out once when they are all in.
    rebuilding_ = true;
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
    rows_.clear();
    unmade_ = nullptr;
    more_ = nullptr;
    // A row made later, when the view comes to it, looks as if it had been made now with the others.
    iconSide_ = Zoom::scaled(13, list_);
    secondary_ = Theme::secondaryText(Theme::isDark(this));
    if (items.empty()) {
        auto* empty = PageParts::bodyLabel(
            Loc::t("Nothing yet. Add a date above: it stays here, with the days left, until you remove it."),
            list_, true);
        empty->setObjectName(QStringLiteral("empty"));
        place(empty);
    }
    // Only the rows in view (and a screen below) are made now; the others are measured, and stand as
    // one space of their size until the view comes to them or the focus goes to them.
    const std::size_t shown = std::min(items.size(), rowLimit_);
    sizes_.clear();
    sizes_.reserve(shown);
    const QWidget* viewport = chrome()->scrollArea()->viewport();
    const int bottom =
        list_->mapFrom(viewport, QPoint(0, viewport->height())).y() + std::max(viewport->height(), 1);
    int top = 0;
    for (std::size_t index = 0; index < shown; ++index) {
        const CountdownsModel::Row values = model_->row(items[index]);
        if (top < bottom) {
            QWidget* row = makeRow(items[index], values);
            place(row);
            rows_.push_back(row);
            sizes_.push_back({row->sizeHint(), row->minimumSizeHint()});
        } else {
            sizes_.push_back(measure(values));
        }
        top += sizes_.back().hint.height();
    }
    if (rows_.size() < shown) {
        unmade_ = new Unmade(this, list_);
        sizeUnmade();
        place(unmade_);
    }
    const std::size_t made = shown;
    if (made < items.size()) {
        // Said, not hidden: the rows left out are named by their number, one click away.
        auto* more = new QWidget(list_);
        more->setObjectName(QStringLiteral("more"));
        more_ = more;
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
    rebuilding_ = false;
    shownLimit_ = rowLimit_;
    shownRevision_ = model_->revision();
    shownDay_ = std::move(today);
    Zoom::refresh(list_);
    if (focusedRow) {
        focusRow(*focusedRow);
    }
}
