#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseKit/Bytes.h"
#include "BaseKit/JSONEncoder.h"

namespace basekit {

// Moves between typed values, loosely typed JSON objects (nlohmann::ordered_json holding an object)
// and raw JSON bytes. None of these report failures: they give nothing, or hand back their input.

// The value encoded with the default settings and read back as JSON; nothing unless it is an object.
template <Encodable T>
std::optional<nlohmann::ordered_json> dictionary(const T& value) {
    try {
        auto json = JSONEncoder::jsonValue(value);
        if (!json.is_object() || !JSONSerialization::string(json)) return std::nullopt;
        return json;
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

// The dictionary of each element in order; elements that are not objects are left out.
template <Encodable T>
std::vector<nlohmann::ordered_json> jsonArray(const std::vector<T>& elements) {
    std::vector<nlohmann::ordered_json> result;
    result.reserve(elements.size());
    for (const auto& element : elements) {
        if (auto object = dictionary(element)) result.push_back(std::move(*object));
    }
    return result;
}

// The map as compact JSON text; nothing when it cannot be serialised.
std::optional<std::string> jsonString(const nlohmann::ordered_json& map);

// The JSON of the member `key` of a top-level object, alone (a text keeps its quotes: "\"abc\"");
// the input unchanged when the bytes are not JSON, not an object, or lack the member.
Bytes unwrapJSONDataBy(std::span<const std::byte> data, std::string_view key);

// Runs `block` once on a copy of the top-level object and returns the changed object as compact JSON;
// the input unchanged (and `block` not run) when the bytes are not a JSON object.
Bytes applyBlockForJSONObject(std::span<const std::byte> data,
                              const std::function<void(nlohmann::ordered_json& object)>& block);

// Runs `block` on a copy of each object of a top-level array, in order, and returns the changed array;
// the input unchanged (and `block` never run) unless the bytes are an array of objects only.
Bytes applyBlockForEachJSONObject(std::span<const std::byte> data,
                                  const std::function<void(nlohmann::ordered_json& object)>& block);

}  // namespace basekit
