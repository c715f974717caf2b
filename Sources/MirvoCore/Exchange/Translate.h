#pragma once

// The languages of the translation page: 24 languages and automatic detection.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TranslationLanguage {
    std::string code; // also its identity; sent to the translation services
    std::string name; // English
    std::string nativeName;
    bool rightToLeft = false;

    /// The picker text: "Arabic — العربية" in English; the Arabic display name of the code (with the
    /// native name when it differs) while the core's names are Arabic.
    std::string label() const;

    friend bool operator==(const TranslationLanguage&, const TranslationLanguage&) = default;
};

namespace Translate {
/// Automatic detection ("auto"): offered only as a source language.
const TranslationLanguage& detect();
/// The 24 languages in display order.
const std::vector<TranslationLanguage>& languages();
/// Detection followed by the 24 languages.
std::vector<TranslationLanguage> sources();
/// "auto" (exactly) gives detection; otherwise the first language whose code matches ignoring case.
std::optional<TranslationLanguage> language(std::string_view code);
/// "unknown" for no code or an empty one, a known language's English name, else the code itself.
std::string name(std::optional<std::string_view> code);
/// The Arabic display name of a language code from the locale data, when it has one.
std::optional<std::string> arabicDisplayName(std::string_view code);
} // namespace Translate
