// Any bytes a provider could send: neither reader crashes, and every table they accept holds its base
// at a positive rate.

#include "MirvoCore/Exchange/RateParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
void check(const std::optional<RateTable>& table) {
    if (!table) {
        return;
    }
    const auto base = table->rate(table->base);
    if (table->base.empty() || table->rates.empty() || !base || base->signum() <= 0) {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    check(RateParser::parsePrimary(reply, 0));
    check(RateParser::parseCurrencyApi(reply, "aed", 0));
    check(RateParser::parseCurrencyApi(reply, "usd", 0));
    return 0;
}
