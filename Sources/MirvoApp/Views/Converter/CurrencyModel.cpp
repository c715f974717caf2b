/*
 * Converts the typed amount between two currencies with the shared rate table and words everything
 * the tab says about it. Edits pass through edited(), which stores changed codes and emits
 * changed(); a change in the rates emits the same signal, so a listener has one cue to ask again
 * for rows, status and failure. rows() and emptyMessage() answer in English, and display()
 * translates them by recognising their wording. statusLine() and failureText() come already
 * translated and must not go through display().
 */
#include "MirvoApp/Views/Converter/CurrencyModel.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Views/Converter/ConverterParts.h"
#include "MirvoCore/Exchange/Currency.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/Unicode.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* fromKey = "converter.from";
constexpr const char* toKey = "converter.to";
// display() recognises this text and the next three by their exact wording, so rows() and
// emptyMessage() must go on using these constants.
constexpr const char* noRates =
    "No rates saved yet. Press Refresh while there is a connection and Mirvo will "
    "keep them for offline use.";
constexpr const char* typeAnAmount = "Type an amount to convert it.";
constexpr const char* notInRates = " is not in the saved rates.";
constexpr const char* ratesLabel = "Rates";

ResultRow::Tone toneOf(const Decimal& value) {
    return value < Decimal(0) ? ResultRow::Tone::down : ResultRow::Tone::neutral;
}

} // namespace

CurrencyModel::CurrencyModel(Store& store, std::shared_ptr<CurrencyRates> rates,
                             std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), store_(store), rates_(std::move(rates)), scheduler_(std::move(scheduler)) {
    // A signal joined to a signal: new rates reach the page as if the inputs had changed.
    connect(rates_.get(), &CurrencyRates::changed, this, &CurrencyModel::changed);
}

// `before` is the state ahead of the edit. Comparing with it means that typing an amount writes no
// setting.
void CurrencyModel::edited(const CurrencyInputs& before) {
    if (inputs_.from != before.from) {
        store_.setSetting(fromKey, inputs_.from);
    }
    if (inputs_.to != before.to) {
        store_.setSetting(toKey, inputs_.to);
    }
    emit changed();
}

void CurrencyModel::swap() {
    // Both change in one step: the rows are computed once, with the pair swapped.
    edit([](CurrencyInputs& inputs) { std::swap(inputs.from, inputs.to); });
}

// Restoring happens once, so coming back to the tab does not reset codes already chosen; attaching
// is asked for each time.
void CurrencyModel::appear(const RateSource& source) {
    if (!didRestore_) {
        didRestore_ = true;
        // Silences the changed() that edited() emits during the restore. The block ends with these
        // braces, so the signal further down gets through.
        const QSignalBlocker quiet(this);
        // Only a code that differs from the one on screen is written back, upper-cased.
        edit([this](CurrencyInputs& inputs) {
            // A stored "eur" becomes "EUR", differs from the starting "AED" and is written back. A
            // code the catalogue lacks falls back to "AED", which is no change, so the store keeps
            // what it had.
            inputs.from = remembered(fromKey, "AED", store_);
            inputs.to = remembered(toKey, "USD", store_);
        });
    }
    rates_->attach(source, base);
    // Needed even when the rates did not change: the restored codes were set silently, and the age
    // of the rates may read differently by now.
    emit changed();
}

void CurrencyModel::refresh() {
    rates_->refresh(base, true);
}

std::string CurrencyModel::remembered(const char* key, const std::string& fallback, Store& store) {
    const std::string code = Unicode::uppercased(store.setting(key).value_or(std::string()));
    return CurrencyCatalogue::names().count(code) ? code : fallback;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The sort makes the order independent of how the catalogue keeps its names.
const std::vector<std::string>& CurrencyModel::rest() {
    static const std::vector<std::string> codes = [] {
        const auto& popular = CurrencyCatalogue::popular();
        std::vector<std::string> list;
        for (const auto& [code, name] : CurrencyCatalogue::names()) {
            if (std::find(popular.begin(), popular.end(), code) == popular.end()) {
                list.push_back(code);
            }
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return codes;
}

// display() cuts the code back out at the first " — ", so the separator must be the same in both
// places.
std::string CurrencyModel::pickerEntry(const std::string& code) {
    return code + " \u2014 " + CurrencyCatalogue::name(code);
}

QString CurrencyModel::shownName(const std::string& code) {
    if (!Loc::arabic()) {
        return toQString(CurrencyCatalogue::name(code));
    }
    if (const auto arabic = CurrencyCatalogue::arabicName(code)) {
        return toQString(*arabic);
    }
    return Loc::t(CurrencyCatalogue::name(code));
}

QString CurrencyModel::shownPickerEntry(const std::string& code) {
    if (!Loc::arabic()) {
        return toQString(pickerEntry(code));
    }
    return Converter::isolated(toQString(Unicode::uppercased(code))) + QStringLiteral(" \u2014 ") +
           shownName(code);
}

// Goes from the most exact match to the loosest: whole texts, then forms with gaps, then a plain
// lookup. A reworded failure still shows, but through the last step.
QString CurrencyModel::shownFailure(const QString& failure) {
    if (!Loc::arabic()) {
        return failure;
    }
    // The rate service's texts without a label, whole, before the forms below take one of them for a
    // label ("either rate provider").
    static const QStringList whole = {
        QStringLiteral("The rate refresh stopped before it finished."),
        QStringLiteral("Mirvo could not reach either rate provider. Check the network connection."),
    };
    if (whole.contains(failure)) {
        return Loc::t(failure);
    }
    // The others, the provider's label, the code or the figure in each as "%@".
    static const QStringList forms = {
        QStringLiteral("\u2018%@\u2019 is not a currency code Mirvo can look up."),
        QStringLiteral("Mirvo has no rate provider to ask for %@."),
        QStringLiteral("%@ answered with HTTP %@."),
        QStringLiteral("%@ answered with an empty reply."),
        QStringLiteral("%@ answered with something Mirvo could not use."),
        QStringLiteral("%@ sent a reply Mirvo could not read."),
        QStringLiteral("%@ did not answer within %@ seconds."),
        QStringLiteral("Mirvo could not reach %@. Check the network connection."),
    };
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> made;
        for (const QString& form : forms) {
            // Escaping comes first so that full stops match literally. It changes the placeholder
            // too, which is why the escaped placeholder is the one replaced.
            QString pattern = QRegularExpression::escape(form);
            pattern.replace(QRegularExpression::escape(QStringLiteral("%@")), QStringLiteral("(.+?)"));
            // Anchoring makes the form cover the whole text; without it the lazy groups could stop
            // after one character.
            made.emplace_back(QRegularExpression::anchoredPattern(pattern));
        }
        return made;
    }();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const QRegularExpressionMatch match = patterns[i].match(failure);
        if (!match.hasMatch()) {
            continue;
        }
        QStringList kept;
        // Group 0 is the whole match, so the parts start at 1. "Source answered with HTTP 503."
        // keeps "Source" and "503".
        for (int part = 1; part <= match.lastCapturedIndex(); ++part) {
            kept.append(Converter::isolated(match.captured(part)));
        }
        // patterns was built in the order of forms, so the same index gives the translation key.
        return Localizer::fill(Loc::t(forms[int(i)]), kept);
    }
    // Any other text is looked up whole; the translators' log names it when the table lacks it.
    return Loc::t(failure);
}

// A missing table, an amount that is no number or a pair that cannot be converted each gives no
// rows; emptyMessage() then works out the reason by itself.
std::vector<ResultRow> CurrencyModel::rows() const {
    const std::optional<RateTable>& table = rates_->table();
    if (!table) {
        return {};
    }
    const auto value = Num::parse(toStdString(inputs_.amountText));
    if (!value) {
        return {};
    }
    // The size of this result picks the format below. 0.004 × 100 = 0.4 is under 1, so figure()
    // writes 0.004; 0.01 × 100 = 1 is not, and gets two decimals.
    const auto result = table->convert(*value, inputs_.from, inputs_.to);
    if (!result) {
        return {};
    }
    // Under a cent two decimals would show nothing; such amounts keep their leading figures.
    const std::string amount =
        result->abs() * Decimal(100) < Decimal(1) ? Converter::figure(*result) : Num::money(*result, 2, true);
    std::vector<ResultRow> rows;
    // Kept in English in both languages: display() and history show it through Converter::headline.
    rows.emplace_back(Num::string(*value, 6, true) + " " + inputs_.from + " in " + inputs_.to,
                      amount + " " + inputs_.to, std::nullopt, ResultRow::Weight::headline, toneOf(*result));
    if (const auto one = table->convert(Decimal(1), inputs_.from, inputs_.to)) {
        rows.emplace_back("1 " + inputs_.from + " =", Converter::figure(*one) + " " + inputs_.to,
                          std::nullopt, ResultRow::Weight::primary, toneOf(*one));
    }
    // With the same code on both sides this row would repeat the one before it.
    if (inputs_.from != inputs_.to) {
        if (const auto back = table->convert(Decimal(1), inputs_.to, inputs_.from)) {
            rows.emplace_back("1 " + inputs_.to + " =", Converter::figure(*back) + " " + inputs_.from,
                              std::nullopt, ResultRow::Weight::primary, toneOf(*back));
        }
    }
    // Must stay the last row, because compared() removes the age from whichever row is last.
    rows.emplace_back(ratesLabel, table->source, "fetched " + table->ageDescription(scheduler_->now()),
                      ResultRow::Weight::detail, ResultRow::Tone::neutral);
    return rows;
}

// Takes the rows by value, so the caller's own rows keep their age.
std::string CurrencyModel::compared(std::vector<ResultRow> rows) {
    if (!rows.empty()) {
        rows.back().note.reset();
    }
    return ResultRow::plainText(rows);
}

QString CurrencyModel::resultTitle() const {
    return inputs_.amountText + QLatin1Char(' ') + toQString(inputs_.from) + QStringLiteral(" \u2192 ") +
           toQString(inputs_.to);
}

// Tests the table, then the two codes, then blames the amount. If both codes are missing, only the
// first is named.
QString CurrencyModel::emptyMessage() const {
    const std::optional<RateTable>& table = rates_->table();
    if (!table) {
        return QString::fromLatin1(noRates);
    }
    for (const std::string* code : {&inputs_.from, &inputs_.to}) {
        if (!table->rate(*code)) {
            return toQString(pickerEntry(*code) + notInRates);
        }
    }
    return QString::fromLatin1(typeAnAmount);
}

// The age is translated separately and then placed in the sentence, while the base and the source
// are set apart as they are.
QString CurrencyModel::statusLine() const {
    const std::optional<RateTable>& table = rates_->table();
    if (!table) {
        return Loc::t("Nothing saved yet.");
    }
    return Localizer::fill(Loc::t("Rates against %@ from %@, fetched %@."),
                           {Converter::isolated(QString::fromLatin1(base)),
                            Converter::isolated(toQString(table->source)),
                            Loc::t(table->ageDescription(scheduler_->now()))});
}

// Rates exactly maxAge old still count as fresh, and having no table is not stale.
bool CurrencyModel::isStale() const {
    const std::optional<RateTable>& table = rates_->table();
    return table && scheduler_->now() - table->fetchedAt > CurrencyRates::maxAge;
}

std::optional<QString> CurrencyModel::failureText() const {
    const std::optional<std::string>& failure = rates_->failure();
    if (!failure) {
        return std::nullopt;
    }
    QString text = shownFailure(toQString(*failure));
    // Without a table there are no saved rates to speak of, so the failure stands alone.
    if (rates_->table()) {
        text += u' ' + Loc::t("The saved rates are still in use.");
    }
    return text;
}

QString CurrencyModel::display(const QString& text) const {
    if (!Loc::arabic()) {
        return text;
    }
    // Fixed texts are matched whole, but the age only by its first word, since the rest of it
    // varies.
    if (text == QLatin1String(noRates) || text == QLatin1String(typeAnAmount) ||
        text == QLatin1String(ratesLabel) || text.startsWith(QLatin1String("fetched "))) {
        return Loc::t(text);
    }
    // A code with its name, as the pickers show it.
    if (text.endsWith(QLatin1String(notInRates))) {
        // "EUR — Euro is not in the saved rates." loses its ending, then everything from the dash
        // on, which leaves "EUR" to be named again in Arabic. This must come before the search for
        // " in ", which that ending contains as well.
        const QString entry = text.chopped(int(qstrlen(notInRates)));
        return Localizer::fill(
            Loc::t("%@ is not in the saved rates."),
            {shownPickerEntry(toStdString(entry.section(QStringLiteral(" \u2014 "), 0, 0)))});
    }
    // In "100 AED in USD" the separator is at 7, so the quantity is the first 7 characters and the
    // target starts at 11. headline() sets only the quantity apart, so the target is isolated
    // here.
    if (const auto at = text.indexOf(QLatin1String(" in ")); at > 0) {
        return Converter::headline(text.left(at), Converter::isolated(text.mid(at + 4)), true);
    }
    // Figures with codes, and the source's name: left to right by themselves, and copied as they are.
    return text;
}
