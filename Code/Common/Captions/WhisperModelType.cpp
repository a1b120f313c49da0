/*
 * Names the on-device models for their different readers: raw value, hub name, localised title and
 * picker list. The raw value is the base, and the hub name departs from it for one model.
 */
#include "Code/Common/Captions/WhisperModelType.h"

#include "Platform/Localizer.h"

namespace tessaloom {

std::string_view rawValue(WhisperModelType type) {
    switch (type) {
    case WhisperModelType::large: return "large";
    case WhisperModelType::medium: return "medium";
    case WhisperModelType::small: return "small";
    case WhisperModelType::base: return "base";
    case WhisperModelType::tiny: return "tiny";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new model lacks a case.
    return "large";
}

std::optional<WhisperModelType> whisperModelTypeFromRawValue(std::string_view raw) {
    for (const WhisperModelType type : allWhisperModelTypes) {
        if (rawValue(type) == raw) return type;
    }
    return std::nullopt;
}

// For example `large` gives "large-v1" and `medium` stays "medium". Both branches view string
// literals, so the result never dangles.
std::string_view hubName(WhisperModelType type) { return type == WhisperModelType::large ? "large-v1" : rawValue(type); }

std::string title(WhisperModelType type) {
    return platform::Localizer::localized("generate_captions_model_" + std::string(rawValue(type)));
}

std::optional<ImageResource> image(WhisperModelType) { return std::nullopt; }

const std::vector<WhisperModelType>& whisperModelPickerItems() {
    // Listed by hand, so a new model has to be added here as well to be offered.
    static const std::vector<WhisperModelType> items{WhisperModelType::medium, WhisperModelType::small,
                                                     WhisperModelType::base, WhisperModelType::tiny};
    return items;
}

std::string describe(WhisperModelType type) { return std::string(rawValue(type)); }

}  // namespace tessaloom
