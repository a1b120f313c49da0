#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "Modules/EditTitles/SavedGradientFill.h"

namespace tessaloom {

// The face effect as the saved session keeps it. The fill type stays a text ("Color" or
// "Gradient") so that an unknown word reads as a colour fill instead of failing the session.
struct SavedFaceEffect {
    bool isEnabled = false;
    std::string fillType;
    std::string colorRGBA;
    SavedGradientFill gradient;
    double opacity = 0;
    double blur = 0;

    static SavedFaceEffect decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        SavedFaceEffect effect;
        effect.isEnabled = container.decode<bool>("isEnabled");
        effect.fillType = container.decode<std::string>("fillType");
        effect.colorRGBA = container.decode<std::string>("colorRGBA");
        effect.gradient = container.decode<SavedGradientFill>("gradient");
        effect.opacity = container.decode<double>("opacity");
        effect.blur = container.decode<double>("blur");
        return effect;
    }
    friend bool operator==(const SavedFaceEffect&, const SavedFaceEffect&) = default;
};

inline void to_json(nlohmann::ordered_json& json, const SavedFaceEffect& effect) {
    json = nlohmann::ordered_json::object();
    json["isEnabled"] = effect.isEnabled;
    json["fillType"] = effect.fillType;
    json["colorRGBA"] = effect.colorRGBA;
    json["gradient"] = effect.gradient;
    json["opacity"] = effect.opacity;
    json["blur"] = effect.blur;
}

}  // namespace tessaloom
