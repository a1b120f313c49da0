#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "Modules/EditTitles/SavedGradientFill.h"

namespace tessaloom {

// The drop-shadow effect as the saved session keeps it. The fill type stays a text ("Color" or
// "Gradient") so that an unknown word reads as a colour fill instead of failing the session.
struct SavedDropShadowEffect {
    bool isEnabled = false;
    std::string fillType;
    std::string colorRGBA;
    SavedGradientFill gradient;
    double opacity = 0;
    double blur = 0;
    double distance = 0;
    double angle = 0;

    static SavedDropShadowEffect decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        SavedDropShadowEffect effect;
        effect.isEnabled = container.decode<bool>("isEnabled");
        effect.fillType = container.decode<std::string>("fillType");
        effect.colorRGBA = container.decode<std::string>("colorRGBA");
        effect.gradient = container.decode<SavedGradientFill>("gradient");
        effect.opacity = container.decode<double>("opacity");
        effect.blur = container.decode<double>("blur");
        effect.distance = container.decode<double>("distance");
        effect.angle = container.decode<double>("angle");
        return effect;
    }
    friend bool operator==(const SavedDropShadowEffect&, const SavedDropShadowEffect&) = default;
};

inline void to_json(nlohmann::ordered_json& json, const SavedDropShadowEffect& effect) {
    json = nlohmann::ordered_json::object();
    json["isEnabled"] = effect.isEnabled;
    json["fillType"] = effect.fillType;
    json["colorRGBA"] = effect.colorRGBA;
    json["gradient"] = effect.gradient;
    json["opacity"] = effect.opacity;
    json["blur"] = effect.blur;
    json["distance"] = effect.distance;
    json["angle"] = effect.angle;
}

}  // namespace tessaloom
