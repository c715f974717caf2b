#include "MirvoApp/Shell/PageSwitch.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Host/PendraView.h"
#include "MirvoApp/Views/BestBuy/BestBuyView.h"
#include "MirvoApp/Views/Calendar/CalendarView.h"
#include "MirvoApp/Views/Charity/CharityView.h"
#include "MirvoApp/Views/Converter/ConverterView.h"
#include "MirvoApp/Views/Countdowns/CountdownsView.h"
#include "MirvoApp/Views/Duration/DurationView.h"
#include "MirvoApp/Views/Facts/FactsView.h"
#include "MirvoApp/Views/Gratuity/GratuityView.h"
#include "MirvoApp/Views/History/HistoryView.h"
#include "MirvoApp/Views/Loan/LoanView.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Percent/PercentView.h"
#include "MirvoApp/Views/QR/QRView.h"
#include "MirvoApp/Views/Settings/SettingsView.h"
#include "MirvoApp/Views/Shift/ShiftView.h"
#include "MirvoApp/Views/Stopwatch/StopwatchTimerView.h"
#include "MirvoApp/Views/Time/TimeView.h"
#include "MirvoApp/Views/Translate/TranslateView.h"
#include "MirvoApp/Views/Words/AmountWordsView.h"

#include <QVBoxLayout>

namespace PageSwitch {

namespace {

// Each page starts from what its factory gives it:
//   calculator  the one web view of the calculator page, moved into this column
//   percent     the compare tab (its own setting then restores its last tab)
//   converter   the units mode
//   time        the shift tab
//   settings    an empty new-holiday name and today's date
//   every other module: the page's own start values.

QWidget* calculatorPage(const PageContext& context, QWidget* parent) {
    if (!context.calculator) {
        return new PageChrome(Module::calculator, parent);
    }
    return new PendraView(*context.calculator, parent);
}

QWidget* calendarPage(const PageContext& context, QWidget* parent) {
    return new CalendarView(context.model, parent, context.scheduler);
}

QWidget* countdownPage(const PageContext& context, QWidget* parent) {
    return new CountdownsView(context.model, context.scheduler, parent);
}

QWidget* stopwatchPage(const PageContext& context, QWidget* parent) {
    if (!context.clock) {
        return new PageChrome(Module::stopwatch, parent);
    }
    return new StopwatchTimerView(context.model, *context.clock, parent);
}

QWidget* qrPage(const PageContext& context, QWidget* parent) {
    return new QRView(context.launch.demo, parent);
}

QWidget* translatePage(const PageContext& context, QWidget* parent) {
    return new TranslateView(context.model, TranslateModel::onWorker(context.services.translation()),
                             context.scheduler, parent);
}

QWidget* loanPage(const PageContext& context, QWidget* parent) {
    return new LoanView(context.model, parent, context.scheduler);
}

QWidget* gratuityPage(const PageContext& context, QWidget* parent) {
    return new GratuityView(context.model, parent, context.scheduler);
}

QWidget* percentPage(const PageContext& context, QWidget* parent) {
    return new PercentView(context.model, parent, context.scheduler);
}

QWidget* wordsPage(const PageContext& context, QWidget* parent) {
    return new AmountWordsView(context.launch.demo, parent);
}

QWidget* bestBuyPage(const PageContext& context, QWidget* parent) {
    return new BestBuyView(context.model, context.launch.demo, parent, context.scheduler);
}

QWidget* charityPage(const PageContext& context, QWidget* parent) {
    return new CharityView(context.model, parent, context.scheduler);
}

QWidget* factsPage(const PageContext& context, QWidget* parent) {
    return new FactsView(context.model, parent, context.scheduler);
}

QWidget* durationPage(const PageContext& context, QWidget* parent) {
    return new DurationView(context.model, parent, context.scheduler);
}

QWidget* shiftPage(const PageContext& context, QWidget* parent) {
    return new ShiftView(context.model, parent, context.scheduler);
}

QWidget* timePage(const PageContext& context, QWidget* parent) {
    return new TimeView(context.model, parent, context.scheduler);
}

QWidget* converterPage(const PageContext& context, QWidget* parent) {
    return new ConverterView(context, parent);
}

QWidget* notesPage(const PageContext& context, QWidget* parent) {
    return new NotesView(context.model, context.scheduler, parent);
}

QWidget* historyPage(const PageContext& context, QWidget* parent) {
    return new HistoryView(context.model, parent, context.scheduler);
}

QWidget* settingsPage(const PageContext& context, QWidget* parent) {
    auto* view = new SettingsView(context.model, parent, context.scheduler);
    view->model().languageSwitch = context.switchLanguage;
    return view;
}

} // namespace

const std::array<Entry, Module::count>& table() {
    static const std::array<Entry, Module::count> entries{{
        {Module::calculator, calculatorPage},
        {Module::percent, percentPage},
        {Module::loan, loanPage},
        {Module::gratuity, gratuityPage},
        {Module::words, wordsPage},
        {Module::bestbuy, bestBuyPage},
        {Module::charity, charityPage},
        {Module::converter, converterPage},
        {Module::translate, translatePage},
        {Module::calendar, calendarPage},
        {Module::notes, notesPage},
        {Module::duration, durationPage},
        {Module::shift, shiftPage},
        {Module::facts, factsPage},
        {Module::countdown, countdownPage},
        {Module::time, timePage},
        {Module::stopwatch, stopwatchPage},
        {Module::qr, qrPage},
        {Module::history, historyPage},
        {Module::settings, settingsPage},
    }};
    return entries;
}

QWidget* makePage(Module module, const PageContext& context, QWidget* parent) {
    const Entry& entry = table()[module.id()];
    if (entry.module == module && entry.make) {
        return entry.make(context, parent);
    }
    return new PageChrome(module, parent);
}

} // namespace PageSwitch

PageHost::PageHost(PageContext context, QWidget* parent) : QWidget(parent), context_(std::move(context)) {
    setObjectName(QStringLiteral("pageHost"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    showSelection();
    connect(&context_.model, &AppModel::selectionChanged, this, &PageHost::showSelection);
}

void PageHost::showSelection() {
    const Module module = context_.model.selection();
    // Choosing the module already shown keeps its page as it is.
    if (page_ && pageModule_ && *pageModule_ == module) {
        return;
    }
    if (page_) {
        // Deleted later: the selection may have been changed from inside the old page.
        layout_->removeWidget(page_);
        page_->hide();
        page_->deleteLater();
    }
    pageModule_ = module;
    page_ = PageSwitch::makePage(module, context_, this);
    layout_->addWidget(page_);
    page_->show();
    emit pageChanged(page_);
}
