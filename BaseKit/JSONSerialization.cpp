/*
 * Wraps nlohmann's parser and writer so that bad input gives an empty optional. Depth is limited
 * on both sides: a scan of the raw text comes before parsing, and a walk with an explicit stack
 * comes before writing, since a value built in memory never went through the scan. The byte forms
 * delegate to the text forms and so follow the same rules.
 */
#include "BaseKit/JSONSerialization.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace basekit {
namespace {

// Walks the value without recursion; false when a number is not finite or the nesting is too deep.
bool serialisable(const nlohmann::ordered_json& root) {
    std::vector<std::pair<const nlohmann::ordered_json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        // The library writes a number that is not finite as null without complaint, so it has to
        // be caught before dump.
        if (value->is_number_float() && !std::isfinite(value->get<double>())) return false;
        if (value->is_structured()) {
            // The root has depth 0, so a container inside 511 others passes and one inside 512 is
            // refused. This matches the text scan, which stops at the 513th open bracket.
            if (depth >= JSONSerialization::maximumDepth) return false;
            for (const auto& element : *value) pending.emplace_back(&element, depth + 1);
        }
    }
    return true;
}

}  // namespace

bool JSONSerialization::withinDepthLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maximumDepth) return false;
            break;
        case ']':
        // Stray closers can take the count below zero; the parser rejects such text afterwards.
        case '}': --depth; break;
        default: break;
        }
    }
    return true;
}

std::optional<nlohmann::ordered_json> JSONSerialization::jsonObject(std::string_view text) {
    if (!withinDepthLimit(text)) return std::nullopt;
    auto document = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

std::optional<nlohmann::ordered_json> JSONSerialization::jsonObject(std::span<const std::byte> data) {
    return jsonObject(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::string> JSONSerialization::string(const nlohmann::ordered_json& value) {
    if (!serialisable(value)) return std::nullopt;
    try {
        // Strict handling makes invalid UTF-8 throw instead of being replaced or dropped, and the
        // catch turns that into an empty result.
        return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
}

std::optional<Bytes> JSONSerialization::data(const nlohmann::ordered_json& value) {
    auto text = string(value);
    if (!text) return std::nullopt;
    return toBytes(*text);
}

}  // namespace basekit
