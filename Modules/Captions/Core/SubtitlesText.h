#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace captions {

// UTF-8 rules shared by the cue model's readers and writers. Text reaches the captions core from
// the speech recogniser, whose tokens can split a multi-byte character, and from files; the model
// itself always holds valid UTF-8, as the platform's strings did.
struct SubtitlesText {
    static bool isValidUTF8(std::string_view text);

    // `text` with every ill-formed sequence replaced by U+FFFD (one per maximal ill-formed subpart,
    // the Unicode recommendation); valid text comes back unchanged.
    static std::string validUTF8(std::string_view text);

    // `text` without the white space and line ends at both ends: the Unicode separators (Zs, Zl,
    // Zp), U+0009 to U+000D and U+0085.
    static std::string_view trimmingWhitespaceAndNewlines(std::string_view text);

    // The code point that starts at `index`, which is moved past it; -1 for an ill-formed
    // sequence, which is then skipped as one maximal subpart (at least one byte).
    static std::int32_t nextCodePoint(std::string_view text, std::size_t& index);

    // The code point that ends at `end` and starts at or after `begin`, with `end` moved to its
    // start; -1 (and `end` unchanged) when the bytes before `end` are not a whole code point.
    static std::int32_t previousCodePoint(std::string_view text, std::size_t begin, std::size_t& end);
};

}  // namespace captions
