/*
 * Chooses the title template that fits a style and gives its name, identifier and source address.
 * The background box is tested before the effects, both in the choice and in the address, so the
 * two agree only while the flag given for the address matches the style's own effects.
 */
#include "Modules/Captions/Core/MotionTemplate.h"

#include "Modules/Captions/Core/FCPXMLText.h"

namespace captions {

bool isAnyEffectEnabled(const TextStyle& style) {
    return style.outlineEffect.isEnabled || style.faceEffect.isEnabled || style.glowEffect.isEnabled ||
           style.dropShadowEffect.isEnabled;
}

MotionTemplate motionTemplate(const TextStyle& style) {
    if (style.isTextBackgroundEnabled) return MotionTemplate::textBackgroundBox;
    return isAnyEffectEnabled(style) ? MotionTemplate::textEffectsTitle : MotionTemplate::basicTitle;
}

std::string_view motionTemplateName(MotionTemplate motionTemplate) {
    switch (motionTemplate) {
    case MotionTemplate::textBackgroundBox: return "TextBackgroundBox";
    case MotionTemplate::textEffectsTitle: return "TextEffectsTitle";
    case MotionTemplate::basicTitle: return "Basic Title";
    }
    // Reached only by a value outside the enumeration, which is then named like the plain title;
    // the identifier lookup answers such a value with an empty view.
    return "Basic Title";
}

std::string_view motionTemplateUID(MotionTemplate motionTemplate) {
    switch (motionTemplate) {
    case MotionTemplate::textBackgroundBox:
        return ".../Titles.localized/TessaloomTitles.localized/TextBackgroundBox.moti";
    case MotionTemplate::textEffectsTitle:
        return ".../Titles.localized/TessaloomTitles.localized/TextEffectsTitle.moti";
    case MotionTemplate::basicTitle:
        return ".../Titles.localized/Bumper:Opener.localized/Basic Title.localized/Basic Title.moti";
    }
    return {};
}

// The parameter hides the function of the same name, so the style's effects are not examined here:
// a style with a glow but a false flag and no box gives nothing.
std::optional<std::string> motionTemplateSourceURL(const TextStyle& style, bool isAnyEffectEnabled,
                                                   std::string_view userName) {
    std::string_view file;
    if (style.isTextBackgroundEnabled) {
        file = "TextBackgroundBox.moti";
    } else if (isAnyEffectEnabled) {
        file = "TextEffectsTitle.moti";
    } else {
        return std::nullopt;
    }
    std::string url = "file:///Users/";
    url += fcpxmlEscaped(userName);
    url += "/Movies/Motion%20Templates.localized/Titles.localized/TessaloomTitles.localized/";
    url += file;
    return url;
}

}  // namespace captions
