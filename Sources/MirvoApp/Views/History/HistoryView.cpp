#include "MirvoApp/Views/History/HistoryView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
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
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using PageParts::plainSymbolButton;

HistoryView::HistoryView(AppModel& model, QWidget* parent, std::shared_ptr<Scheduler> scheduler)
    : ModulePage(Module::history, parent), model_(new HistoryModel(model, std::move(scheduler), this)) {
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
    Zoom::setFont(clear_, Theme::Font::body);
    Theme::useTextColor(clear_, QColor(0xff, 0x3b, 0x30)); // the destructive role's red
    row2Layout->addWidget(count_);
    row2Layout->addStretch(1);
    row2Layout->addWidget(clear_);
    findRows->addWidget(row2);
    page->addWidget(find);

    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(listLayout_, 18);
    page->addWidget(list_);
    page->addStretch(1);

    connect(search_, &QLineEdit::textChanged, model_, &HistoryModel::setSearch);
    connect(filter_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_->setModuleFilter(filter_->itemData(index).toString()); });
    connect(clear_, &QPushButton::clicked, model_, &HistoryModel::requestClear);
    follow(model_);
}

void HistoryView::appear() {
    model_->reload();
}

QWidget* HistoryView::entryCard(std::int64_t id) const {
    return list_->findChild<QWidget*>(QStringLiteral("entry-%1").arg(id), Qt::FindDirectChildrenOnly);
}

void HistoryView::refresh() {
    clearSearch_->setVisible(!model_->search().isEmpty());
    count_->setText(model_->countLine());
    clear_->setEnabled(model_->canClear());
    rebuildList();
    if (model_->confirmingClear() && !confirmation_) {
        showConfirmation();
    }
}

void HistoryView::rebuildList() {
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (model_->entries().empty()) {
        listLayout_->addWidget(makeEmptyCard());
    } else {
        for (const HistoryEntry& entry : model_->entries()) {
            listLayout_->addWidget(makeEntryCard(entry));
        }
    }
    Zoom::refresh(list_);
}

QWidget* HistoryView::makeEmptyCard() {
    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), list_);
    card->setObjectName(QStringLiteral("empty"));
    QVBoxLayout* column = card->contentLayout();
    Zoom::setSpacing(column, 6);
    auto* heading = new QLabel(model_->emptyHeading());
    heading->setObjectName(QStringLiteral("heading"));
    Zoom::setFont(heading, Theme::Font::title);
    auto* explanation = new QLabel(model_->emptyExplanation());
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    Zoom::setFont(explanation, Theme::Font::body);
    Theme::useSecondaryText(explanation);
    column->addWidget(heading);
    column->addWidget(explanation);
    return card;
}

QWidget* HistoryView::makeEntryCard(const HistoryEntry& entry) {
    const QColor tint = HistoryModel::tintOf(entry);
    const QColor secondary = Theme::secondaryText(Theme::isDark(this));
    const std::int64_t id = entry.id;

    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), list_);
    card->setObjectName(QStringLiteral("entry-%1").arg(id));
    QVBoxLayout* body = card->contentLayout();

    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(topLayout, 12);
    topLayout->addWidget(new ModuleGlyph(HistoryModel::symbolOf(entry), tint, 28, top), 0, Qt::AlignTop);

    auto* texts = new QWidget(top);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(textColumn, 3);
    auto* title = new QLabel(Loc::isolated(Loc::user(toQString(entry.title))), texts);
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    Zoom::setFont(title, Theme::Font::bodyBold);
    auto* summary = new QLabel(Loc::isolated(Loc::user(toQString(entry.summary))), texts);
    summary->setObjectName(QStringLiteral("summary"));
    summary->setWordWrap(true);
    Zoom::setFont(summary, Theme::Font::value);
    Theme::useTextColor(summary, tint);
    auto* date = new QLabel(model_->dateLine(entry), texts);
    date->setObjectName(QStringLiteral("date"));
    Zoom::setFont(date, Theme::Font::caption);
    Theme::useSecondaryText(date);
    for (QLabel* label : {title, summary, date}) {
        PageParts::alignLeading(label);
    }
    textColumn->addWidget(title);
    textColumn->addWidget(summary);
    textColumn->addWidget(date);
    topLayout->addWidget(texts, 1, Qt::AlignTop);

    auto* buttons = new QWidget(top);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(buttonRow, 4);
    const bool copied = model_->copiedEntry() == id;
    const bool open = model_->isExpanded(id);
    auto* pin = plainSymbolButton(QStringLiteral("pin"), entry.pinned ? "pin.fill" : "pin",
                                  entry.pinned ? tint : secondary,
                                  entry.pinned ? Loc::t("Unpin") : Loc::t("Pin to the top"), buttons);
    auto* copy = plainSymbolButton(QStringLiteral("copy"), copied ? "checkmark" : "doc.on.doc",
                                   copied ? tint : secondary, Loc::t("Copy the full result"), buttons);
    auto* details =
        plainSymbolButton(QStringLiteral("details"), open ? "chevron.up" : "chevron.down", secondary,
                          open ? Loc::t("Hide details") : Loc::t("Show details"), buttons);
    auto* remove = plainSymbolButton(QStringLiteral("delete"), QStringLiteral("trash"), secondary,
                                     Loc::t("Delete this entry"), buttons);
    for (QToolButton* button : {pin, copy, details, remove}) {
        buttonRow->addWidget(button);
    }
    // The card is rebuilt by these actions, so each runs after the click has been delivered.
    connect(
        pin, &QToolButton::clicked, model_, [this, id] { model_->togglePinned(id); }, Qt::QueuedConnection);
    connect(
        copy, &QToolButton::clicked, model_, [this, id] { model_->copy(id); }, Qt::QueuedConnection);
    connect(
        details, &QToolButton::clicked, model_, [this, id] { model_->toggleExpanded(id); },
        Qt::QueuedConnection);
    connect(
        remove, &QToolButton::clicked, model_, [this, id] { model_->deleteEntry(id); }, Qt::QueuedConnection);
    topLayout->addWidget(buttons, 0, Qt::AlignTop);
    body->addWidget(top);

    if (open) {
        body->addWidget(PageParts::divider(0.4, card));
        // Line by line: each line of a result is a label and its value, translated and isolated alone.
        auto* detail = new QLabel(Loc::isolated(Loc::userLines(toQString(entry.detail))), card);
        detail->setObjectName(QStringLiteral("detail"));
        detail->setWordWrap(true);
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detail->setTextFormat(Qt::PlainText);
        // The monospaced face of the interface's own family, with its Arabic face for Arabic lines.
        QFont mono = Theme::systemFont(13, QFont::Normal, Zoom::of(this));
        mono.setStyleHint(QFont::Monospace);
        mono.setFamilies({QStringLiteral("Noto Sans Mono"), QStringLiteral("Noto Sans Arabic")});
        detail->setFont(mono);
        PageParts::alignLeading(detail);
        body->addWidget(detail);
    }
    return card;
}

void HistoryView::showConfirmation() {
    auto* box = new QMessageBox(QMessageBox::Warning, Loc::t("Clear unpinned history?"),
                                Loc::t("Clear unpinned history?"), QMessageBox::NoButton, this);
    box->setInformativeText(Loc::t("Pinned entries are kept. This cannot be undone."));
    box->setObjectName(QStringLiteral("confirmClear"));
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
