/*
 * Walks, repairs and classifies UTF-8 text, and maps its case, composes it and counts its
 * graphemes with ICU's help. nextCodePoint is the base: validation, repair, backward reading,
 * trimming and the shortcuts for lowering and counting all step through it. Case mapping,
 * composition and the grapheme functions first try a cheap test, such as pure ASCII, and turn to
 * ICU only when it fails. Ill-formed bytes are never an error in themselves, but an ICU failure or
 * a text above the conversion limit throws.
 */
#include "BaseKit/UnicodeText.h"

#include <algorithm>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include "BaseKit/ICUText.h"

namespace basekit {

// --- UTF-8 ---

std::int32_t nextCodePoint(std::string_view text, std::size_t& index) {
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
        // E0 80 would start an overlong form and ED A0 a surrogate, so narrowing the second byte's
        // range rules them out. F0 and F4 below do the same for overlong forms and values above
        // U+10FFFF, which is why the finished code point needs no check.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // A stray continuation byte or an impossible lead such as C0 or FF is skipped alone, so a
        // loop over the text still advances.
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
            // The offending byte is not consumed: in E2 82 41 the error covers two bytes, and the
            // next read starts at 41, "A".
            index = i;
            return -1;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    index = i;
    return codePoint;
}

std::int32_t previousCodePoint(std::string_view text, std::size_t begin, std::size_t& end) {
    // Only one start can decode to a whole code point ending at `end`: the nearest lead byte.
    for (std::size_t length = 1; length <= 4 && length <= end - begin; ++length) {
        const std::size_t start = end - length;
        std::size_t i = start;
        const std::int32_t c = nextCodePoint(text, i);
        // Decoding forward may stop before `end` (41 80 reads only the 41) or run past it, so a
        // valid code point counts only if it finishes exactly there. For C3 A9, length 1 fails on
        // A9 and length 2 gives U+00E9.
        if (c >= 0 && i == end) {
            end = start;
            return c;
        }
    }
    return -1;
}

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isValidUTF8(std::string_view text) {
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

std::string repairedUTF8(std::string_view text) {
    if (isValidUTF8(text)) return std::string(text);
    std::string result;
    result.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (nextCodePoint(text, i) < 0) {
            // i already stands past the whole bad sequence, so one U+FFFD may replace up to three
            // bytes.
            result += "\xEF\xBF\xBD";
        } else {
            result.append(text.substr(start, i - start));
        }
    }
    return result;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    // Besides saving work, this keeps text[end] below within the text.
    if (maxBytes >= text.size()) return text;
    // text[end] is the first byte left out; if it is a continuation byte, the cut lies inside a
    // character. For 61 C3 A9 and maxBytes 2, end moves from 2 to 1 and only "a" remains.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    return text.substr(0, end);
}

bool appendUTF8(std::string& text, std::uint32_t c) {
    // Tested before anything is appended, so a refused value leaves the text as it was.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch: its bits split into 2, 02 and 2C, giving E2 82 AC.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return true;
}

// --- classes ---

bool isWhiteSpace(std::int32_t c) { return c == 0x09 || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR); }

bool isLineBreak(std::int32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isWhiteSpaceOrLineBreak(std::int32_t c) { return isWhiteSpace(c) || isLineBreak(c); }

bool isLetterOrDigit(std::int32_t c) {
    // The sign test answers the marker -1 before ICU is asked. The macro turns the category into a
    // single bit, so three groups of categories are tested at once.
    return c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isMark(std::int32_t c) { return c >= 0 && (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

bool isPunctuation(std::int32_t c) { return c >= 0 && (U_GET_GC_MASK(c) & U_GC_P_MASK) != 0; }

bool isDecimalDigit(std::int32_t c) { return c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

std::size_t lineTerminatorLength(std::string_view text, std::size_t index) {
    if (index >= text.size()) return 0;
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char byte = byteAt(index);
    if (byte == '\n') return 1;
    // CR LF counts as one terminator, so a caller that steps by the result does not meet the LF as
    // a second line end.
    if (byte == '\r') return (index + 1 < text.size() && text[index + 1] == '\n') ? 2 : 1;
    // U+0085 is C2 85 in UTF-8, and U+2028 and U+2029 are E2 80 A8 and E2 80 A9. The size is
    // tested before each further byte is read.
    if (byte == 0xC2 && index + 1 < text.size() && byteAt(index + 1) == 0x85) return 2;
    if (byte == 0xE2 && index + 2 < text.size() && byteAt(index + 1) == 0x80 &&
        (byteAt(index + 2) == 0xA8 || byteAt(index + 2) == 0xA9)) {
        return 3;
    }
    return 0;
}

namespace {

// Trims by whole code points from both ends. The predicates passed below answer false for -1, so
// broken bytes stop the trimming. The result is a view into `text` and must not outlive its bytes.
template <class Predicate>
std::string_view trimmed(std::string_view text, Predicate isTrimmed) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!isTrimmed(nextCodePoint(text, next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    // A text that is blank throughout has already moved begin to its end, so this loop does not
    // run and the result is empty.
    while (end > begin) {
        std::size_t previous = end;
        if (!isTrimmed(previousCodePoint(text, begin, previous))) break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

std::string_view trimmingWhiteSpace(std::string_view text) { return trimmed(text, isWhiteSpace); }

std::string_view trimmingWhiteSpaceAndLineBreaks(std::string_view text) {
    return trimmed(text, isWhiteSpaceOrLineBreak);
}

// --- case ---

namespace {

// Below U+0530 (Latin, Greek, Cyrillic, Armenian capitals excluded) every character lowers to one
// character by its simple mapping, but for U+0130 (which lowers to i and a combining dot) and the
// capital sigma (whose lower form depends on what follows it). A text of such characters is lowered
// here without building an ICU string.
bool lowersSimply(std::string_view text, std::string& result) {
    result.clear();
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::int32_t c = nextCodePoint(text, i);
        // Giving up leaves the characters lowered so far in `result`; the caller must clear it.
        if (c < 0 || c >= 0x0530 || c == 0x0130 || c == 0x03A3) return false;
        appendUTF8(result, static_cast<std::uint32_t>(u_tolower(c)));
    }
    return true;
}

}  // namespace

std::string lowercased(std::string_view text) {
    std::string result;
    if (isASCII(text)) {
        result.assign(text);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return result;
    }
    if (lowersSimply(text, result)) return result;
    // toUTF8String appends. For "aΣ" the shortcut has already written "a", which would otherwise
    // appear twice.
    result.clear();
    unicodeString(text).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

std::string uppercased(std::string_view text) {
    std::string result;
    if (isASCII(text)) {
        result.assign(text);
        for (char& c : result)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return result;
    }
    // Uppercasing can lengthen a text ("ß" becomes "SS"), so anything beyond ASCII goes through
    // ICU's full string mapping. The root locale keeps the result independent of the system's
    // language.
    unicodeString(text).toUpper(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

// --- normalisation ---

std::string canonicallyComposed(std::string_view text) {
    // ASCII has no decompositions: it is its own NFC form.
    if (isASCII(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    // The instance is shared and owned by ICU, so it must not be deleted.
    const icu::Normalizer2* composer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !composer) throw std::runtime_error("ICU NFC normaliser unavailable");
    const icu::UnicodeString composed = composer->normalize(unicodeString(text), status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU could not normalise the text");
    return utf8String(composed);
}

// --- graphemes ---

struct GraphemeCounter::Iterator {
    std::unique_ptr<icu::BreakIterator> characters;
};

// Defaulted here and not in the header, because unique_ptr needs the complete Iterator type to
// destroy it.
GraphemeCounter::GraphemeCounter() = default;
GraphemeCounter::~GraphemeCounter() = default;
GraphemeCounter::GraphemeCounter(GraphemeCounter&&) noexcept = default;
GraphemeCounter& GraphemeCounter::operator=(GraphemeCounter&&) noexcept = default;

namespace {

// Code points that form a cluster of their own next to anything in this range: ASCII but CR,
// Latin-1 and the Latin extensions up to U+02FF, Greek and Cyrillic but the combining U+0483 to
// U+0489. None is an extending mark, a joiner, a prepended or spacing mark or a regional indicator,
// so a text of them alone has as many clusters as code points, and most texts need no ICU at all.
bool isOwnCluster(std::int32_t c) {
    return (c >= 0 && c < 0x0300 && c != '\r') || (c >= 0x0370 && c <= 0x0482) || (c >= 0x048A && c <= 0x052F);
}

}  // namespace

std::size_t GraphemeCounter::count(std::string_view text) {
    // Every ASCII character is a cluster of its own, except CR LF.
    if (isASCII(text) && text.find('\r') == std::string_view::npos) return text.size();
    std::size_t codePoints = 0;
    for (std::size_t i = 0; i < text.size(); ++codePoints) {
        // A character outside the simple ranges may join its neighbour, so the shortcut is dropped
        // for the whole text: "aé" counts 2 here, but e followed by U+0301 goes to ICU. An
        // ill-formed sequence does too, since -1 is in no range.
        if (!isOwnCluster(nextCodePoint(text, i))) {
            // The break skips the loop's ++codePoints, so npos survives as the mark for "not
            // counted".
            codePoints = std::string_view::npos;
            break;
        }
    }
    if (codePoints != std::string_view::npos) return codePoints;
    UErrorCode status = U_ZERO_ERROR;
    // Made on first need and stored only once creation has succeeded, so a throw leaves the
    // counter ready to try again. A moved-from counter is empty and makes a new one here.
    if (!iterator_) {
        auto made = std::make_unique<Iterator>();
        made->characters.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made->characters) throw std::runtime_error("ICU character break iterator unavailable");
        iterator_ = std::move(made);
    }
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU could not open the text");
    // The kept iterator still refers to the previous call's text, so the new one must be set
    // before any move.
    iterator_->characters->setText(utext, status);
    std::size_t characters = 0;
    if (U_SUCCESS(status)) {
        // first() stands at offset 0 and each next() ends one cluster, so the number of steps
        // before DONE is the count.
        iterator_->characters->first();
        while (iterator_->characters->next() != icu::BreakIterator::DONE) ++characters;
    }
    // Closed before the status is checked, so the throw does not leak it.
    utext_close(utext);
    if (U_FAILURE(status)) throw std::runtime_error("ICU could not count characters");
    return characters;
}

std::size_t graphemeCount(std::string_view text) { return GraphemeCounter().count(text); }

std::string_view droppingLastGraphemes(std::string_view text, std::size_t count) {
    if (count == 0) return text;
    if (isASCII(text) && text.find('\r') == std::string_view::npos) {
        // min keeps the subtraction from wrapping: dropping 5 from "abc" leaves the empty text.
        return text.substr(0, text.size() - std::min(count, text.size()));
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) throw std::runtime_error("ICU character break iterator unavailable");
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU could not open the text");
    characters->setText(utext, status);
    // On a UTF-8 text, ICU's offsets are byte offsets.
    std::int32_t boundary = U_SUCCESS(status) ? characters->last() : 0;
    // Each previous() backs over one cluster from the end. In 61 65 CC 81 ("a", then e with
    // U+0301) a count of 1 moves the boundary from 4 to 1, taking the accent along with its base.
    for (std::size_t dropped = 0; dropped < count && boundary > 0; ++dropped) {
        boundary = characters->previous();
        // DONE is negative; converted to size_t below, it would become a huge length and return
        // the whole text.
        if (boundary == icu::BreakIterator::DONE) boundary = 0;
    }
    utext_close(utext);
    if (U_FAILURE(status)) throw std::runtime_error("ICU could not split characters");
    return text.substr(0, static_cast<std::size_t>(boundary));
}

// --- ICU ---

icu::UnicodeString unicodeString(std::string_view utf8) {
    // Checked before the size is narrowed to int32_t for ICU. fromUTF8 turns ill-formed sequences
    // into U+FFFD, which is how they reach the output of case mapping and composition.
    if (utf8.size() > maxICUTextBytes) throw std::length_error("text too long");
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string utf8String(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace basekit
