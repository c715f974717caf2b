/*
 * Answers questions about currency codes from two separate sources: English names come from a
 * table built into the program, Arabic names from ICU's locale data. Both lookups first bring the
 * code to upper case, the form of the table's keys. They differ when nothing is found: name()
 * falls back to the code, so it can be shown directly, while arabicName() returns nothing and
 * leaves the fallback to its caller. A code may be known to one source and not to the other.
 */
#include "MirvoCore/Exchange/Currency.h"

#include "MirvoCore/Text/Unicode.h"

#include <unicode/ucurr.h>
#include <unicode/unistr.h>

// ---- CurrencyCatalogue

namespace CurrencyCatalogue {

// Built on the first call and then shared by reference, with no copy for the caller. Keys are
// matched byte for byte, so a direct lookup needs the upper-case code; name() takes care of that
// itself. Names are UTF-8 and need not be unique: SLE and SLL have the same one, so a name cannot
// be turned back into a code.
const std::map<std::string, std::string>& names() {
    // The map sorts by code whatever the order of the lines here. A code entered twice compiles
    // without complaint, and one of the two names is dropped.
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

// The position in the list carries meaning, so a new code belongs where it should appear, not in
// alphabetical place. All the codes listed are also keys of names(), so name() finds a proper name
// for them; an addition needs an entry there too.
const std::vector<std::string>& popular() {
    static const std::vector<std::string> codes = {"AED", "USD", "EUR", "GBP", "SAR", "JOD",
                                                   "EGP", "INR", "PKR", "PHP", "JPY", "CNY"};
    return codes;
}

// "usd" gives "US Dollar", while "xyz", which the table lacks, gives "XYZ". A caller that must
// tell the two cases apart has to look in names() itself.
std::string name(std::string_view code) {
    std::string upper = Unicode::uppercased(code);
    // Both calls to names() return the same map, which is what makes the comparison with end()
    // valid; if it returned a copy, the iterators would belong to different maps.
    if (auto it = names().find(upper); it != names().end()) {
        return it->second;
    }
    return upper;
}

std::optional<std::string> arabicName(std::string_view code) {
    const std::string upper = Unicode::uppercased(code);
    // The length is counted in bytes and tested after upper-casing, which can change it: "ß"
    // becomes "SS" in full Unicode case mapping. The three reads below rely on this test.
    if (upper.size() != 3) {
        return std::nullopt;
    }
    // ICU expects the code as UTF-16 text ending in zero. ASCII letters widen one to one, so "AED"
    // becomes its three letters and the terminator.
    UChar iso[4] = {UChar(upper[0]), UChar(upper[1]), UChar(upper[2]), 0};
    // Must start as success: ICU functions do nothing when handed a status that already holds a
    // failure.
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    // The text returned is not ours to free. It can also be the `iso` array itself when ICU has no
    // name for the code, so the pointer must not leave this function.
    const UChar* shown = ucurr_getName(iso, "ar", UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
    // Without a name of its own the data answers the code itself, from the root locale.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || shown == nullptr || length == 0) {
        return std::nullopt;
    }
    std::string out;
    // Copies the text out of ICU's buffer and appends it as UTF-8, which is why `out` starts
    // empty.
    icu::UnicodeString(shown, length).toUTF8String(out);
    // A second guard that does not depend on the status: if the answer is just the code again, as
    // "XYZ" for "xyz", it counts as no name. The caller can then choose another text, such as the
    // English one from name().
    if (out == upper) {
        return std::nullopt;
    }
    return out;
}

} // namespace CurrencyCatalogue
