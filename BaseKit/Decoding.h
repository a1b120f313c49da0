/*
 * Turns one JSON value into a C++ type picked at compile time: Decoder::decode<T>() tests T
 * against a fixed chain of kinds and the first match decides the conversion. Optionals, lists and
 * maps call decode again for their contents; lists and maps do it through member(), which
 * lengthens the coding path so that an error names the failing element. The helpers in
 * decoding_detail supply the type tests and the range-checked number and date conversions. A
 * failure leaves as an exception, so a partly filled result is never returned.
 */
#pragma once

#include <chrono>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <tsl/ordered_map.h>

#include "BaseKit/Decoder.h"

namespace basekit {

// Customisation point for types that cannot carry a static `decode(const Decoder&)` of their own:
// specialise with `static T decode(const Decoder& decoder);`.
template <class T>
struct Decoding {};

namespace decoding_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSystemTime : std::false_type {};
template <class D>
struct IsSystemTime<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};

// Goes by the key type alone, so std::map, std::unordered_map and tsl::ordered_map all match when
// their keys are std::string.
template <class T>
concept TextKeyedMap = requires {
    typename T::key_type;
    typename T::mapped_type;
} && std::same_as<typename T::key_type, std::string> && !std::same_as<T, nlohmann::ordered_json> &&
                       !std::same_as<T, nlohmann::json>;

// The primary Decoding template is empty, so for a type without a specialisation this is simply
// false. The result must be exactly T; a decode returning something merely convertible does not
// count.
template <class T>
concept Specialised = requires(const Decoder& decoder) {
    { Decoding<T>::decode(decoder) } -> std::same_as<T>;
};

template <class T>
concept SelfDecodable = requires(const Decoder& decoder) {
    { T::decode(decoder) } -> std::same_as<T>;
};

// Default construction is required because from_json() fills an existing object instead of
// returning one.
template <class T>
concept NlohmannDecodable = std::default_initializable<T> && requires(const nlohmann::ordered_json& json, T& value) {
    nlohmann::adl_serializer<T>::from_json(json, value);
};

// Readable names for the texts of errors.
template <class T>
constexpr const char* typeName() {
    if constexpr (std::same_as<T, bool>) return "Bool";
    else if constexpr (std::same_as<T, std::string>) return "String";
    else if constexpr (std::same_as<T, double>) return "Double";
    else if constexpr (std::same_as<T, float>) return "Float";
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return "Int";
    else if constexpr (std::is_integral_v<T>) return "UInt";
    else if constexpr (IsVector<T>::value) return "Array";
    else if constexpr (TextKeyedMap<T>) return "Dictionary";
    else if constexpr (IsSystemTime<T>::value) return "Date";
    else return "value";
}

// Integer of type T from a JSON number: only an integral value inside T's range.
template <class T>
T integer(const Decoder& decoder) {
    const auto& json = decoder.value();
    const auto refuse = [&](const std::string& number) {
        return decoder.corrupted("Parsed JSON number <" + number + "> does not fit in " + typeName<T>() + ".");
    };
    // This test has to come first: is_number_integer() is also true for unsigned numbers, and
    // reading 18446744073709551615 as std::int64_t would give -1.
    if (json.is_number_unsigned()) {
        const auto value = json.template get<std::uint64_t>();
        if (!std::in_range<T>(value)) throw refuse(json.dump());
        return static_cast<T>(value);
    }
    if (json.is_number_integer()) {
        const auto value = json.template get<std::int64_t>();
        if (!std::in_range<T>(value)) throw refuse(json.dump());
        return static_cast<T>(value);
    }
    // A number written with a fraction or an exponent is held as a double, so 3.0 and 1e3 arrive
    // here and are accepted as 3 and 1000.
    if (json.is_number_float()) {
        const double value = json.template get<double>();
        if (!std::isfinite(value) || std::trunc(value) != value) throw refuse(json.dump());
        // Both limits are powers of two and therefore exact as doubles, whereas the largest
        // std::int64_t would round up to 2^63. Hence the strict upper comparisons. Casting a
        // double outside the target's range is undefined behaviour, so each cast waits for its
        // range check.
        constexpr double twoTo63 = 9223372036854775808.0;
        constexpr double twoTo64 = 18446744073709551616.0;
        if (value >= -twoTo63 && value < twoTo63) {
            const auto whole = static_cast<std::int64_t>(value);
            // Narrows to T itself: 300.0 wanted as std::uint8_t becomes 300, fails here and falls
            // through to the refusal at the end.
            if (std::in_range<T>(whole)) return static_cast<T>(whole);
        } else if (value >= 0 && value < twoTo64) {
            const auto whole = static_cast<std::uint64_t>(value);
            if (std::in_range<T>(whole)) return static_cast<T>(whole);
        }
        throw refuse(json.dump());
    }
    throw decoder.mismatch(typeName<T>());
}

// Integral JSON numbers are accepted too. Rounding is not an error: 9007199254740993 read as a
// double becomes 9007199254740992.
template <class T>
T floating(const Decoder& decoder) {
    const auto& json = decoder.value();
    if (!json.is_number()) throw decoder.mismatch(typeName<T>());
    const double value = json.template get<double>();
    if constexpr (std::same_as<T, double>) {
        return value;
    } else {
        // Only magnitude is checked, before the cast: 1e39 is refused for float, while 0.1 is
        // rounded to the nearest float.
        if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
            throw decoder.corrupted("Parsed JSON number <" + json.dump() + "> does not fit in " + typeName<T>() + ".");
        }
        return static_cast<T>(value);
    }
}

// Seconds since the Unix epoch by the decoder's date strategy, before conversion to the wanted clock
// resolution. Throws for a value of the wrong kind or a malformed text.
long double unixSeconds(const Decoder& decoder);

// Rescales seconds to the ticks of the wanted clock and drops the remainder towards zero. With
// milliseconds (period 1/1000) 1.5 s gives 1500 ticks; with whole seconds it gives 1, and -1.5 s
// gives -1.
template <class TimePoint>
TimePoint date(const Decoder& decoder) {
    using Duration = typename TimePoint::duration;
    const long double seconds = unixSeconds(decoder);
    const long double ticks = seconds * static_cast<long double>(Duration::period::den) /
                              static_cast<long double>(Duration::period::num);
    using Rep = typename Duration::rep;
    const long double lowest = static_cast<long double>(std::numeric_limits<Rep>::lowest());
    const long double highest = static_cast<long double>(std::numeric_limits<Rep>::max());
    // The upper bound is exclusive because the maximum of a 64-bit Rep rounds up to 2^63 where
    // long double is no wider than double, and that value would overflow the cast below.
    if (!std::isfinite(ticks) || !(ticks >= lowest && ticks < highest)) {
        throw decoder.corrupted("The date lies outside the range this program can represent.");
    }
    return TimePoint{Duration{static_cast<Rep>(std::trunc(ticks))}};
}

// Being noreturn, it lets the catch block in decode() end without a return value.
[[noreturn]] void rethrowLibraryError(const Decoder& decoder, const std::exception& error);

}  // namespace decoding_detail

// The order of the branches is part of the behaviour. A Decoding<T> specialisation overrides even
// the built-in conversions, bool must precede the integral branch because std::is_integral_v<bool>
// is true, and a type's own decode() is preferred to a from_json() conversion.
template <class T>
T Decoder::decode() const {
    namespace d = decoding_detail;
    if constexpr (d::Specialised<T>) {
        return Decoding<T>::decode(*this);
    } else if constexpr (d::IsOptional<T>::value) {
        // Only null gives an empty optional. A value of the wrong type still throws, so "x" read
        // as an optional integer is an error, not an absence.
        if (decodeNil()) return T{};
        return T{decode<typename T::value_type>()};
    } else if constexpr (std::same_as<T, bool>) {
        if (!value_->is_boolean()) throw mismatch("Bool");
        return value_->template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        return d::integer<T>(*this);
    } else if constexpr (std::is_floating_point_v<T>) {
        return d::floating<T>(*this);
    } else if constexpr (std::same_as<T, std::string>) {
        if (!value_->is_string()) throw mismatch("String");
        return value_->template get<std::string>();
    } else if constexpr (d::IsSystemTime<T>::value) {
        return d::date<T>(*this);
    } else if constexpr (std::same_as<T, nlohmann::ordered_json>) {
        return *value_;
    } else if constexpr (std::same_as<T, nlohmann::json>) {
        // Goes through text to get from one JSON type to the other. nlohmann::json sorts members
        // by name, so the document's member order is lost here.
        return nlohmann::json::parse(value_->dump());
    } else if constexpr (d::IsVector<T>::value) {
        if (!value_->is_array()) throw mismatch("Array");
        T result;
        result.reserve(value_->size());
        std::size_t index = 0;
        for (const auto& element : *value_) {
            // The third element is decoded under the path step "Index 2". The first element that
            // throws abandons the whole list.
            result.push_back(member(element, "Index " + std::to_string(index++)).template decode<typename T::value_type>());
        }
        return result;
    } else if constexpr (d::TextKeyedMap<T>) {
        if (!value_->is_object()) throw mismatch("Dictionary");
        T result;
        for (const auto& [name, element] : value_->items()) {
            // Unlike operator[], insert_or_assign() does not need a default-constructible mapped
            // type.
            result.insert_or_assign(name, member(element, name).template decode<typename T::mapped_type>());
        }
        return result;
    } else if constexpr (d::SelfDecodable<T>) {
        return T::decode(*this);
    } else if constexpr (d::NlohmannDecodable<T>) {
        try {
            T result{};
            nlohmann::adl_serializer<T>::from_json(*value_, result);
            return result;
        } catch (const nlohmann::json::exception& error) {
            d::rethrowLibraryError(*this, error);
        }
    } else {
        // The condition depends on T, so it is evaluated only when this branch is instantiated,
        // and there it is known to be false.
        static_assert(d::NlohmannDecodable<T>,
                      "T is not decodable: give it `static T decode(const basekit::Decoder&)` or specialise "
                      "basekit::Decoding<T>");
    }
}

}  // namespace basekit
