/*
 * Builds the widgets of the calendar page and keeps them in step with a CalendarPageModel, which
 * holds the state and does the work. Buttons, tabs and menu entries call model commands and change
 * no widget themselves; refresh() then reads the model again and rewrites the texts, the shown
 * view and the cards. The constructor makes the fixed parts, starts the model and then follows it.
 * The day, week, month and year views and the marked days' card are made on first need, and have
 * to be placed, put in the Tab order and zoomed at that point. The key handler runs from the show
 * event to the hide event.
 */
#include "MirvoApp/Views/Calendar/CalendarView.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/CopyMark.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarKeys.h"
#include "MirvoApp/Views/Calendar/MonthGrid.h"
#include "MirvoApp/Views/Calendar/WeekGrid.h"
#include "MirvoApp/Views/Calendar/YearView.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Plain text is set because a QLabel otherwise guesses the format from its content: a text holding
// "<b>" would be drawn as markup instead of as written.
QLabel* label(QWidget* parent, Theme::Font role) {
    auto* text = new MeasuredLabel(parent);
    text->setTextFormat(Qt::PlainText);
    Zoom::setFont(text, role);
    return text;
}

} // namespace

// MARK: - The copy button

CalendarCopyButton::CalendarCopyButton(QWidget* parent) : QToolButton(parent) {
    // The popup mode splits the button in two: the main part emits clicked(), which copies the
    // table, and the arrow part opens the menu of other formats. The fixed size policy makes the
    // layout take sizeHint() as it is, so the constant width worked out there is the width on
    // screen.
    setAutoRaise(true);
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Zoom::setFont(this, Theme::Font::body);
}

// Called on every refresh of the page, mostly with the name it already has; the icon is drawn
// again only when the name differs.
void CalendarCopyButton::setSymbol(const QString& symbol) {
    if (symbol != symbol_) {
        symbol_ = symbol;
        refreshIcon();
    }
}

// Keeps the width the same while the title changes between "Copy table" and "Copied", so the
// controls beside the button do not shift during the feedback. The base hint fits the current
// title, and the difference to the widest title is added. With "Copied" 40 wide, "Copy table" 70
// wide and a base hint of 110, the result is 110 + 70 - 40 = 140; with "Copy table" shown the base
// hint is already 140 and nothing is added.
QSize CalendarCopyButton::sizeHint() const {
    QSize size = QToolButton::sizeHint();
    // Measured as the tool button measures its own title.
    const QFontMetrics metrics(font());
    const auto measure = [&metrics](const QString& title) {
        return metrics.size(Qt::TextShowMnemonic, title).width();
    };
    const int shown = measure(text());
    // The shown title takes part in the maximum, so the difference added below cannot be negative,
    // even for a title other than these two.
    const int widest = std::max({shown, measure(Loc::t("Copy table")), measure(Loc::t("Copied"))});
    size.rwidth() += widest - shown;
    return size;
}

// The icon is made for one size and one colour, so a change of zoom or palette needs a new one.
// The event still goes on to the base class, which has its own work to do for it.
bool CalendarCopyButton::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent() || event->type() == QEvent::PaletteChange) {
        refreshIcon();
    }
    return QToolButton::event(event);
}

void CalendarCopyButton::refreshIcon() {
    // The icon follows the body text's size times the zoom. The icon size is cut to whole pixels:
    // a side of 16.5 gives an icon size of 16.
    const double side = Theme::pointSize(Theme::Font::body) * Zoom::of(this);
    setIcon(Symbols::icon(symbol_, Module(Module::calendar).tint().color(), side, layoutDirection()));
    setIconSize(QSize(int(side), int(side)));
}

// MARK: - The page

CalendarView::CalendarView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::calendar, parent),
      model_(new CalendarPageModel(context.model, context.scheduler, this)),
      keys_(new CalendarKeys(*model_, this)), tint_(Module(Module::calendar).tint().color()) {
    // The page is the model's parent, so the model lives as long as the page does. The key handler
    // is built from *model_, so the model has to be initialised before it.
    setObjectName(QStringLiteral("calendarPage"));
    QVBoxLayout* page = content();
    Zoom::setSpacing(page, 16);
    page->addWidget(makeControls());
    page->addWidget(makeHeading());

    // Each view is made the first time it is shown: a page opened on the month view never pays for
    // the year's twelve small months.
    views_ = new QWidget;
    // The container holds the views' place in the page: one made later still lands between the
    // heading and the cards. Hidden widgets take no room in a box layout, so the container is as
    // tall as the view shown.
    viewsLayout_ = new QVBoxLayout(views_);
    viewsLayout_->setContentsMargins(0, 0, 0, 0);
    viewsLayout_->setSpacing(0);
    page->addWidget(views_);
    // The marked days' card is made when days are first marked, just above the selected day's.
    page->addWidget(selectedCard_ = makeSelectedCard());
    page->addWidget(new InfoNote(QStringLiteral(
        "Copy table puts the view on the clipboard in three formats at once: paste "
        "into LibreOffice Impress or Writer and you get a table; paste into LibreOffice "
        "Calc or any spreadsheet and you get cells. Arrow keys move a period, T jumps to today, and "
        "1\u20134 switch views.")));
    // Takes up the spare height, so on a tall window the parts stay together at the top.
    page->addStretch(1);
    // A page is made to be shown at once: reading the store and the saved view now makes the first
    // layout the one shown, instead of laying out a month without its events and then the real view.
    model_->start();
    // refresh() writes to the controls, the heading and the selected day's card without a null
    // check, so all of them have to exist before the model is followed.
    follow(model_);
}

// Sets up the tabs, the period buttons and the copy button. Texts that depend on the view or on
// the copy feedback are left out here and set by refreshControls().
QWidget* CalendarView::makeControls() {
    auto* row = new WrappingRow(12);
    row->setObjectName(QStringLiteral("controls"));
    std::vector<PillOption> options;
    // The symbols are matched to the scopes by position: entry i belongs to allCases[i]. A scope
    // added or moved there needs the same change here, or the loop reads past the four entries or
    // shows the wrong symbol.
    static const char* const symbols[] = {"square", "rectangle.split.3x1", "square.grid.3x3", "calendar"};
    for (std::size_t i = 0; i < CalendarScopes::allCases.size(); ++i) {
        const CalendarScope scope = CalendarScopes::allCases[i];
        options.push_back({toQString(CalendarScopes::rawValue(scope)),
                           toQString(CalendarScopes::title(scope)), QString::fromLatin1(symbols[i])});
    }
    tabs_ = new PillTabs(std::move(options), tint_);
    // A tab carries its scope's raw value, turned back into a scope here; a value that names no
    // scope is ignored. The connection's context object is the model, so it ends when the model is
    // destroyed.
    connect(tabs_, &PillTabs::activated, model_, [this](const QVariant& value) {
        if (const auto scope = CalendarScopes::fromRaw(toStdString(value.toString()))) {
            model_->setScope(*scope);
        }
    });
    row->addWidget(tabs_);

    auto* group = new QWidget;
    auto* buttons = new QHBoxLayout(group);
    buttons->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(buttons, 6);
    // Made without a title or tooltip: what a step means depends on the view, so refreshControls()
    // sets the tooltips.
    previous_ = new SymbolButton(QStringLiteral("chevron.backward"), QString(), group);
    previous_->setObjectName(QStringLiteral("previous"));
    today_ = new QPushButton(Loc::t("Today"), group);
    today_->setObjectName(QStringLiteral("today"));
    Zoom::setFont(today_, Theme::Font::body);
    next_ = new SymbolButton(QStringLiteral("chevron.forward"), QString(), group);
    next_->setObjectName(QStringLiteral("next"));
    for (QPushButton* button : {previous_, today_, next_}) {
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    }
    // The step counts periods of the view shown: in the month view -1 goes to the month before, in
    // the week view to the week before. The model then brings the selected day into the new
    // period.
    connect(previous_, &QPushButton::clicked, model_, [this] { model_->step(-1); });
    connect(today_, &QPushButton::clicked, model_, &CalendarPageModel::goToToday);
    connect(next_, &QPushButton::clicked, model_, [this] { model_->step(1); });
    row->addWidget(group);

    copy_ = new CalendarCopyButton;
    copy_->setObjectName(QStringLiteral("copyTable"));
    copy_->setToolTip(
        Loc::t("Copy this view as a table \u2014 pastes into LibreOffice Impress and Writer as a table"));
    copyMenu_ = new QMenu(copy_);
    copyMenu_->setObjectName(QStringLiteral("copyMenu"));
    copyMenu_->addAction(Loc::t("Copy as image"), model_, &CalendarPageModel::copyImage);
    copyMenu_->addSeparator();
    copyMenu_->addAction(Loc::t("Copy as plain text"), model_, &CalendarPageModel::copyPlainText);
    copyMenu_->addAction(Loc::t("Copy as tab-separated"), model_, &CalendarPageModel::copyTabSeparated);
    // Both are kept as members because refreshControls() shows them in the year view and hides
    // them in the others.
    summarySeparator_ = copyMenu_->addSeparator();
    summaryAction_ = copyMenu_->addAction(Loc::t("Copy the month-by-month summary"), model_,
                                          &CalendarPageModel::copyYearSummary);
    copy_->setMenu(copyMenu_);
    connect(copy_, &QToolButton::clicked, model_, &CalendarPageModel::copyTable);
    row->addWidget(copy_);
    return row;
}

// The title and the Hijri text share a row that can wrap, while the weekend summary stands at the
// far end and keeps its own width.
QWidget* CalendarView::makeHeading() {
    auto* heading = new QWidget;
    heading->setObjectName(QStringLiteral("heading"));
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 10);
    auto* names = new WrappingRow(10, heading);
    title_ = new MeasuredLabel(names);
    title_->setObjectName(QStringLiteral("title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Zoom::setSystemFont(title_, 26, QFont::DemiBold);
    hijri_ = label(names, Theme::Font::body);
    hijri_->setObjectName(QStringLiteral("hijri"));
    hijri_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::useSecondaryText(hijri_);
    names->addWidget(title_);
    names->addWidget(hijri_);
    // Both sides are aligned to the bottom edge; refreshHeading() relies on this when it lifts the
    // weekend text to the title's baseline with a bottom margin.
    row->addWidget(names, 1, Qt::AlignBottom);
    weekend_ = label(heading, Theme::Font::caption);
    weekend_->setObjectName(QStringLiteral("weekend"));
    Theme::useSecondaryText(weekend_);
    row->addWidget(weekend_, 0, Qt::AlignBottom);
    return heading;
}

// Fills the members for the card's parts, which are not usable before this has run.
// refreshMarked() and orderTabStops() therefore test markedCard_ before they touch any of them.
Card* CalendarView::makeMarkedCard() {
    auto* card = new Card(QStringLiteral("Marked days"), QStringLiteral("square.grid.2x2.fill"), tint_);
    card->setObjectName(QStringLiteral("markedCard"));
    QVBoxLayout* column = card->contentLayout();
    Zoom::setSpacing(column, 10);

    markedSummary_ = label(card, Theme::Font::body);
    markedSummary_->setObjectName(QStringLiteral("markedSummary"));
    // With several days marked the summary holds the count and two long dates, the earliest and
    // the latest, which may not fit on one line.
    markedSummary_->setWordWrap(true);
    Theme::useSecondaryText(markedSummary_);
    PageParts::alignLeading(markedSummary_);
    column->addWidget(markedSummary_);

    auto* fieldRow = new QWidget;
    auto* fields = new QHBoxLayout(fieldRow);
    fields->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(fields, 8);
    eventField_ = new QLineEdit(fieldRow);
    eventField_->setObjectName(QStringLiteral("eventField"));
    eventField_->setPlaceholderText(Loc::t("Event on these days"));
    Zoom::setFont(eventField_, Theme::Font::body);
    saveEvent_ = new QPushButton(Loc::t("Save event"), fieldRow);
    saveEvent_->setObjectName(QStringLiteral("saveEvent"));
    Zoom::setFont(saveEvent_, Theme::Font::body);
    PageParts::fill(saveEvent_, tint_);
    clearEvent_ = new QPushButton(Loc::t("Clear"), fieldRow);
    clearEvent_->setObjectName(QStringLiteral("clearEvent"));
    Zoom::setFont(clearEvent_, Theme::Font::body);
    fields->addWidget(eventField_, 1);
    fields->addWidget(saveEvent_);
    fields->addWidget(clearEvent_);
    column->addWidget(fieldRow);
    // Saving works on the model's eventText and not on the widget, so this binding is what
    // connects the typed text with the text stored. refreshMarked() does not set the field either.
    Bind::field(eventField_, *model_, &CalendarInputs::eventText);
    // Return in the field and the "Save event" button run the same command. Saving an empty field
    // deletes the events of the marked days, which is also how "Clear" works.
    connect(eventField_, &QLineEdit::returnPressed, model_, &CalendarPageModel::applyEvent);
    connect(saveEvent_, &QPushButton::clicked, model_, &CalendarPageModel::applyEvent);
    connect(clearEvent_, &QPushButton::clicked, model_, &CalendarPageModel::clearEvent);

    eventWarning_ = label(card, Theme::Font::caption);
    eventWarning_->setObjectName(QStringLiteral("eventWarning"));
    // The text is fixed and refreshMarked() switches its visibility. It appears when a save left
    // some marked day unsaved, and goes once a save succeeds or the marks change.
    eventWarning_->setText(Loc::t("The event could not be saved."));
    Theme::useTextColor(eventWarning_, Theme::warning());
    column->addWidget(eventWarning_);

    auto* copies = new WrappingRow(8);
    copyMarked_ = new SymbolButton(QStringLiteral("tablecells"), QString(), copies);
    copyMarked_->setObjectName(QStringLiteral("copyMarked"));
    // These are the two titles refreshMarked() switches between; a change to either there has to
    // be made here as well.
    copyMarked_->keepWidthFor({Loc::t("Copy month, marked"), Loc::t("Copied")});
    copyMarked_->setToolTip(Loc::t("The month grid with these days highlighted and the event underneath"));
    copyList_ = new QPushButton(Loc::t("Copy as a list"), copies);
    copyList_->setObjectName(QStringLiteral("copyList"));
    copyMarkedImage_ = new QPushButton(Loc::t("Copy as image"), copies);
    copyMarkedImage_->setObjectName(QStringLiteral("copyMarkedImage"));
    unmarkAll_ = new QPushButton(Loc::t("Unmark all"), copies);
    unmarkAll_->setObjectName(QStringLiteral("unmarkAll"));
    // A braced list in a range-based for needs a single element type, so the SymbolButton pointer
    // is cast to its base class to match the other three.
    for (QPushButton* button :
         {static_cast<QPushButton*>(copyMarked_), copyList_, copyMarkedImage_, unmarkAll_}) {
        Zoom::setFont(button, Theme::Font::caption);
        copies->addWidget(button);
    }
    connect(copyMarked_, &QPushButton::clicked, model_, &CalendarPageModel::copyMarkedTable);
    connect(copyList_, &QPushButton::clicked, model_, &CalendarPageModel::copyMarkedList);
    connect(copyMarkedImage_, &QPushButton::clicked, model_, &CalendarPageModel::copyMarkedImage);
    // Unmarking leaves no marked day, so the next refreshMarked() hides the card together with
    // this button. The card is hidden and not deleted, and is used again for the next marks.
    connect(unmarkAll_, &QPushButton::clicked, model_, &CalendarPageModel::unmarkAll);
    column->addWidget(copies);
    return card;
}

// Made once with empty texts; refreshSelected() fills them and hides the whole card in the day
// view.
Card* CalendarView::makeSelectedCard() {
    auto* card = new Card(QStringLiteral("Selected day"), QStringLiteral("hand.tap.fill"), tint_);
    card->setObjectName(QStringLiteral("selectedCard"));
    QVBoxLayout* column = card->contentLayout();

    auto* row = new WrappingRow(14);
    // The date and its caption sit in one widget, so the wrapping row moves them to another line
    // as one item.
    auto* texts = new QWidget(row);
    auto* stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 2);
    selectedDate_ = label(texts, Theme::Font::title);
    selectedDate_->setObjectName(QStringLiteral("selectedDate"));
    selectedDate_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    selectedCaption_ = label(texts, Theme::Font::caption);
    selectedCaption_->setObjectName(QStringLiteral("selectedCaption"));
    Theme::useSecondaryText(selectedCaption_);
    for (QLabel* text : {selectedDate_, selectedCaption_}) {
        PageParts::alignLeading(text);
        stack->addWidget(text);
    }
    row->addWidget(texts);
    selectedChip_ = new CopyChip(QString(), tint_, row, model_->appModel().scheduler());
    selectedChip_->setObjectName(QStringLiteral("selectedChip"));
    row->addWidget(selectedChip_);
    openDay_ = new QPushButton(Loc::t("Open in Day view"), row);
    openDay_->setObjectName(QStringLiteral("openDay"));
    Zoom::setFont(openDay_, Theme::Font::body);
    connect(openDay_, &QPushButton::clicked, model_, &CalendarPageModel::openSelectedInDayView);
    row->addWidget(openDay_);
    column->addWidget(row);

    auto* holidayRow =
        new SymbolLine(QStringLiteral("party.popper.fill"),
                       {.points = 15, .spacing = 6, .font = Theme::Font::body, .color = Theme::warning()});
    holidayRow->setObjectName(QStringLiteral("holidayRow"));
    // The row is kept apart from its label: hiding the row takes the symbol away with the text,
    // while holiday_ is the part that gets the name.
    holidayRow_ = holidayRow;
    holiday_ = holidayRow->text();
    holiday_->setObjectName(QStringLiteral("holiday"));
    column->addWidget(holidayRow_);
    return card;
}

// The constructor has already started the model, and the model reads the events, moves to today
// and restores the view on the first start only. Coming back to the page therefore keeps the
// period and the selected day.
void CalendarView::appear() {
    model_->start();
}

// Page keys such as the arrows, T and 1–4 are listened for while the page is shown; hideEvent()
// ends this, so they do not move the calendar from another page.
void CalendarView::showEvent(QShowEvent* event) {
    ModulePage::showEvent(event);
    keys_->start();
}

void CalendarView::hideEvent(QHideEvent* event) {
    keys_->stop();
    ModulePage::hideEvent(event);
}

// Gives the view of a scope and makes it on the first request. `made` stays null when the view
// exists, so addView() runs once for each view: the first request for the month makes a MonthGrid
// and adds it, the second returns the same grid.
QWidget* CalendarView::viewOf(CalendarScope scope) {
    QWidget* made = nullptr;
    switch (scope) {
    case CalendarScope::day:
        if (!dayView_) {
            made = dayView_ =
                new ResultList(model_->appModel(), tint_, Loc::t("Enter values above to see results."),
                               Module::calendar, QString(), nullptr, model_->appModel().scheduler());
        }
        return made ? addView(made) : dayView_;
    case CalendarScope::week:
        if (!weekView_) {
            made = weekView_ = new WeekGrid(*model_);
        }
        return made ? addView(made) : weekView_;
    case CalendarScope::month:
        if (!monthView_) {
            made = monthView_ = new MonthGrid(*model_);
        }
        return made ? addView(made) : monthView_;
    case CalendarScope::year:
        if (!yearView_) {
            made = yearView_ = new YearView(*model_);
        }
        return made ? addView(made) : yearView_;
    }
    // Reached only by a value outside the four scopes. The switch has no default, so a compiler
    // can warn when a new scope is left out.
    return nullptr;
}

void CalendarView::orderTabStops() {
    // The views and the marked days' card are made after the rest of the page, so they would come last
    // in the order of the Tab key, after the selected day's card: they come where they stand, after the
    // header's copy button, the views first.
    std::vector<QWidget*> order{copy_};
    // Views that are hidden now are included too: Tab passes over hidden widgets, so the order
    // need not change when another view is shown. The children are taken at every depth, and those
    // that cannot take the focus are left out.
    for (QWidget* view : std::initializer_list<QWidget*>{dayView_, weekView_, monthView_, yearView_}) {
        if (view) {
            for (QWidget* child : view->findChildren<QWidget*>()) {
                if (child->focusPolicy() != Qt::NoFocus) {
                    order.push_back(child);
                }
            }
        }
    }
    if (markedCard_) {
        order.insert(order.end(), {eventField_, saveEvent_, clearEvent_, copyMarked_, copyList_,
                                   copyMarkedImage_, unmarkAll_});
    }
    // Each call puts the second widget right after the first, so the pairs must run from front to
    // back. For {copy, A, B}, A is placed after copy and then B after A. With the copy button
    // alone, the loop does nothing.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

QWidget* CalendarView::addView(QWidget* view) {
    // The layout makes the view a child of the container. This has to come before the Tab order is
    // set, because setTabOrder() works on widgets of the same window.
    viewsLayout_->addWidget(view);
    orderTabStops();
    // Built apart from the page, the view takes the page's zoom; a page not yet on screen gives its
    // whole content the zoom as it appears.
    if (isVisible()) {
        Zoom::refresh(view);
    }
    return view;
}

// Brings the whole page up to date from the model, whatever changed, so a caller need not know
// which part is affected.
void CalendarView::refresh() {
    const CalendarScope scope = model_->scope();
    refreshControls();
    refreshHeading();

    QWidget* shown = viewOf(scope);
    // The other views are hidden before the new one is shown, so two views do not stand in the
    // container at once and push the cards down.
    for (QWidget* view : std::initializer_list<QWidget*>{dayView_, weekView_, monthView_, yearView_}) {
        if (view && view != shown) {
            view->hide();
        }
    }
    // The view is filled before it is shown, so a switch does not bring up the content it had when
    // last used. viewOf() has made the view of this scope, so its pointer is set here.
    switch (scope) {
    case CalendarScope::day:
        dayView_->setTitle(model_->dayTitle());
        dayView_->setRows(model_->dayRows());
        break;
    case CalendarScope::week:
        weekView_->refresh();
        break;
    case CalendarScope::month:
        monthView_->refresh();
        break;
    case CalendarScope::year:
        yearView_->refresh();
        break;
    }
    PageParts::setShown(shown, true);
    refreshMarked();
    refreshSelected();
    // A month of another number of weeks moves everything under the grid and may take or free the
    // scroll bar: the page is painted once, laid out as it ends up.
    if (isVisible()) {
        PageParts::settleLayouts();
    }
}

void CalendarView::refreshControls() {
    // The raw value is the same key makeControls() gave each tab. Setting it here also moves the
    // tab when the view was changed by a key, by a click in the year view or by "Open in Day
    // view".
    tabs_->setSelection(toQString(CalendarScopes::rawValue(model_->scope())));
    previous_->setToolTip(model_->previousHelp());
    next_->setToolTip(model_->nextHelp());
    // The feedback is one flag for the page: this button and the marked card's copy button both
    // show "Copied", whichever copy was made, and also after an event is saved.
    const bool copied = model_->copied();
    copy_->setSymbol(copied ? QStringLiteral("checkmark") : QStringLiteral("tablecells"));
    copy_->setText(copied ? Loc::t("Copied") : Loc::t("Copy table"));
    const bool year = model_->scope() == CalendarScope::year;
    summarySeparator_->setVisible(year);
    summaryAction_->setVisible(year);
}

void CalendarView::refreshHeading() {
    title_->setText(model_->title());
    // A heading that does not apply is hidden and emptied, so no text of the last period is left
    // in it. The Hijri text is absent in the year view, the weekend summary in the day and week
    // views.
    const auto hijri = model_->hijriHeading();
    PageParts::setShown(hijri_, hijri.has_value());
    hijri_->setText(hijri.value_or(QString()));
    const auto weekend = model_->weekendSummary();
    PageParts::setShown(weekend_, weekend.has_value());
    weekend_->setText(weekend.value_or(QString()));
    // The smaller texts sit on the title's baseline.
    const QFontMetrics titleMetrics(title_->font());
    // The top margin makes up the difference in ascent: with 25 for the title and 14 for the Hijri
    // text it is 11, and 11 + 14 puts the baseline at 25. The weekend text is aligned at the
    // bottom, so it uses the descents: 7 and 3 give a bottom margin of 4. The maximum keeps a
    // margin from going negative if the smaller text has the larger metric.
    hijri_->setContentsMargins(0, std::max(0, titleMetrics.ascent() - QFontMetrics(hijri_->font()).ascent()),
                               0, 0);
    weekend_->setContentsMargins(
        0, 0, 0, std::max(0, titleMetrics.descent() - QFontMetrics(weekend_->font()).descent()));
}

void CalendarView::refreshMarked() {
    const bool any = model_->markedCount() > 0;
    // While no day has been marked the card is not built at all; the first mark builds it, and
    // from then on it is shown or hidden.
    if (!markedCard_) {
        if (!any) {
            return;
        }
        placeMarkedCard();
    }
    PageParts::setShown(markedCard_, any);
    // The hidden card keeps its old texts; they are rewritten here when days are marked again.
    if (!any) {
        return;
    }
    markedSummary_->setText(model_->markedSummary());
    saveEvent_->setEnabled(any);
    clearEvent_->setEnabled(any);
    PageParts::setShown(eventWarning_, model_->eventSaveFailed());
    const bool copied = model_->copied();
    copyMarked_->setSymbol(copied ? QStringLiteral("checkmark") : QStringLiteral("tablecells"));
    copyMarked_->setText(copied ? Loc::t("Copied") : Loc::t("Copy month, marked"));
}

void CalendarView::placeMarkedCard() {
    // The member has to be set before orderTabStops() runs, which leaves the card's fields out
    // while it is null.
    markedCard_ = makeMarkedCard();
    // Inserting at the selected card's index pushes that card down by one: if it was at 3, the
    // marked card takes 3 and the selected card moves to 4.
    content()->insertWidget(content()->indexOf(selectedCard_), markedCard_);
    orderTabStops();
    // As a view made after the page is: a page on screen gives it its zoom.
    if (isVisible()) {
        Zoom::refresh(markedCard_);
    }
}

// The day view already gives the facts of its day, so the card is left out there. Its texts may be
// out of date while it is hidden and are set again as soon as another view is shown.
void CalendarView::refreshSelected() {
    const bool shown = model_->scope() != CalendarScope::day;
    PageParts::setShown(selectedCard_, shown);
    if (!shown) {
        return;
    }
    // One text serves both the label and the chip, so the two cannot show different dates.
    const QString date = model_->selectedLongDate();
    selectedDate_->setText(date);
    selectedCaption_->setText(model_->selectedCaption());
    selectedChip_->setChipText(date);
    const auto holiday = model_->selectedHoliday();
    // On a day without a holiday the row is hidden and its text emptied, so the name from the day
    // selected before does not stay behind.
    PageParts::setShown(holidayRow_, holiday.has_value());
    holiday_->setText(holiday.value_or(QString()));
}
