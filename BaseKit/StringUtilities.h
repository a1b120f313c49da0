#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "BaseKit/Bytes.h"
#include "BaseKit/TextEncoding.h"

namespace basekit {

// Small operations on texts (UTF-8 in std::string). None of them fails: they give nothing, or their
// input unchanged.

// The text's UTF-8 bytes in standard base64.
std::string toBase64(std::string_view text);
// The text decoded as standard base64 and read as UTF-8; nothing for text that is not base64
// (no character is skipped) or bytes that are not UTF-8.
std::optional<std::string> fromBase64(std::string_view text);

// The first character (a whole grapheme cluster) in title case, the rest unchanged: "élan" → "Élan",
// "ǆungla" → "ǅungla". The empty text stays empty.
std::string capitalizingFirstLetter(std::string_view text);

// The text in `encoding`; nothing when a character cannot be represented in it (no lossy
// conversion) or the input is not UTF-8.
std::optional<Bytes> toData(std::string_view text, TextEncoding encoding);

// True when the whole text matches the ICU regular expression `pattern` (not just a part of it).
// A pattern that does not compile, or a match that runs away, gives false.
bool evaluate(std::string_view text, std::string_view withRegex);

// From the first occurrence of `from` to the end of the first occurrence of `to` found at or after
// that start (so `to` may lie inside `from`), both included; nothing when either is missing or empty.
std::optional<std::string> sliceIncluding(std::string_view text, std::string_view from, std::string_view to);

}  // namespace basekit
