#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "BaseKit/Bytes.h"

namespace basekit {

// Reading and writing loosely typed JSON (objects keep their member order). Nothing here throws.
class JSONSerialization {
public:
    // Documents nested deeper than this are refused, so that no later recursive walk over a hostile
    // document can run out of stack.
    static constexpr int maximumDepth = 512;

    // The document, or nothing when the bytes are not one complete JSON text (top-level fragments
    // such as "5" or "\"abc\"" are accepted), hold invalid UTF-8 or nest deeper than maximumDepth.
    static std::optional<nlohmann::ordered_json> jsonObject(std::span<const std::byte> data);
    static std::optional<nlohmann::ordered_json> jsonObject(std::string_view text);

    // Compact JSON text (no spaces, members in their order), or nothing when the value holds a number
    // that is not finite, a text that is not valid UTF-8, or nests deeper than maximumDepth.
    static std::optional<std::string> string(const nlohmann::ordered_json& value);
    static std::optional<Bytes> data(const nlohmann::ordered_json& value);

    // True when the text nests arrays and objects no deeper than maximumDepth (texts inside strings
    // are skipped); a cheap check made before parsing.
    static bool withinDepthLimit(std::string_view text);
};

}  // namespace basekit
