/*
 * Creates, reads, writes and hashes 128-bit identifiers held as 16 bytes in text order.
 * Uuid::parse accepts either case while Uuid::string writes upper case, so a round trip keeps the
 * value but may change the spelling.
 */
#include "MirvoCore/Text/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

Uuid Uuid::random() {
    Uuid uuid;
    std::size_t filled = 0;
    while (filled < uuid.bytes.size()) {
        // May deliver fewer bytes than asked or be interrupted by a signal, so the loop continues
        // from `filled`. Other errors leave it and the fallback below refills all the bytes.
        const ssize_t got = getrandom(uuid.bytes.data() + filled, uuid.bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    if (filled < uuid.bytes.size()) {
        // Kernels without getrandom(); random_device reads /dev/urandom there.
        std::random_device device;
        for (std::uint8_t& byte : uuid.bytes) {
            byte = static_cast<std::uint8_t>(device());
        }
    }
    // Fixes the version and variant bits, leaving 122 random: 0xAB in byte 6 becomes 0x4B, and
    // 0xFF in byte 8 becomes 0xBF.
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x40);
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);
    return uuid;
}

namespace {

constexpr bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    Uuid uuid;
    // Counts hexadecimal digits apart from the text position, because hyphens take up no nibble;
    // 36 characters less 4 hyphens fill exactly 16 bytes.
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int value = hexValue(text[i]);
        if (value < 0) {
            return std::nullopt;
        }
        std::uint8_t& byte = uuid.bytes[nibble / 2];
        // The high digit comes first: "3F" stores 0x30, then ORs in 0x0F.
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
        ++nibble;
    }
    return uuid;
}

std::string Uuid::string() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out.push_back('-');
        }
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

std::size_t std::hash<Uuid>::operator()(const Uuid& uuid) const noexcept {
    std::size_t seed = 0;
    for (std::uint8_t byte : uuid.bytes) {
        // Mixing in the running seed makes byte order matter, and equal identifiers hash equally.
        seed ^= std::size_t{byte} + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}
