#include "MirvoApp/Shell/PageSwitch.h"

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
#include "MirvoApp/Views/QR/QRModel.h"
#include "MirvoApp/Views/QR/QRView.h"
#include "MirvoApp/Views/Settings/SettingsView.h"
#include "MirvoApp/Views/Shift/ShiftView.h"
#include "MirvoApp/Views/Stopwatch/StopwatchTimerView.h"
#include "MirvoApp/Views/Time/TimeView.h"
#include "MirvoApp/Views/Translate/TranslateView.h"
#include "MirvoApp/Views/Words/AmountWordsView.h"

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

void releaseLeftBehind() {
    QRModel::releaseLeftBehind();
}

} // namespace PageSwitch
