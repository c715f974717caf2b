/*
 * Builds one line of an answer, renders it as text, and converts its weight and tone to and from
 * stored names. Text for a list is assembled from the text of each row, which leaves out weight
 * and tone. Equality and hashing do take them in, so rows that print alike can still differ.
 */
#include "MirvoCore/Numbers/ResultRow.h"
#include "MirvoCore/Text/RawValues.h"

#include <functional>

ResultRow::ResultRow(std::string label_, std::string value_, std::optional<std::string> note_, Weight weight_,
                     Tone tone_)
    : label(std::move(label_)), value(std::move(value_)), note(std::move(note_)), weight(weight_),
      tone(tone_) {}

ResultRow ResultRow::signedRow(std::string label, std::string value, const Decimal& sign,
                               std::optional<std::string> note, Weight weight) {
    const int s = sign.signum();
    // The tone comes from the sign argument, not from the value text: a sign of -3 gives down even
    // if the text shows no minus, and zero gives neutral.
    const Tone tone = s > 0 ? Tone::up : (s < 0 ? Tone::down : Tone::neutral);
    return ResultRow(std::move(label), std::move(value), std::move(note), weight, tone);
}

std::string ResultRow::plainText() const {
    std::string out = label + ": " + value;
    if (note) {
        out += "  (" + *note + ")";
    }
    return out;
}

std::string ResultRow::plainText(const std::vector<ResultRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The separator goes before every row except the first, so there is no trailing newline
        // and an empty list gives empty text.
        if (i > 0) {
            out.push_back('\n');
        }
        out += rows[i].plainText();
    }
    return out;
}

namespace {

// One table serves both directions, so a name from rawValue can be looked up again by
// weightFromRaw.
constexpr auto weightNames = rawValues<ResultRow::Weight>({{ResultRow::Weight::headline, "headline"},
                                                           {ResultRow::Weight::primary, "primary"},
                                                           {ResultRow::Weight::detail, "detail"}});
constexpr auto toneNames = rawValues<ResultRow::Tone>(
    {{ResultRow::Tone::neutral, "neutral"}, {ResultRow::Tone::up, "up"}, {ResultRow::Tone::down, "down"}});

} // namespace

std::string_view ResultRow::rawValue(Weight weight) {
    return weightNames.raw(weight);
}

std::string_view ResultRow::rawValue(Tone tone) {
    return toneNames.raw(tone);
}

std::optional<ResultRow::Weight> ResultRow::weightFromRaw(std::string_view raw) {
    return weightNames.find(raw);
}

std::optional<ResultRow::Tone> ResultRow::toneFromRaw(std::string_view raw) {
    return toneNames.find(raw);
}

std::size_t ResultRow::hash() const {
    std::size_t h = std::hash<std::string>{}(label);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(value));
    mix(note ? std::hash<std::string>{}(*note) : 0x5A5A5A5AULL);
    // Mixing in the presence flag keeps a missing note apart from a note whose hash equals the
    // placeholder constant.
    mix(static_cast<std::size_t>(note.has_value()));
    mix(static_cast<std::size_t>(weight));
    mix(static_cast<std::size_t>(tone) << 4);
    return h;
}
