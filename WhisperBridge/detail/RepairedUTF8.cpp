#include "WhisperBridge/detail/RepairedUTF8.h"

#include <cstddef>

namespace whisper::detail {

namespace {

// The length of the well-formed sequence at `i`, or 0 when it is ill-formed; `subpart` is then the
// length of its maximal subpart (at least one byte), the bytes one U+FFFD replaces.
std::size_t sequenceLength(std::string_view text, std::size_t i, std::size_t& subpart) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    subpart = 1;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return 0;
        const unsigned char next = byte(i + k);
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (next < min || next > max) return 0;
        subpart = k + 1;
    }
    return length;
}

}  // namespace

std::string repairedUTF8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t subpart = 1;
        const std::size_t length = sequenceLength(text, i, subpart);
        if (length > 0) {
            result.append(text.substr(i, length));
            i += length;
        } else {
            result.append("\xEF\xBF\xBD");
            i += subpart;
        }
    }
    return result;
}

}  // namespace whisper::detail
