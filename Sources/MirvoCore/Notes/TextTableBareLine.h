#pragma once

// One line as table detection splits it: trimmed and without its list marker. Internal to
// TextTableDetection.

#include "MirvoCore/Notes/TextTableCharacters.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace TextTable::detail {

/// One line as the splitting rules see it: trimmed and without its list marker, with its characters
/// found at most once for all the rules that need them.
class BareLine {
public:
    explicit BareLine(std::string_view line);

    std::string_view text() const { return text_; }
    const Characters& characters() const {
        if (!characters_) {
            characters_.emplace(text_);
        }
        return *characters_;
    }

private:
    void strip(std::size_t markerEnd) {
        text_ = Unicode::trimBlanks(text_.substr(markerEnd));
        characters_.reset();
    }

    std::string_view text_;
    mutable std::optional<Characters> characters_;
};

/// The bare form of each line.
std::vector<BareLine> bareLines(const std::vector<std::string_view>& lines);

} // namespace TextTable::detail
