/*
 * Holds the fixed list of translation languages and finds and names its entries. label() follows
 * the CalendarKit::arabicNames switch and gets Arabic names from ICU through arabicDisplayName(),
 * while the lookups read the static list. The list and the detection entry are built on first use
 * and never change, so references to them stay valid while the program runs.
 */
#include "MirvoCore/Exchange/Translate.h"

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Text/Unicode.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

std::string TranslationLanguage::label() const {
    constexpr std::string_view dash = " \u2014 ";
    if (CalendarKit::arabicNames.load()) {
        if (auto arabic = Translate::arabicDisplayName(code)) {
            // Arabic, whose native name is already the Arabic one, is shown once and not joined to
            // itself. When ICU has no name for the code, the English form below is used instead.
            if (nativeName.empty() || nativeName == *arabic) {
                return *arabic;
            }
            return *arabic + std::string(dash) + nativeName;
        }
    }
    // "French" becomes "French — Français", while Filipino, whose two names are equal, and
    // detection, which has no native name, show a single name.
    if (!nativeName.empty() && nativeName != name) {
        return name + std::string(dash) + nativeName;
    }
    return name;
}

namespace Translate {

const TranslationLanguage& detect() {
    static const TranslationLanguage value{"auto", "Detect language", "", false};
    return value;
}

const std::vector<TranslationLanguage>& languages() {
    static const std::vector<TranslationLanguage> all = {
        {"en", "English", "English", false},
        {"ar", "Arabic", "العربية", true},
        {"fr", "French", "Français", false},
        {"de", "German", "Deutsch", false},
        {"he", "Hebrew", "עברית", true},
        {"es", "Spanish", "Español", false},
        {"it", "Italian", "Italiano", false},
        {"nl", "Dutch", "Nederlands", false},
        {"pt", "Portuguese", "Português", false},
        {"ru", "Russian", "Русский", false},
        {"tr", "Turkish", "Türkçe", false},
        {"fa", "Persian", "فارسی", true},
        {"ur", "Urdu", "اردو", true},
        {"hi", "Hindi", "हिन्दी", false},
        {"zh-CN", "Chinese", "中文", false},
        {"ja", "Japanese", "日本語", false},
        {"ko", "Korean", "한국어", false},
        {"el", "Greek", "Ελληνικά", false},
        {"pl", "Polish", "Polski", false},
        {"uk", "Ukrainian", "Українська", false},
        {"id", "Indonesian", "Indonesia", false},
        {"ms", "Malay", "Melayu", false},
        {"sw", "Swahili", "Kiswahili", false},
        {"tl", "Filipino", "Filipino", false},
    };
    return all;
}

std::vector<TranslationLanguage> sources() {
    std::vector<TranslationLanguage> all{detect()};
    all.insert(all.end(), languages().begin(), languages().end());
    return all;
}

std::optional<TranslationLanguage> language(std::string_view code) {
    // This comparison comes before case is folded, so "AUTO" is not detection; it matches no entry
    // in the list either and gives nothing.
    if (code == "auto") {
        return detect();
    }
    const std::string folded = Unicode::lowercased(code);
    for (const auto& language : languages()) {
        // The listed code is folded too, because "zh-CN" contains capitals and would otherwise
        // never equal the folded input.
        if (Unicode::lowercased(language.code) == folded) {
            return language;
        }
    }
    return std::nullopt;
}

std::string name(std::optional<std::string_view> code) {
    if (!code || code->empty()) {
        return "unknown";
    }
    if (auto found = language(*code)) {
        return found->name;
    }
    return std::string(*code);
}

std::optional<std::string> arabicDisplayName(std::string_view code) {
    std::string id(code);
    // ICU writes locale names with an underscore, so "zh-CN" becomes "zh_CN". Both spellings are
    // compared with the result below, to catch an echo in either form.
    for (char& c : id) {
        if (c == '-') {
            c = '_';
        }
    }
    const icu::Locale locale(id.c_str());
    if (locale.isBogus()) {
        return std::nullopt;
    }
    icu::UnicodeString display;
    locale.getDisplayName(icu::Locale("ar"), display);
    std::string out;
    display.toUTF8String(out);
    // ICU echoes the code back when its data has no name for it.
    if (out.empty() || out == id || out == code) {
        return std::nullopt;
    }
    return out;
}

} // namespace Translate
