#pragma once

#include <any>
#include <optional>
#include <string>

#include "BaseKit/CodingUserInfoKey.h"
#include "BaseKit/Decoder.h"

namespace basekit {

// A backend answer carries its payload under one member of a JSON object ({"sections": [...]}).
// UnwrapContainer<T> decodes T from the member named by the decoder's user-information entry
// kUnwrapKey (a text); without such an entry, from the object's first member in document order.
// Other members are not read. Failures: typeMismatch for a body that is no object, keyNotFound for a
// missing member, dataCorrupted for an object without members when no name is given, and the
// member's own errors.
template <class T>
struct UnwrapContainer {
    T value;

    // The member names the container looks up: made from a text, a key; made from an integer, none.
    struct DynamicCodingKeys {
        std::string stringValue;
        std::optional<int> intValue;

        static std::optional<DynamicCodingKeys> fromString(std::string text) {
            return DynamicCodingKeys{std::move(text), std::nullopt};
        }
        static std::optional<DynamicCodingKeys> fromInt(int) { return std::nullopt; }
    };

    static UnwrapContainer decode(const Decoder& decoder) {
        const auto container = decoder.container();
        if (const auto name = unwrapName(decoder.userInfo())) {
            return UnwrapContainer{container.template decode<T>(*name)};
        }
        const auto keys = container.allKeys();
        if (keys.empty()) throw decoder.corrupted("The object has no member that holds a payload.");
        return UnwrapContainer{container.template decode<T>(keys.front())};
    }

    // The member name stored under kUnwrapKey when it is a text.
    static std::optional<std::string> unwrapName(const UserInfo& userInfo) {
        const auto entry = userInfo.find(CodingUserInfoKey{kUnwrapKey});
        if (entry == userInfo.end()) return std::nullopt;
        if (const auto* text = std::any_cast<std::string>(&entry->second)) return *text;
        if (const auto* literal = std::any_cast<const char*>(&entry->second); literal && *literal) return std::string(*literal);
        return std::nullopt;
    }
};

}  // namespace basekit
