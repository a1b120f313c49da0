/*
 * Holds one gradient in its saved form and moves it to and from JSON. Decoding and encoding spell
 * out the same keys separately, so a renamed or added key has to change in both.
 */
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"

namespace tessaloom {

// A gradient fill as the saved session keeps it: colours as colour strings, the interpolation as
// its number (0 constant, 1 linear, 2 smooth).
struct SavedGradientFill {
    // savedFromGradient fills these members by position, so their order is part of the contract.
    std::string startColorRGBA;
    std::string endColorRGBA;
    double startLocation = 0;
    double endLocation = 0;
    double midpoint = 0;
    // Stays a plain number so that a value outside 0 to 2 can still be read; gradientFromSaved
    // turns it into smooth.
    std::int64_t interpolation = 0;
    double angle = 0;

    static SavedGradientFill decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        SavedGradientFill fill;
        fill.startColorRGBA = container.decode<std::string>("startColorRGBA");
        fill.endColorRGBA = container.decode<std::string>("endColorRGBA");
        fill.startLocation = container.decode<double>("startLocation");
        fill.endLocation = container.decode<double>("endLocation");
        fill.midpoint = container.decode<double>("midpoint");
        fill.interpolation = container.decode<std::int64_t>("interpolation");
        fill.angle = container.decode<double>("angle");
        return fill;
    }
    friend bool operator==(const SavedGradientFill&, const SavedGradientFill&) = default;
};

// Starting from a new object drops whatever json held before, and ordered_json keeps the keys in
// the order they are inserted.
inline void to_json(nlohmann::ordered_json& json, const SavedGradientFill& fill) {
    json = nlohmann::ordered_json::object();
    json["startColorRGBA"] = fill.startColorRGBA;
    json["endColorRGBA"] = fill.endColorRGBA;
    json["startLocation"] = fill.startLocation;
    json["endLocation"] = fill.endLocation;
    json["midpoint"] = fill.midpoint;
    json["interpolation"] = fill.interpolation;
    json["angle"] = fill.angle;
}

}  // namespace tessaloom
