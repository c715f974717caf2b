// Any bytes as a text block's styled bytes: reading never crashes, and whatever reads writes back to
// exactly the bytes it was read from. Each input is tried twice: as it is, and as the JSON header of
// an otherwise well-formed container, so the fuzzer reaches the header's checks without first having
// to find the magic and the lengths.

#include "MirvoApp/NoteEditor/RichTextFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(std::string_view bytes) {
    const auto document = RichTextFormat::read(bytes);
    if (!document) {
        return;
    }
    if (RichTextFormat::write(*document) != bytes || document->paragraphs.empty()) {
        std::abort();
    }
    for (const auto& paragraph : document->paragraphs) {
        for (const auto& run : paragraph.runs) {
            if (run.text.empty() || (run.attachment && *run.attachment >= document->attachments.size())) {
                std::abort();
            }
        }
    }
    (void)RichTextFormat::plainText(*document);
    (void)RichTextFormat::isStyled(*document);
}

std::string wrapped(std::string_view header) {
    std::string bytes(RichTextFormat::magic);
    bytes += std::string("\x00\x01", 2);
    const auto size = std::uint32_t(header.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += char((size >> shift) & 0xFF);
    }
    bytes += header;
    bytes += std::string("\x00\x00\x00\x00", 4);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check(input);
    check(wrapped(input));
    return 0;
}
