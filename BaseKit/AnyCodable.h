#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "UnaflowCore/store/TypeName.h"

namespace basekit {

// One JSON value of any shape, for a model member whose shape is not fixed. It keeps the kind it was
// made with, and kinds never mix: the native integer 1 (any C++ signed integer) and the 64-bit
// integer 1 (made with exact()) are two kinds, and neither equals the double 1.0.
//
// Decoding tries, in order: null, Boolean, native signed integer, native unsigned integer (a whole
// number above INT64_MAX), double, text, array, object; anything else fails with
// DecodingError::dataCorrupted "AnyCodable value cannot be decoded". Decoded arrays and objects hold
// AnyCodable elements, so two of them compare element by element like any other array or object.
//
// encode() writes null, Booleans, the integers, floats, doubles, texts, dates (seconds since
// 2001-01-01 as a double, the JSON encoder's default), URLs (their text), arrays and objects; an
// object made by dictionary() only when every key is a text. Anything else, and a number that is not
// finite, throws EncodingError "AnyCodable value cannot be encoded".
class AnyCodable {
public:
    struct Int64 {
        std::int64_t value;
        friend bool operator==(const Int64&, const Int64&) = default;
    };
    struct UInt64 {
        std::uint64_t value;
        friend bool operator==(const UInt64&, const UInt64&) = default;
    };
    struct URL {
        std::string absoluteString;
    };
    // Something no JSON form is known for.
    struct Opaque {
        std::string typeName;
        std::shared_ptr<const void> value;
    };
    using Date = std::chrono::sys_time<std::chrono::milliseconds>;
    using Array = std::vector<AnyCodable>;
    using Object = std::map<std::string, AnyCodable>;
    // A dictionary literal: keys of any kind, in the order given.
    using KeyedObject = std::vector<std::pair<AnyCodable, AnyCodable>>;

    using Value = std::variant<std::monostate, bool, std::int64_t, std::int8_t, std::int16_t, std::int32_t, Int64,
                               std::uint64_t, std::uint8_t, std::uint16_t, std::uint32_t, UInt64, float, double,
                               std::string, Date, URL, Array, Object, KeyedObject, Opaque>;

    // Null.
    AnyCodable() = default;
    AnyCodable(std::nullptr_t) {}
    AnyCodable(bool value) : value_(value) {}
    // Any signed integer is the native integer; any unsigned one the native unsigned integer.
    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    AnyCodable(T value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    AnyCodable(T value) : value_(static_cast<std::uint64_t>(value)) {}
    AnyCodable(float value) : value_(value) {}
    AnyCodable(double value) : value_(value) {}
    AnyCodable(std::string value) : value_(std::move(value)) {}
    AnyCodable(std::string_view value) : value_(std::string(value)) {}
    AnyCodable(const char* value) : value_(std::string(value)) {}
    AnyCodable(Date value) : value_(value) {}
    AnyCodable(URL value) : value_(std::move(value)) {}
    AnyCodable(Array value) : value_(std::move(value)) {}
    AnyCodable(Object value) : value_(std::move(value)) {}
    // An absent value is null.
    template <class T>
    AnyCodable(const std::optional<T>& value) {
        if (value) *this = AnyCodable(*value);
    }

    // The sized integer kinds.
    static AnyCodable exact(std::int8_t value) { return AnyCodable(Value(std::in_place_type<std::int8_t>, value)); }
    static AnyCodable exact(std::int16_t value) { return AnyCodable(Value(std::in_place_type<std::int16_t>, value)); }
    static AnyCodable exact(std::int32_t value) { return AnyCodable(Value(std::in_place_type<std::int32_t>, value)); }
    static AnyCodable exact(std::int64_t value) { return AnyCodable(Value(Int64{value})); }
    static AnyCodable exact(std::uint8_t value) { return AnyCodable(Value(std::in_place_type<std::uint8_t>, value)); }
    static AnyCodable exact(std::uint16_t value) { return AnyCodable(Value(std::in_place_type<std::uint16_t>, value)); }
    static AnyCodable exact(std::uint32_t value) { return AnyCodable(Value(std::in_place_type<std::uint32_t>, value)); }
    static AnyCodable exact(std::uint64_t value) { return AnyCodable(Value(UInt64{value})); }

    static AnyCodable array(std::initializer_list<AnyCodable> elements) { return AnyCodable(Array(elements)); }
    // A dictionary literal; a key given twice keeps its first value.
    static AnyCodable dictionary(std::initializer_list<std::pair<AnyCodable, AnyCodable>> entries);
    template <class T>
    static AnyCodable opaque(T value) {
        return AnyCodable(Value(Opaque{unaflow::typeName<T>(), std::make_shared<const T>(std::move(value))}));
    }

    const Value& value() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

    static AnyCodable decode(const Decoder& decoder);
    nlohmann::ordered_json encode() const;

    // "nil" for null; a number, Boolean or text as it stands; arrays and objects with their elements'
    // debug forms.
    std::string description() const;
    // "AnyCodable(" + the debug form (texts quoted) + ")".
    std::string debugDescription() const;

    friend bool operator==(const AnyCodable& a, const AnyCodable& b);

private:
    explicit AnyCodable(Value value) : value_(std::move(value)) {}
    Value value_;
};

}  // namespace basekit

