/*
 * Reads an address's query items into an ordered map and writes text in percent-escaped form.
 * Reading goes through URLComponents::parse and then queryItems, and a failure in either ends in
 * the empty map; writing works byte by byte on text already checked as UTF-8.
 */
#include "BaseKit/URLUtilities.h"

#include "BaseKit/UnicodeText.h"
#include "BaseKit/URLComponents.h"

namespace basekit {

QueryDictionary queryDict(std::string_view url) {
    QueryDictionary dictionary;
    const auto components = URLComponents::parse(url);
    if (!components) return dictionary;
    const auto items = components->queryItems();
    if (!items) return dictionary;
    // A repeated name keeps its first position and takes the new value: "a=1&b=2&a=3" yields a=3,
    // then b=2.
    for (const auto& item : *items) dictionary.insert_or_assign(item.name, item.value.value_or(std::string()));
    return dictionary;
}

std::optional<std::string> queryFirstValue(std::string_view url) {
    const auto dictionary = queryDict(url);
    if (dictionary.empty()) return std::nullopt;
    return dictionary.begin()->second;
}

bool isURLQueryValueAllowed(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == '?';
}

std::optional<std::string> percentEncodedForQueryValue(std::string_view text) {
    if (!isValidUTF8(text)) return std::nullopt;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        if (isURLQueryValueAllowed(c)) {
            encoded += c;
        } else {
            // A plain char may be negative, and shifting it would give a negative index into hex.
            // As unsigned, 0xC3 picks hex[12] and hex[3]: "%C3".
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

}  // namespace basekit
