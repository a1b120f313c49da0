#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basekit {

// An address split into its parts (RFC 3986), without resolving it against a base. Parsing is
// strict: characters outside the RFC's sets (spaces, quotes, braces, non-ASCII bytes) and "%" not
// followed by two hexadecimal digits make the text no address at all; so does the empty text.
class URLComponents {
public:
    struct QueryItem {
        std::string name;
        std::optional<std::string> value;  // nothing for an item without "="
        bool operator==(const QueryItem&) const = default;
    };

    static std::optional<URLComponents> parse(std::string_view text);

    const std::optional<std::string>& scheme() const { return scheme_; }
    const std::optional<std::string>& authority() const { return authority_; }
    // As written, percent-escapes kept.
    const std::string& path() const { return path_; }
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    // The path's segments with percent-escapes decoded; an absolute path starts with "/", empty
    // segments are left out ("/a//b/" → "/", "a", "b"). Nothing when a decoded segment is not UTF-8.
    std::optional<std::vector<std::string>> pathComponents() const;

    // The query's items in order, names and values percent-decoded ("+" stays "+"). An empty or
    // missing query has no items. Nothing when a decoded part is not UTF-8.
    std::optional<std::vector<QueryItem>> queryItems() const;

    // "%41" → "A"; nothing for a malformed escape or a result that is not UTF-8.
    static std::optional<std::string> percentDecode(std::string_view text);

private:
    std::optional<std::string> scheme_;
    std::optional<std::string> authority_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace basekit
