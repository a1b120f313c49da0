/*
 * Converts bytes to base64 text and back by way of 24-bit groups: three bytes on one side, four
 * 6-bit values on the other. Encoding looks the values up in the alphabet, and decoding reverses
 * this through sextet, so the two must stay in step. Decoding stops at the first malformed
 * character and returns no partial result.
 */
#include "BaseKit/Base64.h"

#include <array>
#include <cstdint>

namespace basekit {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns the character's position in the alphabet above, or -1 for a character outside it,
// including "=", which the decoder handles before calling this.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encoded(std::span<const std::byte> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The first byte goes to the top of the group, so "Man" (4D 61 6E) splits into 19, 22, 5,
        // 46 and gives "TWFu".
        const auto group = (std::to_integer<std::uint32_t>(bytes[i]) << 16) |
                           (std::to_integer<std::uint32_t>(bytes[i + 1]) << 8) | std::to_integer<std::uint32_t>(bytes[i + 2]);
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        text += alphabet[(group >> 6) & 0x3F];
        text += alphabet[group & 0x3F];
    }
    const std::size_t remaining = bytes.size() - i;
    // One leftover byte fills two characters, the second padded with zero bits: "M" gives "TQ==".
    // Two leftover bytes fill three: "Ma" gives "TWE=".
    if (remaining == 1) {
        const auto group = std::to_integer<std::uint32_t>(bytes[i]) << 16;
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        text += "==";
    } else if (remaining == 2) {
        const auto group = (std::to_integer<std::uint32_t>(bytes[i]) << 16) | (std::to_integer<std::uint32_t>(bytes[i + 1]) << 8);
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        text += alphabet[(group >> 6) & 0x3F];
        text += '=';
    }
    return text;
}

std::string base64Encoded(std::string_view text) {
    return base64Encoded(std::span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), text.size()));
}

std::optional<Bytes> base64Decoded(std::string_view text) {
    // Empty text passes this check, skips the loop and yields empty bytes, which differs from the
    // nullopt of malformed text.
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> values{};
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Padding only at the end of the last group, in its last one or two places.
                if (!last || k < 2) return std::nullopt;
                ++padding;
                values[k] = 0;
                continue;
            }
            // Once padding has begun, a further ordinary character is refused, as in "TQ=A".
            if (padding > 0) return std::nullopt;
            values[k] = sextet(c);
            if (values[k] < 0) return std::nullopt;
        }
        const auto group = (static_cast<std::uint32_t>(values[0]) << 18) | (static_cast<std::uint32_t>(values[1]) << 12) |
                           (static_cast<std::uint32_t>(values[2]) << 6) | static_cast<std::uint32_t>(values[3]);
        bytes.push_back(static_cast<std::byte>((group >> 16) & 0xFF));
        // Each "=" removes one output byte: "TQ==" rebuilds 0x4D0000 with padding 2, so only 0x4D
        // is kept.
        if (padding < 2) bytes.push_back(static_cast<std::byte>((group >> 8) & 0xFF));
        if (padding < 1) bytes.push_back(static_cast<std::byte>(group & 0xFF));
    }
    return bytes;
}

}  // namespace basekit
