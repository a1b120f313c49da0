#pragma once

#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "BaseKit/DecodingError.h"
#include "BaseKit/JSONEncoder.h"

namespace basekit {

// A dictionary whose keys are records (neither texts nor integers) is kept as one JSON array that
// alternates each key's JSON and its value's JSON, in the dictionary's iteration order:
// [key1, value1, key2, value2, ...]. The platform's encoders write such dictionaries this way, and
// the stored plugin dictionary must read back in both applications.
template <class Map>
nlohmann::ordered_json alternatingArray(const Map& dictionary) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& [key, value] : dictionary) {
        array.push_back(JSONEncoder::jsonValue(key));
        array.push_back(JSONEncoder::jsonValue(value));
    }
    return array;
}

// The entries of such an array, in order, each pair handed to `insert(keyJSON, valueJSON)`.
// Throws DecodingError when the JSON is not an array of an even length.
inline void forEachAlternatingPair(
    const nlohmann::ordered_json& array,
    const std::function<void(const nlohmann::ordered_json&, const nlohmann::ordered_json&)>& insert) {
    if (!array.is_array() || array.size() % 2 != 0) {
        throw DecodingError::dataCorrupted({}, "Expected an array alternating keys and values.");
    }
    for (std::size_t i = 0; i < array.size(); i += 2) insert(array[i], array[i + 1]);
}

}  // namespace basekit
