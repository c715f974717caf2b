// Any bytes in a note's stored column: reading never crashes and always gives at least one block. What
// reads as blocks writes back to a text that reads as the same blocks and writes the same text again;
// what does not read comes back as one text block holding the bytes unchanged.

#include "MirvoCore/Notes/NoteCoding.h"
#include "MirvoCore/Text/Unicode.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    const std::vector<NoteBlock> blocks = Note::decodeBlocks(stored);
    if (blocks.empty()) {
        std::abort();
    }

    const std::optional<std::vector<NoteBlock>> read = NoteCoding::read(stored);
    if (!read) {
        if (blocks.size() != 1 || blocks[0].isTable() || blocks[0].textValue() != stored ||
            blocks[0].richValue()->isStyled()) {
            std::abort();
        }
        // Raw text that is valid UTF-8 survives a save as it is.
        if (Unicode::utf8(Unicode::scalars(stored)) == stored) {
            const std::optional<std::vector<NoteBlock>> again = NoteCoding::read(NoteCoding::encode(blocks));
            if (!again || *again != blocks || (*again)[0].textValue() != stored) {
                std::abort();
            }
        }
        return 0;
    }

    const std::string written = NoteCoding::encode(*read);
    const std::optional<std::vector<NoteBlock>> again = NoteCoding::read(written);
    if (!again || *again != *read || NoteCoding::encode(*again) != written) {
        std::abort();
    }
    return 0;
}
