#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "Modules/EditTitles/SavedGradientFill.h"

namespace tessaloom {

// The outline effect as the saved session keeps it. The fill type stays a text ("Color" or
// "Gradient") so that an unknown word reads as a colour fill instead of failing the session.
struct SavedOutlineEffect {
    bool isEnabled = false;
    std::string fillType;
    std::string colorRGBA;
    SavedGradientFill gradient;
    double opacity = 0;
    double blur = 0;
    double width = 0;

    static SavedOutlineEffect decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        SavedOutlineEffect effect;
        effect.isEnabled = container.decode<bool>("isEnabled");
        effect.fillType = container.decode<std::string>("fillType");
        effect.colorRGBA = container.decode<std::string>("colorRGBA");
        effect.gradient = container.decode<SavedGradientFill>("gradient");
        effect.opacity = container.decode<double>("opacity");
        effect.blur = container.decode<double>("blur");
        effect.width = container.decode<double>("width");
        return effect;
    }
    friend bool operator==(const SavedOutlineEffect&, const SavedOutlineEffect&) = default;
};

inline void to_json(nlohmann::ordered_json& json, const SavedOutlineEffect& effect) {
    json = nlohmann::ordered_json::object();
    json["isEnabled"] = effect.isEnabled;
    json["fillType"] = effect.fillType;
    json["colorRGBA"] = effect.colorRGBA;
    json["gradient"] = effect.gradient;
    json["opacity"] = effect.opacity;
    json["blur"] = effect.blur;
    json["width"] = effect.width;
}

}  // namespace tessaloom
