/*
 * Splits an address into its parts, checks the characters of each, and decodes percent-escapes on
 * demand. parse peels a shrinking view in a fixed order: scheme, fragment, query, authority, and
 * the path is what remains. The stored parts keep their escapes, so pathComponents and queryItems
 * can split on their separators first and decode each piece afterwards; an escaped "/" or "&" thus
 * stays data. Text that breaks a rule comes back as an empty optional, not as an exception.
 */
#include "BaseKit/URLComponents.h"

#include "BaseKit/UnicodeText.h"

namespace basekit {
namespace {

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) {
    switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}
bool isPathCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@'; }

// Every character is allowed by `allowed` or starts a well-formed percent-escape.
template <class Allowed>
bool valid(std::string_view part, Allowed allowed) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // Index i + 2 must exist, so "%4" fails at the end of a part while "%41" passes and i
            // moves to its last digit.
            if (i + 2 >= part.size() || !isHex(part[i + 1]) || !isHex(part[i + 2])) return false;
            i += 2;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

// Precondition: isHex has accepted c. Any other character would fall through to the last line and
// give a meaningless number.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 'a' + 10;
}

}  // namespace

std::optional<std::string> URLComponents::percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
        // "%C3" gives 12 * 16 + 3 = 195, one raw byte. A multi-byte character is spread over
        // several escapes, so UTF-8 can be checked only once the whole text is decoded.
        decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    if (!isValidUTF8(decoded)) return std::nullopt;
    return decoded;
}

std::optional<URLComponents> URLComponents::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    URLComponents components;
    std::string_view rest = text;

    // scheme ":" — only when the text starts with a letter and a ":" comes before any "/", "?" or "#".
    const auto colon = rest.find(':');
    const auto delimiter = rest.find_first_of("/?#");
    // In "a/b:c" the "/" comes before the ":", so no scheme is taken. "1a:b" fails the letter test
    // and keeps its colon, and the first-segment check further down then refuses it.
    if (colon != std::string_view::npos && (delimiter == std::string_view::npos || colon < delimiter) && colon > 0 &&
        isAlpha(rest[0])) {
        const auto scheme = rest.substr(0, colon);
        for (const char c : scheme) {
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        }
        components.scheme_ = std::string(scheme);
        rest.remove_prefix(colon + 1);
    }

    // The fragment is cut off before the query is looked for, because it may hold a "?" of its
    // own: "p#a?b" has the fragment "a?b" and no query. A second "#" is refused by the character
    // check.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const auto fragment = rest.substr(hash + 1);
        if (!valid(fragment, [](char c) { return isPathCharacter(c) || c == '/' || c == '?'; })) return std::nullopt;
        components.fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        const auto query = rest.substr(question + 1);
        if (!valid(query, [](char c) { return isPathCharacter(c) || c == '/' || c == '?'; })) return std::nullopt;
        components.query_ = std::string(query);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // With no slash, substr(0, npos) takes everything: "//host" gives the authority "host" and
        // an empty path. "///p" gives an authority that is present but empty, and the path "/p".
        const auto slash = rest.find('/');
        const auto authority = rest.substr(0, slash);
        if (!valid(authority, [](char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '[' || c == ']'; })) {
            return std::nullopt;
        }
        components.authority_ = std::string(authority);
        // substr(npos) would throw, so the case without a slash is handled apart.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    if (!valid(rest, [](char c) { return isPathCharacter(c) || c == '/'; })) return std::nullopt;
    // A relative path's first segment must not look like a scheme (RFC 3986 path-noscheme).
    if (!components.scheme_ && !components.authority_ && !rest.starts_with("/")) {
        const auto firstSegment = rest.substr(0, rest.find('/'));
        if (firstSegment.find(':') != std::string_view::npos) return std::nullopt;
    }
    components.path_ = std::string(rest);
    return components;
}

std::optional<std::vector<std::string>> URLComponents::pathComponents() const {
    std::vector<std::string> components;
    std::string_view path = path_;
    if (path.starts_with("/")) components.emplace_back("/");
    std::size_t start = 0;
    // The bound is <= because a trailing "/" leaves start equal to size; substr still accepts that
    // position and yields an empty segment, which is skipped.
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        const auto segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!segment.empty()) {
            auto decoded = percentDecode(segment);
            if (!decoded) return std::nullopt;
            components.push_back(std::move(*decoded));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return components;
}

std::optional<std::vector<URLComponents::QueryItem>> URLComponents::queryItems() const {
    std::vector<QueryItem> items;
    // Without this return an empty query would yield one item with an empty name, which is what
    // the gap in "a&&b" does yield.
    if (!query_ || query_->empty()) return items;
    std::string_view query = *query_;
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto end = query.find('&', start);
        const auto item = query.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only the first "=" separates: "a=b=c" is the name "a" with the value "b=c". "a=" has an
        // empty value, whereas "a" has none, and its name is the whole item.
        const auto equals = item.find('=');
        auto name = percentDecode(item.substr(0, equals));
        if (!name) return std::nullopt;
        std::optional<std::string> value;
        if (equals != std::string_view::npos) {
            value = percentDecode(item.substr(equals + 1));
            if (!value) return std::nullopt;
        }
        items.push_back(QueryItem{std::move(*name), std::move(value)});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return items;
}

}  // namespace basekit
