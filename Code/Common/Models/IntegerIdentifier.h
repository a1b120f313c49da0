#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "BaseKit/Decoder.h"

namespace tessaloom {

// The small integer identifier of a model: {"value": n} in JSON, "Id(value: n)" in descriptions,
// hashed as its number. Each model declares its own nested type on it,
//
//     struct Id : IntegerIdentifier<Id> {};      // Category::Id{5}, id.value
//
// so that the identifiers of two models never compare with or convert into each other, and each
// keeps its printed name ("Category::Id").
template <class Self>
struct IntegerIdentifier {
    std::int64_t value = 0;

    friend bool operator==(const Self& a, const Self& b) { return a.value == b.value; }
    std::string description() const { return "Id(value: " + std::to_string(value) + ")"; }

    template <class BasicJson>
    friend void to_json(BasicJson& json, const Self& id) {
        json = BasicJson::object();
        json["value"] = id.value;
    }
    static Self decode(const basekit::Decoder& decoder) {
        Self id;
        id.value = decoder.container().decode<std::int64_t>("value");
        return id;
    }
};

template <class T>
concept IntegerIdentified = std::derived_from<T, IntegerIdentifier<T>>;

}  // namespace tessaloom

template <tessaloom::IntegerIdentified T>
struct std::hash<T> {
    std::size_t operator()(const T& id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};
