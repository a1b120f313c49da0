#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace basekit {

// The one home for Unicode text rules: walking UTF-8, repairing it, the character classes, case
// mapping and grapheme counts. Everything takes UTF-8 in std::string_view and never reads past it.
// Code points are std::int32_t so that the ill-formed marker -1 fits beside them; every class
// answers false for it, so broken bytes belong to no class.
//
// The classes are decided once here, with ICU's general categories (DECISIONS P9):
//   white space            U+0009 and the space separators (Zs): " ", NBSP, U+3000, ...
//   line break             U+000A to U+000D, U+0085, U+2028, U+2029
//   letter or digit        every letter, mark and number (L*, M*, N*): "東", "é", "٣", a combining accent
//   punctuation            P*
// A line of a text file ends at fewer characters than "line break" names: see lineTerminatorLength.

// --- UTF-8 ---

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUTF8(std::string_view text);

// The code point that starts at `index`, which is moved past it; -1 for an ill-formed sequence, which
// is then skipped as one maximal subpart (at least one byte; the byte that breaks a sequence starts
// the next read). `index` must be below text.size(). Same steps as ICU's U8_NEXT.
std::int32_t nextCodePoint(std::string_view text, std::size_t& index);

// The code point that ends at `end` and starts at or after `begin`, with `end` moved to its start;
// -1 (and `end` unchanged) when the bytes before `end` are not a whole code point. Same answers as
// ICU's U8_PREV (whose position after a failure differs and is of no use).
std::int32_t previousCodePoint(std::string_view text, std::size_t begin, std::size_t& end);

// `text` with every ill-formed sequence replaced by U+FFFD, one per maximal subpart (the Unicode
// recommendation, and what ICU's conversions do); valid text comes back unchanged.
std::string repairedUTF8(std::string_view text);

// The longest prefix of at most `maxBytes` bytes that does not end inside a UTF-8 sequence (it backs
// off over continuation bytes only, so a cut never leaves a broken character behind).
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

// Appends the UTF-8 form of a Unicode scalar value; false (nothing appended) for a surrogate or a
// value above U+10FFFF.
bool appendUTF8(std::string& text, std::uint32_t codePoint);

// True when every byte is below 0x80.
bool isASCII(std::string_view text);

// --- classes ---

bool isWhiteSpace(std::int32_t codePoint);
bool isLineBreak(std::int32_t codePoint);
bool isWhiteSpaceOrLineBreak(std::int32_t codePoint);
bool isLetterOrDigit(std::int32_t codePoint);
bool isMark(std::int32_t codePoint);  // M*: what follows a base in a grapheme
bool isPunctuation(std::int32_t codePoint);
bool isDecimalDigit(std::int32_t codePoint);  // Nd: "7", "٣", "７" (what \d matches in ICU patterns)

// The length in bytes of the line terminator at `index` (1 for LF, CR, 2 for CR LF and U+0085, 3 for
// U+2028 and U+2029), 0 when none starts there. VT and FF do not end a line of a file.
std::size_t lineTerminatorLength(std::string_view text, std::size_t index);

// `text` without white space at both ends; stops at the first ill-formed sequence.
std::string_view trimmingWhiteSpace(std::string_view text);
// `text` without white space and line breaks at both ends; stops at the first ill-formed sequence.
std::string_view trimmingWhiteSpaceAndLineBreaks(std::string_view text);

// --- case ---

// Full, language-neutral (root locale) case mapping: "STRASSE" lowers to "strasse", "Straße" uppers
// to "STRASSE", "İ" lowers to "i̇" (i + U+0307), never to a Turkish dotless form. Ill-formed sequences
// come out as U+FFFD.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// --- normalisation ---

// The canonically composed form (NFC): "e" followed by a combining acute comes back as the one code
// point "é", so two texts that are canonically equivalent become byte-equal. Ill-formed sequences
// come out as U+FFFD. Byte order of valid UTF-8 is code-point order, so comparing two NFC texts with
// std::string's operator< orders them by their Unicode scalar values, case-sensitive, without locale.
std::string canonicallyComposed(std::string_view text);

// --- graphemes ---

// User-perceived characters (extended grapheme clusters): "é" written as e and a combining accent is
// one, so are CR LF, a flag and an emoji with a skin tone or joined by ZWJ.
std::size_t graphemeCount(std::string_view text);

// `text` without its last `count` user-perceived characters (all of it gone when it has fewer), cut
// at a cluster boundary, so no accent or half of a flag is left behind. Invalid UTF-8 is cut as ICU
// reads it (each bad byte one character).
std::string_view droppingLastGraphemes(std::string_view text, std::size_t count);

// The same count with one break iterator kept across calls, for loops over many short texts.
// Not thread-safe.
class GraphemeCounter {
public:
    GraphemeCounter();
    ~GraphemeCounter();
    GraphemeCounter(GraphemeCounter&&) noexcept;
    GraphemeCounter& operator=(GraphemeCounter&&) noexcept;

    std::size_t count(std::string_view text);

private:
    struct Iterator;
    std::unique_ptr<Iterator> iterator_;
};

}  // namespace basekit
