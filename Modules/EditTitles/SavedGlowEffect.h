#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "Modules/EditTitles/SavedGradientFill.h"

namespace tessaloom {

// The glow effect as the saved session keeps it. The fill type stays a text ("Color" or
// "Gradient") so that an unknown word reads as a colour fill instead of failing the session.
struct SavedGlowEffect {
    bool isEnabled = false;
    std::string fillType;
    std::string colorRGBA;
    SavedGradientFill gradient;
    double opacity = 0;
    double blur = 0;
    double radius = 0;

    static SavedGlowEffect decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        SavedGlowEffect effect;
        effect.isEnabled = container.decode<bool>("isEnabled");
        effect.fillType = container.decode<std::string>("fillType");
        effect.colorRGBA = container.decode<std::string>("colorRGBA");
        effect.gradient = container.decode<SavedGradientFill>("gradient");
        effect.opacity = container.decode<double>("opacity");
        effect.blur = container.decode<double>("blur");
        effect.radius = container.decode<double>("radius");
        return effect;
    }
    friend bool operator==(const SavedGlowEffect&, const SavedGlowEffect&) = default;
};

inline void to_json(nlohmann::ordered_json& json, const SavedGlowEffect& effect) {
    json = nlohmann::ordered_json::object();
    json["isEnabled"] = effect.isEnabled;
    json["fillType"] = effect.fillType;
    json["colorRGBA"] = effect.colorRGBA;
    json["gradient"] = effect.gradient;
    json["opacity"] = effect.opacity;
    json["blur"] = effect.blur;
    json["radius"] = effect.radius;
}

}  // namespace tessaloom
