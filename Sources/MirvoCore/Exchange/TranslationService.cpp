/*
 * Translates a text by asking one web translator and, if that yields nothing, a second one.
 * translate() checks the input, an address builder percent-encodes the pieces, fetch() makes the
 * request, and the matching parser turns the body into a result. Failures on the way are passed
 * along as absent values, so translate() can simply move on, and only it words a message for the
 * user. The service keeps just its client and hosts, and no translation is remembered.
 */
#include "MirvoCore/Exchange/TranslationService.h"

#include "MirvoCore/Exchange/Translate.h"
#include "MirvoCore/Text/Unicode.h"

#include <nlohmann/json.hpp>

std::optional<std::string> TranslationResult::text() const {
    if (const auto* t = std::get_if<Translated>(&value)) {
        return t->text;
    }
    return std::nullopt;
}

namespace TranslationParser {

namespace {
using Json = nlohmann::json;

Json read(std::string_view reply) {
    return Json::parse(reply, nullptr, /*allow_exceptions=*/false);
}
} // namespace

// The reply is read by position: item 0 holds the segments and item 2 the detected language. For
// [[["Hallo ","Hello "],["Welt","world"]],null,"en"] the text is "Hallo Welt" and the detected
// language "en".
std::optional<TranslationResult> parseGoogle(std::string_view reply) {
    const Json json = read(reply);
    if (json.is_discarded() || !json.is_array() || json.empty() || !json[0].is_array()) {
        return std::nullopt;
    }
    std::string text;
    for (const Json& segment : json[0]) {
        // A segment of another shape is passed over, so the reply fails only when no text at all
        // was gathered.
        if (segment.is_array() && !segment.empty() && segment[0].is_string()) {
            text += segment[0].get_ref<const std::string&>();
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> detected;
    // The size is tested first because indexing a constant JSON array past its end is undefined. A
    // reply without a detected language is still a good translation.
    if (json.size() >= 3 && json[2].is_string() && !json[2].get_ref<const std::string&>().empty()) {
        detected = json[2].get<std::string>();
    }
    return TranslationResult{
        TranslationResult::Translated{std::move(text), std::move(detected), "Google Translate"}};
}

std::optional<TranslationResult> parseMyMemory(std::string_view reply) {
    const Json json = read(reply);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto status = json.find("responseStatus");
    // The body carries a status of its own, separate from the HTTP status that fetch() tests, and
    // both must report success. Comparing as double lets 200 and 200.0 pass alike.
    if (status == json.end() || !status->is_number() || status->get<double>() != 200) {
        return std::nullopt;
    }
    const auto data = json.find("responseData");
    if (data == json.end() || !data->is_object()) {
        return std::nullopt;
    }
    const auto translated = data->find("translatedText");
    if (translated == data->end() || !translated->is_string() ||
        translated->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return TranslationResult{
        TranslationResult::Translated{translated->get<std::string>(), std::nullopt, "MyMemory"}};
}

} // namespace TranslationParser

TranslationService::TranslationService(std::shared_ptr<HttpClient> client, TranslationHosts hosts)
    : client_(std::move(client)), hosts_(std::move(hosts)) {}

std::optional<std::string> TranslationService::googleAddress(std::string_view text, std::string_view from,
                                                             std::string_view to) {
    // Each piece is encoded by itself, so an "&" in the text becomes "%26" and cannot begin
    // another parameter. One piece that is not valid UTF-8 makes the whole address absent.
    const auto q = percentEncoded(text), sl = percentEncoded(from), tl = percentEncoded(to);
    if (!q || !sl || !tl) {
        return std::nullopt;
    }
    return "/translate_a/single?client=gtx&sl=" + *sl + "&tl=" + *tl + "&dt=t&q=" + *q;
}

std::optional<std::string> TranslationService::myMemoryAddress(std::string_view text, std::string_view from,
                                                               std::string_view to) {
    const auto q = percentEncoded(text), sl = percentEncoded(from), tl = percentEncoded(to);
    if (!q || !sl || !tl) {
        return std::nullopt;
    }
    // "%7C" is the "|" between the two codes, written already encoded because it is added after
    // the pieces were encoded: "en" and "ar" give "langpair=en%7Car".
    return "/get?q=" + *q + "&langpair=" + *sl + "%7C" + *tl;
}

// A missing address, a transport error, a status outside 200 to 299 and a malformed body all give
// the same absent value, as translate() treats them alike.
std::optional<std::string> TranslationService::fetch(const std::string& host,
                                                     const std::optional<std::string>& target) const {
    if (!target) {
        return std::nullopt; // never sent unencoded
    }
    HttpRequest request{
        host, *target, {{"Accept", "application/json"}, {"User-Agent", "Mirvo/1.0"}}, timeout};
    const HttpResult result = client_->get(request);
    const auto* response = std::get_if<HttpResponse>(&result);
    if (!response || response->status < 200 || response->status > 299) {
        return std::nullopt;
    }
    // Malformed bytes decode to U+FFFD and so do not survive the round trip, which keeps them from
    // reaching the parsers and the shown text.
    if (Unicode::utf8(Unicode::scalars(response->body)) != response->body) {
        return std::nullopt; // not UTF-8
    }
    return response->body;
}

TranslationResult TranslationService::translate(std::string_view text, std::string_view from,
                                                std::string_view to) const {
    using Failed = TranslationResult::Failed;
    const std::string_view trimmed = Unicode::trimWhitespaceAndNewlines(text);
    if (trimmed.empty()) {
        return {Failed{"Nothing to translate."}};
    }
    // The codes are compared exactly and before any request, so equal languages cost no network
    // call.
    if (from == to) {
        return {Failed{"Both sides are " + Translate::name(to) +
                       " \u2014 pick a different language to translate into."}};
    }
    if (auto body = fetch(hosts_.web, googleAddress(trimmed, from, to))) {
        if (auto result = TranslationParser::parseGoogle(*body)) {
            return *result;
        }
    }
    // Detection ends with the first translator: the second is asked only with a named source
    // language, so "auto" is not put into its language pair. The message therefore also suggests
    // choosing one.
    if (from == "auto") {
        return {Failed{"No translator answered. Check the connection, or choose the language you are "
                       "translating from and try again."}};
    }
    if (auto body = fetch(hosts_.memory, myMemoryAddress(trimmed, from, to))) {
        if (auto result = TranslationParser::parseMyMemory(*body)) {
            return *result;
        }
    }
    return {Failed{"No translator answered. Check the connection and try again."}};
}
