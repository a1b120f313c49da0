#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Unaflow/flows/StateDecodingError.h"

// The flow identifiers: the name by which actions address one screen's form, flow and paginator.
namespace Flows {

// A flow identifier: the flow type's own name as text (see IdentifiableFlow). Equal and hashed by
// the text alone; but as an action `id` it is kept with its type, so Flows::Id{"RootFlow"} never
// equals the plain text "RootFlow".
struct Id {
    std::string value;

    // Id(value: "RootFlow")
    std::string description() const;

    friend bool operator==(const Id&, const Id&) = default;
};

// JSON form: {"value": "<text>"}; decoding requires that key with a text value.
template <class Json>
void to_json(Json& json, const Id& id) {
    json = Json::object();
    json["value"] = id.value;
}

template <class Json>
void from_json(const Json& json, Id& id) {
    if (!json.is_object()) throw unaflow::StateDecodingError::typeMismatch("Flows::Id", "", "an object");
    const auto value = json.find("value");
    if (value == json.end()) throw unaflow::StateDecodingError::keyNotFound("Flows::Id", "value");
    if (!value->is_string()) throw unaflow::StateDecodingError::typeMismatch("Flows::Id", "value", "a text");
    id.value = value->template get<std::string>();
}

}  // namespace Flows

template <>
struct std::hash<Flows::Id> {
    std::size_t operator()(const Flows::Id& id) const noexcept { return std::hash<std::string>{}(id.value); }
};
