#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "BaseKit/FormatArgument.h"

namespace basekit {

// Query items by name, in the order the names first appear.
using QueryDictionary = tsl::ordered_map<std::string, std::string>;

// The address's query items as a map from name to value, percent-escapes decoded. An item with a
// name and no value ("flag" in "?flag&x=1") maps to the empty text; of items sharing a name the last
// value wins. An address that does not parse, or has no query, gives the empty map. Addresses come
// from outside (deep links): nothing here stops the program.
QueryDictionary queryDict(std::string_view url);

// The value under the first name of queryDict(url) (the first name in the query); nothing when empty.
std::optional<std::string> queryFirstValue(std::string_view url);

// True for the characters a query value may hold unescaped here: ASCII letters and digits and
// - . _ ~ / ? (the platform's query set without :#[]@!$&'()*+,;=).
bool isURLQueryValueAllowed(char c);

// Every other byte of the UTF-8 text as %XX (upper-case hex); nothing when the text is not UTF-8.
std::optional<std::string> percentEncodedForQueryValue(std::string_view text);

// "key=value" entries joined by "&" in the dictionary's order, key and value first written as their
// default text (FormatArgument::description) and then percent-encoded; a part that cannot be encoded
// becomes the empty text. {"a b": "c&d"} → "a%20b=c%26d".
template <class Dictionary>
std::string percentEscaped(const Dictionary& dictionary) {
    std::string result;
    bool first = true;
    for (const auto& [key, value] : dictionary) {
        if (!first) result += '&';
        first = false;
        result += percentEncodedForQueryValue(FormatArgument(key).description()).value_or(std::string());
        result += '=';
        result += percentEncodedForQueryValue(FormatArgument(value).description()).value_or(std::string());
    }
    return result;
}

}  // namespace basekit
