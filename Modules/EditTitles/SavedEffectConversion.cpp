/*
 * Converts the title effects and their gradient between the types the form edits and the records a
 * saved session holds. Two templates carry the fields shared by the effects, one for each
 * direction, and call the gradient functions for the fill. The overloads then add the numbers that
 * belong to one effect alone. A shared field therefore changes in the two templates, an effect's
 * own number in its two overloads.
 */
#include "Modules/EditTitles/SavedEffectConversion.h"

#include "Modules/Captions/Core/ColorString.h"
#include "Modules/EditTitles/ColorFromRgbaString.h"

namespace tessaloom {
namespace {

// The caller names Effect, which appears only in the return type, while Saved is deduced. The
// effect's own numbers are still at their defaults on return, so the caller has to fill them in.
template <class Effect, class Saved>
Effect commonFromSaved(const Saved& saved) {
    Effect effect;
    effect.isEnabled = saved.isEnabled;
    // Upper and lower case matter: "gradient" reads as a colour fill.
    effect.fillType = saved.fillType == "Gradient" ? captions::FillType::gradient : captions::FillType::color;
    effect.color = captions::colorFromRgbaString(saved.colorRGBA);
    effect.gradient = gradientFromSaved(saved.gradient);
    effect.opacity = saved.opacity;
    effect.blur = saved.blur;
    return effect;
}

// The mirror of commonFromSaved, with the same duty for the caller to add the own numbers.
template <class Saved, class Effect>
Saved commonToSaved(const Effect& effect) {
    Saved saved;
    saved.isEnabled = effect.isEnabled;
    // commonFromSaved recognises a gradient only by the text "Gradient", so the raw value has to
    // keep that spelling for the fill to survive a save and a load.
    saved.fillType = std::string(captions::rawValue(effect.fillType));
    saved.colorRGBA = captions::rgbaStringOrWhite(effect.color);
    saved.gradient = savedFromGradient(effect.gradient);
    saved.opacity = effect.opacity;
    saved.blur = effect.blur;
    return saved;
}

}  // namespace

// Locations, midpoint and angle are taken over as they stand, without clamping.
captions::GradientFill gradientFromSaved(const SavedGradientFill& saved) {
    captions::GradientFill gradient;
    gradient.startColor = captions::colorFromRgbaString(saved.startColorRGBA);
    gradient.endColor = captions::colorFromRgbaString(saved.endColorRGBA);
    gradient.startLocation = saved.startLocation;
    gradient.endLocation = saved.endLocation;
    gradient.midpoint = saved.midpoint;
    gradient.interpolation =
        captions::interpolationModeFromRawValue(saved.interpolation).value_or(captions::InterpolationMode::smooth);
    gradient.angle = saved.angle;
    return gradient;
}

// This effect has no numbers of its own, so the shared part is the whole result.
captions::FaceEffect effectFromSaved(const SavedFaceEffect& saved) {
    return commonFromSaved<captions::FaceEffect>(saved);
}

captions::OutlineEffect effectFromSaved(const SavedOutlineEffect& saved) {
    auto effect = commonFromSaved<captions::OutlineEffect>(saved);
    effect.width = saved.width;
    return effect;
}

captions::GlowEffect effectFromSaved(const SavedGlowEffect& saved) {
    auto effect = commonFromSaved<captions::GlowEffect>(saved);
    effect.radius = saved.radius;
    return effect;
}

captions::DropShadowEffect effectFromSaved(const SavedDropShadowEffect& saved) {
    auto effect = commonFromSaved<captions::DropShadowEffect>(saved);
    effect.distance = saved.distance;
    effect.angle = saved.angle;
    return effect;
}

// The values are matched to the record's members by position. Reordering the members there without
// doing so here would still compile where the types agree, and would swap numbers such as the two
// locations.
SavedGradientFill savedFromGradient(const captions::GradientFill& gradient) {
    return SavedGradientFill{captions::rgbaStringOrWhite(gradient.startColor),
                             captions::rgbaStringOrWhite(gradient.endColor),
                             gradient.startLocation,
                             gradient.endLocation,
                             gradient.midpoint,
                             captions::rawValue(gradient.interpolation),
                             gradient.angle};
}

SavedFaceEffect savedFromEffect(const captions::FaceEffect& effect) {
    return commonToSaved<SavedFaceEffect>(effect);
}

SavedOutlineEffect savedFromEffect(const captions::OutlineEffect& effect) {
    auto saved = commonToSaved<SavedOutlineEffect>(effect);
    saved.width = effect.width;
    return saved;
}

SavedGlowEffect savedFromEffect(const captions::GlowEffect& effect) {
    auto saved = commonToSaved<SavedGlowEffect>(effect);
    saved.radius = effect.radius;
    return saved;
}

// A further own number needs a line here, one in the matching effectFromSaved and an entry in the
// record's ownNumbers.
SavedDropShadowEffect savedFromEffect(const captions::DropShadowEffect& effect) {
    auto saved = commonToSaved<SavedDropShadowEffect>(effect);
    saved.distance = effect.distance;
    saved.angle = effect.angle;
    return saved;
}

}  // namespace tessaloom
