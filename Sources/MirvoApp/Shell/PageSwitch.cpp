#include "MirvoApp/Shell/PageSwitch.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/HeapRelease.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Host/CalculatorView.h"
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

#include "MirvoCore/Store/Store.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cstddef>

namespace PageSwitch {

namespace {

/// Makes a module's page, owned by `parent`, from what the run hands every page.
using Factory = QWidget* (*)(const PageContext& context, QWidget* parent);

struct Entry {
    constexpr Entry(Module page, Factory factory) : module(page), make(factory) {}
    // A line without a page's factory does not compile, rather than make no page when the module is
    // chosen.
    Entry(Module, std::nullptr_t) = delete;

    Module module;
    Factory make;
};

template <class Page> QWidget* make(const PageContext& context, QWidget* parent) {
    return new Page(context, parent);
}

// Each page starts from what it is given:
//   calculator  the one web view of the calculator page, moved into this column
//   percent     the compare tab (its own setting then restores its last tab)
//   converter   the units mode
//   time        the shift tab
//   settings    an empty new-holiday name and today's date
//   every other module: the page's own start values.
constexpr std::array<Entry, Module::count> entries{{
    {Module::calculator, &make<CalculatorView>},
    {Module::percent, &make<PercentView>},
    {Module::loan, &make<LoanView>},
    {Module::gratuity, &make<GratuityView>},
    {Module::words, &make<AmountWordsView>},
    {Module::bestbuy, &make<BestBuyView>},
    {Module::charity, &make<CharityView>},
    {Module::converter, &make<ConverterView>},
    {Module::translate, &make<TranslateView>},
    {Module::calendar, &make<CalendarView>},
    {Module::notes, &make<NotesView>},
    {Module::duration, &make<DurationView>},
    {Module::shift, &make<ShiftView>},
    {Module::facts, &make<FactsView>},
    {Module::countdown, &make<CountdownsView>},
    {Module::time, &make<TimeView>},
    {Module::stopwatch, &make<StopwatchTimerView>},
    {Module::qr, &make<QRView>},
    {Module::history, &make<HistoryView>},
    {Module::settings, &make<SettingsView>},
}};

// A line out of its place would make one module's page for another; a line missing does not compile,
// as an entry has no default. (Whether a factory is null is no constant expression where null pointers
// are checked at run time, as in the sanitizers' build: the deleted constructor above stands for it.)
constexpr bool complete(const std::array<Entry, Module::count>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].module.id() != i) {
            return false;
        }
    }
    return true;
}
static_assert(complete(entries), "the page table lists every module once, in the modules' order");

} // namespace

QWidget* makePage(Module module, const PageContext& context, QWidget* parent) {
    return entries[module.id()].make(context, parent);
}

} // namespace PageSwitch

PageHost::PageHost(PageContext context, QWidget* parent) : QWidget(parent), context_(std::move(context)) {
    setObjectName(QStringLiteral("pageHost"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    banner_ = new QLabel(this);
    banner_->setObjectName(QStringLiteral("storeBanner"));
    banner_->setWordWrap(true);
    banner_->setTextFormat(Qt::PlainText);
    Zoom::setFont(banner_, Theme::Font::caption);
    Theme::useTextColor(banner_, Theme::warning());
    banner_->setContentsMargins(12, 6, 12, 6);
    layout_->addWidget(banner_);
    heapRelease_ = new QTimer(this);
    heapRelease_->setObjectName(QStringLiteral("heapRelease"));
    heapRelease_->setSingleShot(true);
    heapRelease_->setInterval(HeapRelease::afterSwitchesMs);
    connect(heapRelease_, &QTimer::timeout, this, [] { HeapRelease::now(); });
    showSelection();
    showStoreState();
    connect(&context_.model, &AppModel::selectionChanged, this, &PageHost::showSelection);
    connect(&context_.model, &AppModel::storeReplacedFound, this, &PageHost::showStoreState);
    connect(&context_.model, &AppModel::storeDamagedFound, this, &PageHost::showStoreState);
}

void PageHost::showStoreState() {
    const Store& store = context_.model.store();
    QString text;
    if (store.replaced()) {
        text = Loc::t(AppModel::storeReplacedText);
    } else if (store.damaged()) {
        text = Loc::t(AppModel::storeDamagedText);
    } else if (!store.isPersistent()) {
        text = Loc::t("Running in memory only — notes, history and events made now are lost when Mirvo Oskel "
                      "ends.");
    } else if (store.isReadOnly()) {
        text = Loc::t("The database can only be read: its notes are shown, but they cannot be changed, and "
                      "nothing made now is kept.");
    }
    banner_->setText(text);
    // The calculator page keeps its sheet in the settings file, not in the database.
    const bool calculator = pageModule_ && *pageModule_ == Module(Module::calculator);
    banner_->setVisible(!text.isEmpty() && !calculator);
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
        // A widget destroyed inside a shown parent has the parent repaint the area it covered, hidden
        // or not: with no area left, its deletion after the new page's first picture repaints nothing.
        page_->setGeometry(QRect());
        page_->deleteLater();
        // Once the user stays on a page, what the pages left behind freed goes back to the system.
        heapRelease_->start();
    }
    pageModule_ = module;
    page_ = PageSwitch::makePage(module, context_, this);
    layout_->addWidget(page_);
    page_->show();
    if (banner_) {
        showStoreState();
    }
}
