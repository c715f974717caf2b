/*
 * Lays out the history page and keeps its widgets in step with a HistoryModel. Typing and filter
 * choices are bound to the model's inputs, and refresh() copies the count line, the entries and
 * the empty-state texts back into the widgets. The list takes rows in portions: scrolling or a
 * change in the page's height runs fillScreen(), which asks for more. Clearing goes through the
 * model in two steps: the button makes a request, refresh() sees it pending and opens the
 * confirmation, and the answer goes back to the model.
 */
#include "MirvoApp/Views/History/HistoryView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// The model is a child of the page, so Qt deletes it with the page. It is created before the body
// runs because the list and both bindings take a reference to it. follow() comes last, when every
// widget that refresh() touches exists.
HistoryView::HistoryView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::history, parent), model_(new HistoryModel(context.model, context.scheduler, this)) {
    const QColor tint = Module(Module::history).tint().color();
    QVBoxLayout* page = content();

    auto* find = new Card(QStringLiteral("Find"), QStringLiteral("magnifyingglass"), tint);
    QVBoxLayout* findRows = find->contentLayout();

    auto* row1 = new QWidget;
    auto* row1Layout = new QHBoxLayout(row1);
    row1Layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row1Layout, 10);
    auto* box = new PageParts::SearchBox(Loc::t("Search titles, results and details"), row1);
    search_ = box->field();
    clearSearch_ = box->clearButton();
    row1Layout->addWidget(box, 1);

    filter_ = new QComboBox(row1);
    // Module titles stay English in both languages: they name the stored module, not a translation.
    filter_->addItem(Loc::t("All modules"), QString());
    for (const Module item : HistoryModel::filterModules()) {
        filter_->addItem(toQString(item.title()), toQString(item.rawValue()));
    }
    Zoom::setFixedWidth(filter_, 190);
    Zoom::setFont(filter_, Theme::Font::body);
    row1Layout->addWidget(filter_);
    findRows->addWidget(row1);

    auto* row2 = new QWidget;
    auto* row2Layout = new QHBoxLayout(row2);
    row2Layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row2Layout, 10);
    count_ = new QLabel(row2);
    Zoom::setFont(count_, Theme::Font::caption);
    Theme::useSecondaryText(count_);
    clear_ = new QPushButton(Loc::t("Clear unpinned"), row2);
    clear_->setObjectName(QStringLiteral("clearHistory"));
    Zoom::setFont(clear_, Theme::Font::body);
    Theme::useTextColor(clear_, Theme::destructive());
    row2Layout->addWidget(count_);
    row2Layout->addStretch(1);
    row2Layout->addWidget(clear_);
    findRows->addWidget(row2);
    page->addWidget(find);

    list_ = new QWidget;
    auto* listLayout = new QVBoxLayout(list_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    // Sets empty_ and uses list_ as the card's parent, so it has to run after list_ is made and
    // before empty_ is added to the layout.
    makeEmptyCard();
    listLayout->addWidget(empty_);
    entries_ = new HistoryList(*model_, list_);
    listLayout->addWidget(entries_);
    page->addWidget(list_);
    page->addStretch(1);

    Bind::field(search_, *model_, &HistoryInputs::search);
    Bind::choice(filter_, *model_, &HistoryInputs::moduleFilter);
    connect(clear_, &QPushButton::clicked, model_, &HistoryModel::requestClear);
    QScrollArea* scroll = chrome()->scrollArea();
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &HistoryView::fillScreen);
    // Scrolling alone is not enough: when the window or the list changes height, the range can
    // change while the scroll value stays as it was.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &HistoryView::fillScreen);
    // The rectangle arrives in the list viewport's coordinates and is mapped to the scrolled page.
    // ensureVisible() takes a point and margins, so the row's middle with half its height as
    // margin covers the whole row: a top of 400 and a height of 80 give 440 ± 40, that is 400 to
    // 480.
    connect(entries_, &HistoryList::wantsVisible, this, [this, scroll](const QRect& rect) {
        const QPoint top = entries_->viewport()->mapTo(scroll->widget(), rect.topLeft());
        scroll->ensureVisible(top.x(), top.y() + rect.height() / 2, 0, rect.height() / 2);
    });
    follow(model_);
}

void HistoryView::appear() {
    model_->reload();
}

void HistoryView::refresh() {
    clearSearch_->setVisible(!model_->inputs().search.isEmpty());
    count_->setText(model_->countLine());
    const bool empty = model_->entries().empty();
    // A new generation makes the list reload its rows; with the same one the entries it has are
    // refreshed in place. shownGeneration_ starts at 0, so a model still at 0 takes the second
    // path the first time.
    if (model_->generation() != shownGeneration_) {
        shownGeneration_ = model_->generation();
        entries_->reload();
    } else {
        entries_->refreshEntries();
    }
    emptyHeading_->setText(model_->emptyHeading());
    emptyExplanation_->setText(model_->emptyExplanation());
    empty_->setVisible(empty);
    entries_->setVisible(!empty);
    // After the list: Clear turned off with the focus on it passes the focus on, and the scroll area
    // brings the control it lands on into view, asking the list where its current row is; asked before
    // it took the cleared entries, the list answered from rows that were gone, and the program crashed.
    clear_->setEnabled(model_->canClear());
    // The page can refresh again while the question is open; the test of confirmation_ keeps a
    // second box from appearing over the first.
    if (model_->confirmingClear() && !confirmation_) {
        showConfirmation();
    }
}

// The limit is the bottom of what is seen plus one more viewport. Scrolled to 1000 with a viewport
// of 600, it is 2200: a list ending at 1900 gets more rows until its end reaches 2200 or
// showMore() returns false. A hidden list is not asked at all.
void HistoryView::fillScreen() {
    const QScrollArea* scroll = chrome()->scrollArea();
    const int seen = scroll->verticalScrollBar()->value() + 2 * scroll->viewport()->height();
    while (entries_->isVisible() &&
           entries_->mapTo(scroll->widget(), QPoint(0, entries_->height())).y() < seen &&
           entries_->showMore()) {
    }
}

void HistoryView::makeEmptyCard() {
    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), list_);
    card->setObjectName(QStringLiteral("empty"));
    QVBoxLayout* column = card->contentLayout();
    Zoom::setSpacing(column, 6);
    emptyHeading_ = new QLabel;
    emptyHeading_->setObjectName(QStringLiteral("heading"));
    Zoom::setFont(emptyHeading_, Theme::Font::title);
    emptyExplanation_ = new QLabel;
    emptyExplanation_->setObjectName(QStringLiteral("explanation"));
    emptyExplanation_->setWordWrap(true);
    Zoom::setFont(emptyExplanation_, Theme::Font::body);
    Theme::useSecondaryText(emptyExplanation_);
    column->addWidget(emptyHeading_);
    column->addWidget(emptyExplanation_);
    empty_ = card;
}

// open() returns at once, so the answer comes through finished. Anything but the confirm button,
// Escape included, counts as a cancel, so the model hears an answer either way.
void HistoryView::showConfirmation() {
    auto* box = new QMessageBox(QMessageBox::Warning, Loc::t("Clear unpinned history?"),
                                Loc::t("Clear unpinned history?"), QMessageBox::NoButton, this);
    box->setInformativeText(Loc::t("Pinned entries are kept. This cannot be undone."));
    box->setObjectName(QStringLiteral("confirmClear"));
    // The box deletes itself once closed, which also turns the QPointer confirmation_ null and
    // lets a later request open a new one.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* confirm = box->addButton(Loc::t("Clear unpinned entries"), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirm"));
    QPushButton* cancel = box->addButton(Loc::t("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, model_, [this, box, confirm] {
        if (box->clickedButton() == confirm) {
            model_->confirmClear();
        } else {
            model_->cancelClear();
        }
    });
    confirmation_ = box;
    box->open();
}
