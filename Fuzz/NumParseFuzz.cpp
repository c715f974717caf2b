// Any text a person can type or paste: parsing never crashes, and every number it reads comes back
// through its own plain text at 38 places (digits below the 38th place are rounded by the text).

#include "MirvoCore/Numbers/Numeric.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Decimal> value = Num::parse(text);
    if (!value) {
        return 0;
    }
    const std::string plain = Num::string(*value, 38, false);
    const std::optional<Decimal> again = Num::parse(plain);
    if (!again || !(*again == value->rounded(38))) {
        std::abort();
    }
    return 0;
}
