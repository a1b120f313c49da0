#include "Modules/Root/DeepLinkURL.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "BaseKit/URLComponents.h"
#include "BaseKit/URLUtilities.h"

namespace tessaloom {
namespace {

// The host of an authority "user@host:port", as written (no case folding: "plugin" is matched exactly).
std::string hostOf(const std::string& authority) {
    std::string_view host = authority;
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        return std::string(close == std::string_view::npos ? host : host.substr(0, close + 1));
    }
    if (const auto colon = host.find(':'); colon != std::string_view::npos) host = host.substr(0, colon);
    return std::string(host);
}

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
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Plugin::Id> pluginIdFromDeepLink(std::string_view url) {
    const auto components = basekit::URLComponents::parse(url);
    if (!components || !components->authority()) return std::nullopt;
    const std::string host = hostOf(*components->authority());
    if (host.empty()) return std::nullopt;
    const auto path = components->pathComponents();
    if (!path) return std::nullopt;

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
