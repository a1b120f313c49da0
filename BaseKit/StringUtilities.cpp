/*
 * Helpers for UTF-8 text: Base64 conversion, capitalisation, encoding to bytes, regular-expression
 * matching and slicing. They are independent of each other and keep no state. Those that go
 * through ICU first check that the text is valid UTF-8 and within the size limit, then work on a
 * UTF-16 copy. Failure is reported in the result, as an empty optional, false or the unchanged
 * text.
 */
#include "BaseKit/StringUtilities.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "BaseKit/Base64.h"
#include "BaseKit/ICUText.h"
#include "BaseKit/UnicodeText.h"

namespace basekit {
namespace {

// Work steps of the regular-expression engine before a match is abandoned (roughly a second); keeps
// a pathological pattern and input from hanging the caller.
constexpr int32_t regexTimeLimit = 1000;

}  // namespace

std::string toBase64(std::string_view text) { return base64Encoded(text); }

// Fails on malformed Base64 and also on bytes that are not valid UTF-8. toBase64() does not check
// its input, so text that is not UTF-8 can be encoded but does not come back.
std::optional<std::string> fromBase64(std::string_view text) {
    const auto bytes = base64Decoded(text);
    if (!bytes) return std::nullopt;
    std::string decoded = toString(*bytes);
    if (!isValidUTF8(decoded)) return std::nullopt;
    return decoded;
}

// Changes only the first user-perceived character and copies the rest byte for byte: "hELLO"
// becomes "HELLO". Text that is invalid or too long for ICU comes back unchanged.
std::string capitalizingFirstLetter(std::string_view text) {
    if (text.empty()) return {};
    if (!isValidUTF8(text) || text.size() > maxICUTextBytes) return std::string(text);
    const icu::UnicodeString whole = unicodeString(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    int32_t firstEnd = whole.length();
    if (U_SUCCESS(status) && characters) {
        characters->setText(whole);
        // The first boundary after the start ends the first character, including any combining
        // marks that belong to it.
        const int32_t boundary = characters->following(0);
        if (boundary != icu::BreakIterator::DONE) firstEnd = boundary;
    } else {
        // Without a break iterator the first code point stands in for the character; it takes one
        // or two UTF-16 units.
        firstEnd = U16_LENGTH(whole.char32At(0));
    }
    icu::UnicodeString first(whole, 0, firstEnd);
    // Title case of the one character: the first code point to title case, what follows it in the
    // cluster (combining marks) to lower case, as a word's capitalisation does.
    const int32_t leadLength = U16_LENGTH(first.char32At(0));
    icu::UnicodeString lead(first, 0, leadLength);
    icu::UnicodeString marks(first, leadLength);
    // The root locale keeps the result independent of the user's language, so "i" becomes a plain
    // "I" everywhere.
    lead.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_NO_BREAK_ADJUSTMENT | U_TITLECASE_NO_LOWERCASE);
    marks.toLower(icu::Locale::getRoot());
    std::string result = utf8String(lead.append(marks));
    // Skips the byte length of the original character, not of the converted one, as the two can
    // differ: dotless "ı" takes two bytes, its capital "I" one.
    result.append(text.substr(utf8String(first).size()));
    return result;
}

// Encodes all of the text or nothing: a character the encoding cannot express gives an empty
// optional, with no substitute character.
std::optional<Bytes> toData(std::string_view text, TextEncoding encoding) {
    if (!isValidUTF8(text)) return std::nullopt;
    switch (encoding) {
    case TextEncoding::utf8:
        return toBytes(text);
    case TextEncoding::ascii:
        for (const char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        }
        return toBytes(text);
    case TextEncoding::isoLatin1: {
        if (text.size() > maxICUTextBytes) return std::nullopt;
        const icu::UnicodeString units = unicodeString(text);
        Bytes bytes;
        for (int32_t i = 0; i < units.length(); ++i) {
            const char16_t unit = units.charAt(i);
            // Latin-1 codes equal the first 256 Unicode code points, so the unit is the byte.
            // Surrogates lie above 0xFF, which rejects characters outside the basic plane too.
            if (unit > 0xFF) return std::nullopt;
            bytes.push_back(static_cast<std::byte>(unit));
        }
        return bytes;
    }
    case TextEncoding::utf16:
    case TextEncoding::utf16BigEndian:
    case TextEncoding::utf16LittleEndian: {
        if (text.size() > maxICUTextBytes) return std::nullopt;
        const icu::UnicodeString units = unicodeString(text);
        const bool bigEndian = encoding == TextEncoding::utf16BigEndian;
        Bytes bytes;
        // Only plain UTF-16 gets a byte order mark. FF FE announces little-endian, which must
        // agree with the order written below, where `bigEndian` is false for this encoding.
        if (encoding == TextEncoding::utf16) {
            bytes.push_back(std::byte{0xFF});
            bytes.push_back(std::byte{0xFE});
        }
        for (int32_t i = 0; i < units.length(); ++i) {
            const char16_t unit = units.charAt(i);
            const auto high = static_cast<std::byte>(unit >> 8);
            const auto low = static_cast<std::byte>(unit & 0xFF);
            // "A" (0x0041) is written as 00 41 in big-endian order and as 41 00 otherwise.
            bytes.push_back(bigEndian ? high : low);
            bytes.push_back(bigEndian ? low : high);
        }
        return bytes;
    }
    }
    return std::nullopt;
}

// True only when the pattern matches the whole text: "b" does not match "abc". An invalid pattern,
// oversized input and an expired time limit also give false, so callers cannot tell them from a
// mismatch.
bool evaluate(std::string_view text, std::string_view withRegex) {
    if (!isValidUTF8(text) || !isValidUTF8(withRegex)) return false;
    if (text.size() > maxICUTextBytes || withRegex.size() > maxICUTextBytes) return false;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(unicodeString(withRegex), 0, parseError, status));
    if (U_FAILURE(status) || !pattern) return false;
    // The matcher refers to this string without copying it, so it needs a named variable that
    // outlives the matcher.
    const icu::UnicodeString input = unicodeString(text);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return false;
    matcher->setTimeLimit(regexTimeLimit, status);
    const bool matches = matcher->matches(status);
    // Hitting the time limit is reported through `status`, so the match result counts only
    // together with it.
    return U_SUCCESS(status) && matches;
}

std::optional<std::string> sliceIncluding(std::string_view text, std::string_view from, std::string_view to) {
    // An empty text occurs nowhere (std::string_view::find would report it at the start, and an empty
    // `to` would then give an empty slice that does not even hold `from`).
    if (from.empty() || to.empty()) return std::nullopt;
    const auto start = text.find(from);
    if (start == std::string_view::npos) return std::nullopt;
    // The search starts at `from` itself, not after it, so the two may overlap: in "xabcb", "ab"
    // to "b" gives "ab".
    const auto end = text.find(to, start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(start, end + to.size() - start));
}

}  // namespace basekit
