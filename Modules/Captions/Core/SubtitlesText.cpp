/*
 * Decodes, repairs and trims UTF-8 text. nextCodePoint holds the rules for well-formed sequences,
 * and the validity test, the repair, the backward step and the trimming all rely on it. It moves
 * its index forward by at least one byte per call, also on ill-formed input, which is what makes
 * the loops end. ICU is asked only for a character's category.
 */
#include "Modules/Captions/Core/SubtitlesText.h"

#include <unicode/uchar.h>

namespace captions {

namespace {

bool isWhitespaceOrNewline(UChar32 c) {
    // ICU files these as control characters, not separators, so they are listed by hand. A
    // no-break space (U+00A0) does count, as a space separator.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    const int8_t type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

}  // namespace

// `index` must be below text.size(), as the lead byte is read without a check. For E2 82 AC the
// lead gives 2, the next byte makes 0x82 and the last makes 0x20AC, the euro sign.
std::int32_t SubtitlesText::nextCodePoint(std::string_view text, std::size_t& index) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(index);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    // The allowed range of the second byte and the count of continuation bytes, by lead byte
    // (Unicode's table of well-formed byte sequences).
    unsigned char low = 0x80, high = 0xBF;
    int continuation = 0;
    std::int32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        codePoint = lead & 0x0F;
        // The narrowed second byte shuts out overlong forms after E0 and F0, surrogates after ED
        // and values above U+10FFFF after F4.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++index;
        return -1;
    }
    std::size_t i = index + 1;
    for (int k = 0; k < continuation; ++k, ++i) {
        if (i >= text.size()) {
            index = i;
            return -1;
        }
        const unsigned char byte = byteAt(i);
        const unsigned char min = k == 0 ? low : 0x80;
        const unsigned char max = k == 0 ? high : 0xBF;
        if (byte < min || byte > max) {
            index = i;  // the valid prefix is skipped; the offending byte starts the next read
            return -1;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    index = i;
    return codePoint;
}

std::int32_t SubtitlesText::previousCodePoint(std::string_view text, std::size_t begin, std::size_t& end) {
    for (std::size_t length = 1; length <= 4 && length <= end - begin; ++length) {
        std::size_t start = end - length;
        std::size_t i = start;
        const std::int32_t c = nextCodePoint(text, i);
        // Decoding must stop exactly at `end`. For "é" (C3 A9), length 1 sees a lone continuation
        // byte and fails, then length 2 succeeds.
        if (c >= 0 && i == end) {
            end = start;
            return c;
        }
    }
    return -1;
}

bool SubtitlesText::isValidUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        if (nextCodePoint(text, i) < 0) return false;
    }
    return true;
}

std::string SubtitlesText::validUTF8(std::string_view text) {
    if (isValidUTF8(text)) return std::string(text);
    std::string result;
    // The spare bytes cover a few replacements, since U+FFFD takes three bytes and may stand for a
    // single one.
    result.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (nextCodePoint(text, i) < 0) {
            result += "\xEF\xBF\xBD";
        } else {
            result.append(text.substr(start, i - start));
        }
    }
    return result;
}

std::string_view SubtitlesText::trimmingWhitespaceAndNewlines(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        const std::int32_t c = nextCodePoint(text, next);
        // Ill-formed bytes are not white space: they stop the trimming and stay in the result.
        if (c < 0 || !isWhitespaceOrNewline(c)) break;
        begin = next;
    }
    std::size_t end = text.size();
    // Stopping at `begin` gives an empty view for text that is all white space.
    while (end > begin) {
        std::size_t previous = end;
        const std::int32_t c = previousCodePoint(text, begin, previous);
        if (c < 0 || !isWhitespaceOrNewline(c)) break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

}  // namespace captions
