#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "Modules/EditTitles/SavedGradientFill.h"

namespace tessaloom {

// The shape every title effect has in the saved session: whether it is on, its fill (the type stays
// a text, "Color" or "Gradient", so that an unknown word reads as a colour fill instead of failing the
// session), colour and gradient, opacity and blur, then the effect's own numbers. JSON keys in that
// order, the own numbers under their names.
//
// An effect lists its own numbers once, with their keys, and decoding and encoding follow the list:
//
//     struct SavedGlowEffect : SavedEffect<SavedGlowEffect> {
//         double radius = 0;
//         static auto ownNumbers() { return std::array{OwnNumber{"radius", &SavedGlowEffect::radius}}; }
//     };
template <class Self>
struct SavedEffect {
    bool isEnabled = false;
    std::string fillType;
    std::string colorRGBA;
    SavedGradientFill gradient;
    double opacity = 0;
    double blur = 0;

    using OwnNumber = std::pair<const char*, double Self::*>;

    static Self decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        Self effect;
        effect.isEnabled = container.decode<bool>("isEnabled");
        effect.fillType = container.decode<std::string>("fillType");
        effect.colorRGBA = container.decode<std::string>("colorRGBA");
        effect.gradient = container.decode<SavedGradientFill>("gradient");
        effect.opacity = container.decode<double>("opacity");
        effect.blur = container.decode<double>("blur");
        for (const auto& [key, number] : Self::ownNumbers()) effect.*number = container.decode<double>(key);
        return effect;
    }

    friend void to_json(nlohmann::ordered_json& json, const Self& effect) {
        json = nlohmann::ordered_json::object();
        json["isEnabled"] = effect.isEnabled;
        json["fillType"] = effect.fillType;
        json["colorRGBA"] = effect.colorRGBA;
        json["gradient"] = effect.gradient;
        json["opacity"] = effect.opacity;
        json["blur"] = effect.blur;
        for (const auto& [key, number] : Self::ownNumbers()) json[key] = effect.*number;
    }

    friend bool operator==(const SavedEffect&, const SavedEffect&) = default;
};

}  // namespace tessaloom
