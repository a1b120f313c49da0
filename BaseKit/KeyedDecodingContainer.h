#pragma once

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"

namespace basekit {

// The members of one JSON object, read by name. Names are matched after the decoder's key strategy
// (with convertFromSnakeCase the member "first_name" answers to "firstName").
//
// Strict reads (`decode`, `decodeIfPresent`) report every failure as a DecodingError. Lenient reads
// (`decodeSafely`, `decodeSafelyIfPresent`) never fail: a missing member, a null or a value that does
// not decode as T gives nothing, and the rest of the record still decodes.
class KeyedDecodingContainer {
public:
    // A value whose decoding never fails: `value` is empty when the single value is null or does not
    // decode as T.
    template <class T>
    struct Safe {
        std::optional<T> value;

        static Safe decode(const Decoder& decoder);
    };

    // `decoder` must hold a JSON object (Decoder::container() checks that).
    explicit KeyedDecodingContainer(Decoder decoder);

    const DecodingError::CodingPath& codingPath() const { return decoder_.codingPath(); }
    const Decoder& decoder() const { return decoder_; }

    // The member names in document order, as the key strategy presents them.
    std::vector<std::string> allKeys() const;
    bool contains(std::string_view key) const;

    // The decoder of a member; keyNotFound when it is missing.
    Decoder memberDecoder(std::string_view key) const;
    // True when the member holds null; keyNotFound when it is missing.
    bool decodeNil(std::string_view key) const;

    // The member decoded as T; keyNotFound when it is missing, and the member's own error otherwise.
    template <class T>
    T decode(std::string_view key) const;
    // Nothing when the member is missing or null; the member's error when it does not decode as T.
    template <class T>
    std::optional<T> decodeIfPresent(std::string_view key) const;

    // Nothing for a missing member, a null, or a value that does not decode as T. Never throws
    // (except when memory runs out).
    template <class T>
    std::optional<T> decodeSafely(std::string_view key) const;
    template <class T>
    std::optional<T> decodeSafelyIfPresent(std::string_view key) const;

    // The same reads with the type taken from the destination.
    template <class T>
    void decodeSafely(std::string_view key, std::optional<T>& into) const {
        into = decodeSafely<T>(key);
    }
    template <class T>
    void decodeSafelyIfPresent(std::string_view key, std::optional<T>& into) const {
        into = decodeSafelyIfPresent<T>(key);
    }
    template <class T>
    void decodeIfPresent(std::string_view key, std::optional<T>& into) const {
        into = decodeIfPresent<T>(key);
    }

private:
    const nlohmann::ordered_json* find(std::string_view key) const;

    Decoder decoder_;
    // With a key strategy: (presented name, member) in document order.
    std::vector<std::pair<std::string, const nlohmann::ordered_json*>> convertedMembers_;
};

template <class T>
typename KeyedDecodingContainer::Safe<T> KeyedDecodingContainer::Safe<T>::decode(const Decoder& decoder) {
    try {
        return Safe{decoder.template decode<T>()};
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return Safe{std::nullopt};
    }
}

template <class T>
T KeyedDecodingContainer::decode(std::string_view key) const {
    return memberDecoder(key).template decode<T>();
}

template <class T>
std::optional<T> KeyedDecodingContainer::decodeIfPresent(std::string_view key) const {
    const auto* member = find(key);
    if (member == nullptr || member->is_null()) return std::nullopt;
    return decoder_.member(*member, std::string(key)).template decode<T>();
}

template <class T>
std::optional<T> KeyedDecodingContainer::decodeSafely(std::string_view key) const {
    const auto* member = find(key);
    if (member == nullptr) return std::nullopt;
    return Safe<T>::decode(decoder_.member(*member, std::string(key))).value;
}

template <class T>
std::optional<T> KeyedDecodingContainer::decodeSafelyIfPresent(std::string_view key) const {
    const auto* member = find(key);
    if (member == nullptr || member->is_null()) return std::nullopt;
    return Safe<T>::decode(decoder_.member(*member, std::string(key))).value;
}

}  // namespace basekit
