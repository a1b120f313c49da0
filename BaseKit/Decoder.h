#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "BaseKit/DecodingError.h"
#include "BaseKit/DecodingOptions.h"

namespace basekit {

class KeyedDecodingContainer;

// One value of a JSON document being decoded, with where it sits in the document and the settings
// of the run. A record makes itself decodable by providing
//
//     static Record decode(const basekit::Decoder& decoder);
//
// usually opening `decoder.container()` and reading its members (see KeyedDecodingContainer). Types
// that cannot be changed get a specialisation of basekit::Decoding<T> instead (BaseKit/Decoding.h).
//
// Numbers are converted strictly: an integer type takes only a JSON number with an integral value in
// its range (3.5, -1 for an unsigned field, 1e30 are refused, never truncated or wrapped), a Boolean
// only true or false, a text only a JSON string.
//
// A Decoder refers into the document it was made from: use it only during the decoding call.
class Decoder {
public:
    Decoder(const nlohmann::ordered_json& value, std::shared_ptr<const DecodingOptions> options,
            DecodingError::CodingPath codingPath = {});

    const nlohmann::ordered_json& value() const { return *value_; }
    const DecodingError::CodingPath& codingPath() const { return codingPath_; }
    const DecodingOptions& options() const { return *options_; }
    const UserInfo& userInfo() const { return options_->userInfo; }

    // The value as an object whose members can be read by name; typeMismatch when it is not one
    // (valueNotFound when it is null).
    KeyedDecodingContainer container() const;

    // True when the value is JSON null.
    bool decodeNil() const;

    // The value itself decoded as T (a single-value read).
    template <class T>
    T decode() const;

    // The decoder of a member or an array element, one step deeper in the coding path.
    Decoder member(const nlohmann::ordered_json& value, std::string name) const;

    // The error for a value of the wrong JSON type: valueNotFound for null, else typeMismatch.
    DecodingError mismatch(std::string_view expectedType) const;
    DecodingError corrupted(std::string debugDescription) const;

private:
    const nlohmann::ordered_json* value_;
    std::shared_ptr<const DecodingOptions> options_;
    DecodingError::CodingPath codingPath_;
};

}  // namespace basekit

// The container and the conversions complete this header: including any one of the three is enough.
#include "BaseKit/KeyedDecodingContainer.h"
#include "BaseKit/Decoding.h"
