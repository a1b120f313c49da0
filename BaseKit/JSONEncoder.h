#pragma once

#include <concepts>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/Bytes.h"
#include "BaseKit/EncodingError.h"
#include "BaseKit/JSONSerialization.h"

namespace basekit {

// A value is JSON-encodable when nlohmann-json can convert it: the standard types, and records with a
// `to_json(BasicJson&, const Record&)` found by argument-dependent lookup (write it as a template over
// the JSON type so that both nlohmann::json and nlohmann::ordered_json work).
template <class T>
concept Encodable = std::constructible_from<nlohmann::ordered_json, const T&> ||
                    std::constructible_from<nlohmann::json, const T&>;

// Writes values as compact JSON with the default settings (members in the order the value's
// conversion gives them). Unlike a bare dump, a number that is not finite or a text that is not valid
// UTF-8 is an EncodingError, never "null" or a thrown library exception.
class JSONEncoder {
public:
    template <Encodable T>
    static nlohmann::ordered_json jsonValue(const T& value) {
        try {
            if constexpr (std::constructible_from<nlohmann::ordered_json, const T&>) {
                return nlohmann::ordered_json(value);
            } else {
                return nlohmann::ordered_json(nlohmann::json(value));
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const EncodingError&) {
            throw;
        } catch (const std::exception& error) {
            throw EncodingError(error.what());
        }
    }

    template <Encodable T>
    static std::string string(const T& value) {
        auto text = JSONSerialization::string(jsonValue(value));
        if (!text) throw EncodingError("The value holds a number that is not finite or a text that is not UTF-8.");
        return std::move(*text);
    }

    template <Encodable T>
    static Bytes encode(const T& value) {
        return toBytes(string(value));
    }
};

}  // namespace basekit
