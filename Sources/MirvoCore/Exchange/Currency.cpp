#include "MirvoCore/Exchange/Currency.h"

#include "MirvoCore/Dates/CalendarConfig.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/Unicode.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>

Instant currentInstant() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// ---- RateTable

std::optional<Decimal> RateTable::rate(std::string_view code) const {
    if (auto it = rates.find(std::string(code)); it != rates.end()) {
        return it->second;
    }
    if (auto it = rates.find(Unicode::uppercased(code)); it != rates.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<Decimal> RateTable::convert(const Decimal& amount, std::string_view from,
                                          std::string_view to) const {
    const auto fromRate = rate(from);
    const auto toRate = rate(to);
    if (!fromRate || !toRate || fromRate->isZero()) {
        return std::nullopt;
    }
    const Decimal result = amount / *fromRate * *toRate;
    if (!result.isValid()) {
        return std::nullopt;
    }
    return result;
}

bool RateTable::isStale(Instant now) const {
    return now - fetchedAt > 86400;
}
bool RateTable::isStale() const {
    return isStale(currentInstant());
}

std::string RateTable::ageDescription(Instant now) const {
    const double seconds = now - fetchedAt;
    if (!(seconds >= 60)) { // also a fetch time in the future
        return "just now";
    }
    const double minutes = std::floor(seconds / 60);
    auto words = [](double count, const char* unit) {
        const auto whole = static_cast<long long>(count);
        return std::to_string(whole) + " " + unit + (whole == 1 ? "" : "s") + " ago";
    };
    if (minutes <= 59) {
        return words(minutes, "minute");
    }
    if (minutes <= 1439) {
        return words(std::floor(minutes / 60), "hour");
    }
    return words(std::floor(minutes / 1440), "day");
}

std::string RateTable::ageDescription() const {
    return ageDescription(currentInstant());
}

// ---- CurrencyCatalogue

namespace CurrencyCatalogue {

const std::map<std::string, std::string>& names() {
    static const std::map<std::string, std::string> all = {
        {"AED", "UAE Dirham"},
        {"AFN", "Afghan Afghani"},
        {"ALL", "Albanian Lek"},
        {"AMD", "Armenian Dram"},
        {"ANG", "Netherlands Antillean Guilder"},
        {"AOA", "Angolan Kwanza"},
        {"ARS", "Argentine Peso"},
        {"AUD", "Australian Dollar"},
        {"AWG", "Aruban Florin"},
        {"AZN", "Azerbaijani Manat"},
        {"BAM", "Bosnia-Herzegovina Convertible Mark"},
        {"BBD", "Barbadian Dollar"},
        {"BDT", "Bangladeshi Taka"},
        {"BGN", "Bulgarian Lev"},
        {"BHD", "Bahraini Dinar"},
        {"BIF", "Burundian Franc"},
        {"BMD", "Bermudan Dollar"},
        {"BND", "Brunei Dollar"},
        {"BOB", "Bolivian Boliviano"},
        {"BRL", "Brazilian Real"},
        {"BSD", "Bahamian Dollar"},
        {"BTN", "Bhutanese Ngultrum"},
        {"BWP", "Botswanan Pula"},
        {"BYN", "Belarusian Rouble"},
        {"BZD", "Belize Dollar"},
        {"CAD", "Canadian Dollar"},
        {"CDF", "Congolese Franc"},
        {"CHF", "Swiss Franc"},
        {"CLF", "Chilean Unit of Account (UF)"},
        {"CLP", "Chilean Peso"},
        {"CNH", "Chinese Yuan Renminbi Offshore"},
        {"CNY", "Chinese Yuan"},
        {"COP", "Colombian Peso"},
        {"CRC", "Costa Rican Colón"},
        {"CUP", "Cuban Peso"},
        {"CVE", "Cape Verdean Escudo"},
        {"CZK", "Czech Koruna"},
        {"DJF", "Djiboutian Franc"},
        {"DKK", "Danish Krone"},
        {"DOP", "Dominican Peso"},
        {"DZD", "Algerian Dinar"},
        {"EGP", "Egyptian Pound"},
        {"ERN", "Eritrean Nakfa"},
        {"ETB", "Ethiopian Birr"},
        {"EUR", "Euro"},
        {"FJD", "Fijian Dollar"},
        {"FKP", "Falkland Islands Pound"},
        {"FOK", "Faroese Krona"},
        {"GBP", "British Pound"},
        {"GEL", "Georgian Lari"},
        {"GGP", "Guernsey Pound"},
        {"GHS", "Ghanaian Cedi"},
        {"GIP", "Gibraltar Pound"},
        {"GMD", "Gambian Dalasi"},
        {"GNF", "Guinean Franc"},
        {"GTQ", "Guatemalan Quetzal"},
        {"GYD", "Guyanaese Dollar"},
        {"HKD", "Hong Kong Dollar"},
        {"HNL", "Honduran Lempira"},
        {"HRK", "Croatian Kuna"},
        {"HTG", "Haitian Gourde"},
        {"HUF", "Hungarian Forint"},
        {"IDR", "Indonesian Rupiah"},
        {"ILS", "Israeli New Shekel"},
        {"IMP", "Isle of Man Pound"},
        {"INR", "Indian Rupee"},
        {"IQD", "Iraqi Dinar"},
        {"IRR", "Iranian Rial"},
        {"ISK", "Icelandic Króna"},
        {"JEP", "Jersey Pound"},
        {"JMD", "Jamaican Dollar"},
        {"JOD", "Jordanian Dinar"},
        {"JPY", "Japanese Yen"},
        {"KES", "Kenyan Shilling"},
        {"KGS", "Kyrgystani Som"},
        {"KHR", "Cambodian Riel"},
        {"KID", "Kiribati Dollar"},
        {"KMF", "Comorian Franc"},
        {"KRW", "South Korean Won"},
        {"KWD", "Kuwaiti Dinar"},
        {"KYD", "Cayman Islands Dollar"},
        {"KZT", "Kazakhstani Tenge"},
        {"LAK", "Laotian Kip"},
        {"LBP", "Lebanese Pound"},
        {"LKR", "Sri Lankan Rupee"},
        {"LRD", "Liberian Dollar"},
        {"LSL", "Lesotho Loti"},
        {"LYD", "Libyan Dinar"},
        {"MAD", "Moroccan Dirham"},
        {"MDL", "Moldovan Leu"},
        {"MGA", "Malagasy Ariary"},
        {"MKD", "Macedonian Denar"},
        {"MMK", "Myanmar Kyat"},
        {"MNT", "Mongolian Tugrik"},
        {"MOP", "Macanese Pataca"},
        {"MRU", "Mauritanian Ouguiya"},
        {"MUR", "Mauritian Rupee"},
        {"MVR", "Maldivian Rufiyaa"},
        {"MWK", "Malawian Kwacha"},
        {"MXN", "Mexican Peso"},
        {"MYR", "Malaysian Ringgit"},
        {"MZN", "Mozambican Metical"},
        {"NAD", "Namibian Dollar"},
        {"NGN", "Nigerian Naira"},
        {"NIO", "Nicaraguan Córdoba"},
        {"NOK", "Norwegian Krone"},
        {"NPR", "Nepalese Rupee"},
        {"NZD", "New Zealand Dollar"},
        {"OMR", "Omani Rial"},
        {"PAB", "Panamanian Balboa"},
        {"PEN", "Peruvian Sol"},
        {"PGK", "Papua New Guinean Kina"},
        {"PHP", "Philippine Peso"},
        {"PKR", "Pakistani Rupee"},
        {"PLN", "Polish Zloty"},
        {"PYG", "Paraguayan Guarani"},
        {"QAR", "Qatari Riyal"},
        {"RON", "Romanian Leu"},
        {"RSD", "Serbian Dinar"},
        {"RUB", "Russian Rouble"},
        {"RWF", "Rwandan Franc"},
        {"SAR", "Saudi Riyal"},
        {"SBD", "Solomon Islands Dollar"},
        {"SCR", "Seychellois Rupee"},
        {"SDG", "Sudanese Pound"},
        {"SEK", "Swedish Krona"},
        {"SGD", "Singapore Dollar"},
        {"SHP", "St Helena Pound"},
        {"SLE", "Sierra Leonean Leone"},
        {"SLL", "Sierra Leonean Leone"},
        {"SOS", "Somali Shilling"},
        {"SRD", "Surinamese Dollar"},
        {"SSP", "South Sudanese Pound"},
        {"STN", "São Tomé & Príncipe Dobra"},
        {"SYP", "Syrian Pound"},
        {"SZL", "Swazi Lilangeni"},
        {"THB", "Thai Baht"},
        {"TJS", "Tajikistani Somoni"},
        {"TMT", "Turkmenistani Manat"},
        {"TND", "Tunisian Dinar"},
        {"TOP", "Tongan Paʻanga"},
        {"TRY", "Turkish Lira"},
        {"TTD", "Trinidad & Tobago Dollar"},
        {"TVD", "Tuvaluan Dollar"},
        {"TWD", "New Taiwan Dollar"},
        {"TZS", "Tanzanian Shilling"},
        {"UAH", "Ukrainian Hryvnia"},
        {"UGX", "Ugandan Shilling"},
        {"USD", "US Dollar"},
        {"UYU", "Uruguayan Peso"},
        {"UZS", "Uzbekistani Som"},
        {"VES", "Venezuelan Bolívar"},
        {"VND", "Vietnamese Dong"},
        {"VUV", "Vanuatu Vatu"},
        {"WST", "Samoan Tala"},
        {"XAF", "Central African CFA Franc"},
        {"XCD", "East Caribbean Dollar"},
        {"XCG", "Xchange"},
        {"XDR", "IMF Special Drawing Rights"},
        {"XOF", "West African CFA Franc"},
        {"XPF", "CFP Franc"},
        {"YER", "Yemeni Rial"},
        {"ZAR", "South African Rand"},
        {"ZMW", "Zambian Kwacha"},
        {"ZWG", "Zimbabwe Gold"},
        {"ZWL", "Zimbabwean Dollar"},
    };
    return all;
}

const std::vector<std::string>& popular() {
    static const std::vector<std::string> codes = {"AED", "USD", "EUR", "GBP", "SAR", "JOD",
                                                   "EGP", "INR", "PKR", "PHP", "JPY", "CNY"};
    return codes;
}

std::string name(std::string_view code) {
    std::string upper = Unicode::uppercased(code);
    if (auto it = names().find(upper); it != names().end()) {
        return it->second;
    }
    return upper;
}

} // namespace CurrencyCatalogue

// ---- RateParser

namespace RateParser {

namespace {

using Json = nlohmann::json;

std::optional<Json> object(std::string_view reply) {
    if (reply.empty()) {
        return std::nullopt;
    }
    Json value = Json::parse(reply, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

// The leading number of a text in the POSIX form: optional blanks and sign, digits with at most one
// ".", an optional exponent; whatever follows is ignored. Absent when no digit leads.
std::optional<Decimal> leadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i, digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i, digits = true;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t exponentStart = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            ++j;
        }
        if (j > exponentStart) {
            end = j;
        }
    }
    return Decimal::fromString(text.substr(start, end - start));
}

std::optional<Decimal> readRate(const Json& value) {
    std::optional<Decimal> rate;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        rate = leadingDecimal(text);
        if (!rate) {
            rate = Num::parse(text);
        }
    } else if (value.is_number()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        rate = Decimal::fromDouble(d); // the shortest text that reads back to the same double
    }
    // A rate of zero or below cannot be an exchange rate: it would make conversions from that
    // currency impossible or negative, so such an entry is dropped like an unreadable one.
    if (!rate || !rate->isValid() || rate->signum() <= 0) {
        return std::nullopt;
    }
    return rate;
}

std::map<std::string, Decimal> readRates(const Json& rates) {
    std::map<std::string, Decimal> out;
    for (auto it = rates.begin(); it != rates.end(); ++it) {
        if (auto rate = readRate(it.value())) {
            out[Unicode::uppercased(it.key())] = *rate;
        }
    }
    return out;
}

} // namespace

std::optional<RateTable> parsePrimary(std::string_view reply, std::string_view source) {
    const auto json = object(reply);
    if (!json) {
        return std::nullopt;
    }
    const auto result = json->find("result");
    if (result == json->end() || !result->is_string() || result->get_ref<const std::string&>() != "success") {
        return std::nullopt;
    }
    const auto baseCode = json->find("base_code");
    if (baseCode == json->end() || !baseCode->is_string()) {
        return std::nullopt;
    }
    RateTable table;
    table.base = Unicode::uppercased(baseCode->get_ref<const std::string&>());
    if (table.base.empty()) {
        return std::nullopt;
    }
    const auto rates = json->find("rates");
    if (rates == json->end() || !rates->is_object()) {
        return std::nullopt;
    }
    table.rates = readRates(*rates);
    if (table.rates.empty()) {
        return std::nullopt;
    }
    table.rates.emplace(table.base, Decimal(1)); // kept as sent when present
    if (const auto time = json->find("time_last_update_unix"); time != json->end() && time->is_number()) {
        const double seconds = time->get<double>();
        if (std::isfinite(seconds) && seconds > 0) {
            table.updatedAt = seconds;
        }
    }
    table.fetchedAt = currentInstant();
    table.source = std::string(source);
    return table;
}

std::optional<RateTable> parseCurrencyApi(std::string_view reply, std::string_view base) {
    const auto json = object(reply);
    if (!json) {
        return std::nullopt;
    }
    RateTable table;
    table.base = Unicode::uppercased(base);
    if (table.base.empty()) {
        return std::nullopt;
    }
    const auto rates = json->find(Unicode::lowercased(base));
    if (rates == json->end() || !rates->is_object()) {
        return std::nullopt;
    }
    table.rates = readRates(*rates);
    if (table.rates.empty()) {
        return std::nullopt;
    }
    table.rates.emplace(table.base, Decimal(1));
    if (const auto date = json->find("date"); date != json->end() && date->is_string()) {
        // The day starts at 00:00 UTC whatever zone the computer is in.
        const Calendar utc = CalendarKit::calendar(TimeZone::namedOrSystem("UTC"));
        table.updatedAt = CalendarKit::date(date->get_ref<const std::string&>(), utc);
    }
    table.fetchedAt = currentInstant();
    table.source = std::string(currencyApiSource);
    return table;
}

} // namespace RateParser
