/*
 * Reads a plugin identifier out of a link in stages, each of which can end with nothing. The link
 * is split into components, and hostOf checks the authority and extracts the host. The host then
 * decides whether the last path component or a query item holds the text. That text is cut at its
 * last dash and the remainder read as a strict decimal number.
 */
#include "Modules/Root/DeepLinkURL.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "BaseKit/URLComponents.h"
#include "BaseKit/URLUtilities.h"

namespace tessaloom {
namespace {

bool isUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

// strchr also matches the terminating null of its list, so without the second test a null
// character would pass as a delimiter.
bool isSubDelimiter(char c) { return std::strchr("!$&'()*+,;=", c) != nullptr && c != '\0'; }

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Unreserved characters, sub-delimiters, "%" with two hex digits, and `extra`: RFC 3986's reg-name
// (extra "") and userinfo (extra ":").
bool isEncodedText(std::string_view text, std::string_view extra) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%41" passes, since index 2 is below size 3,
            // while "a%4" is refused, since 1 + 2 reaches size 3.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Empty text passes, so "host:" counts as well formed, and so does an authority without a port.
// Only the characters are checked, not the numeric range.
bool isPort(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "[" IPv6 or IPvFuture "]", as RFC 3986 writes an address in a host.
bool isAddressLiteral(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '[' || literal.back() != ']') return false;
    const std::string_view inside = literal.substr(1, literal.size() - 2);
    if (!inside.empty() && (inside.front() == 'v' || inside.front() == 'V')) {
        const auto dot = inside.find('.');
        // A dot index below 2 means no version digit after the "v". So "v1.a" passes this line,
        // with version "1" and rest "a", while "v.a" and "v1." are refused.
        if (dot == std::string_view::npos || dot < 2 || dot + 1 == inside.size()) return false;
        const auto version = inside.substr(1, dot - 1);
        const auto rest = inside.substr(dot + 1);
        return std::all_of(version.begin(), version.end(), isHexDigit) &&
               std::all_of(rest.begin(), rest.end(), [](char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':'; });
    }
    in6_addr address{};
    // inet_pton needs a null-terminated string, which a string_view does not promise, hence the
    // copy. It returns 1 only for a valid address.
    return ::inet_pton(AF_INET6, std::string(inside).c_str(), &address) == 1;
}

// The host of an authority "user@host:port", as written (no case folding: "plugin" is matched
// exactly); nothing when the authority is not well formed (an unclosed "[", a port that is not a
// number, a character no authority holds): such a link is refused, not read as far as it goes.
std::optional<std::string> hostOf(const std::string& authority) {
    std::string_view rest = authority;
    // Splits at the first "@". A second one stays in the remainder and is refused by the host or
    // port check, as in "a@b@c".
    if (const auto at = rest.find('@'); at != std::string_view::npos) {
        if (!isEncodedText(rest.substr(0, at), ":")) return std::nullopt;
        rest.remove_prefix(at + 1);
    }
    std::string_view host = rest;
    std::string_view port;
    // Brackets are handled before colons, because an IPv6 address contains colons itself:
    // "[::1]:80" gives host "[::1]" and port "80".
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = rest.substr(0, close + 1);
        const auto after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
        if (!isAddressLiteral(host)) return std::nullopt;
    } else {
        // Splits at the first colon, so "host:80:90" leaves "80:90" as the port, which isPort
        // refuses.
        if (const auto colon = rest.find(':'); colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
        }
        if (!isEncodedText(host, "")) return std::nullopt;
    }
    if (!isPort(port)) return std::nullopt;
    return std::string(host);
}

// "glitch-title-42" gives "42" and text without a dash is returned whole. "glow-" gives an empty
// piece, which strictDecimal refuses.
std::string_view lastDashPiece(std::string_view text) {
    const auto dash = text.rfind('-');
    return dash == std::string_view::npos ? text : text.substr(dash + 1);
}

std::optional<Plugin::Id> idFromPiece(std::string_view text) {
    const auto value = strictDecimal(lastDashPiece(text));
    if (!value) return std::nullopt;
    return Plugin::Id{*value};
}

}  // namespace

std::optional<std::int64_t> strictDecimal(std::string_view text) {
    // from_chars does not accept a leading "+", so it is removed by hand. It does accept "-",
    // which the digit check below rules out, along with a second "+".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone do not guarantee a fit: 9223372036854775808 is one above the largest value and
    // ends here with a range error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Plugin::Id> pluginIdFromDeepLink(std::string_view url) {
    const auto components = basekit::URLComponents::parse(url);
    if (!components || !components->authority()) return std::nullopt;
    const auto authorityHost = hostOf(*components->authority());
    // An authority can be well formed and still have no host, as in "user@" or ":80"; both stop
    // here.
    if (!authorityHost || authorityHost->empty()) return std::nullopt;
    const std::string& host = *authorityHost;
    const auto path = components->pathComponents();
    if (!path) return std::nullopt;

    // This host settles the matter by the path alone: if the last component gives no number, the
    // query is not tried.
    if (host == "plugin") {
        if (path->empty()) return std::nullopt;
        return idFromPiece(path->back());
    }
    if (std::find(path->begin(), path->end(), "plugin") == path->end()) return std::nullopt;
    const auto query = basekit::queryDict(url);
    const auto name = query.find("plugin_name");
    if (name == query.end()) return std::nullopt;
    return idFromPiece(name->second);
}

}  // namespace tessaloom
