#pragma once

// Translation through two web services: a web translation service first, and, when it gives nothing
// and the source language was named, a translation-memory service.

#include "MirvoCore/Exchange/Http.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct TranslationResult {
    struct Translated {
        std::string text;
        std::optional<std::string> detected; // the source language the service reported
        std::string provider;                // "Google Translate" or "MyMemory"
        friend bool operator==(const Translated&, const Translated&) = default;
    };
    struct Failed {
        std::string message; // shown to the user unchanged
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    std::variant<Translated, Failed> value;

    /// The translated text of a translation, absent for a failure.
    std::optional<std::string> text() const;
    friend bool operator==(const TranslationResult&, const TranslationResult&) = default;
};

namespace TranslationParser {
std::optional<TranslationResult> parseGoogle(std::string_view reply);
std::optional<TranslationResult> parseMyMemory(std::string_view reply);
} // namespace TranslationParser

/// The hosts of the two services (settings; bare host and optional port).
struct TranslationHosts {
    std::string web = "translate.googleapis.com";
    std::string memory = "api.mymemory.translated.net";
};

class TranslationService {
public:
    static constexpr double timeout = 10;

    /// The client is never null.
    explicit TranslationService(std::shared_ptr<HttpClient> client, TranslationHosts hosts = {});

    /// Blocks while the services work (at most about twice the time-out); run it off the main thread.
    TranslationResult translate(std::string_view text, std::string_view from, std::string_view to) const;

    /// The address after the host, or absent when a piece cannot be percent-encoded.
    static std::optional<std::string> googleAddress(std::string_view text, std::string_view from,
                                                    std::string_view to);
    static std::optional<std::string> myMemoryAddress(std::string_view text, std::string_view from,
                                                      std::string_view to);

private:
    std::optional<std::string> fetch(const std::string& host, const std::optional<std::string>& target) const;

    std::shared_ptr<HttpClient> client_;
    TranslationHosts hosts_;
};
