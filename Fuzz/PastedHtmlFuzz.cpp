// Any HTML a clipboard can offer (as UTF-16, the form the clipboard gives it in): the nesting count and
// the text never crash, and the count never passes its bound by more than one.

#include "MirvoCore/Notes/PastedHtml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string html(size / 2, u'\0');
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        html[i / 2] = char16_t(data[i] | (data[i + 1] << 8));
    }
    const int nesting = PastedHtml::nesting(html, 8);
    if (nesting < 0 || nesting > 9) {
        std::abort();
    }
    (void)PastedHtml::text(html);
    return 0;
}
