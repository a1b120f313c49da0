/*
 * Gives each transcription language its code and derives everything else from it: the parsed
 * value, the title key, the image name and the log text.
 */
#include "Code/Common/Captions/ModelLanguageType.h"

#include "Platform/Localizer.h"

namespace tessaloom {

std::string_view rawValue(ModelLanguageType language) {
    // Indexed by the enumerator's number, so this order must match the enum's: `ja` is 8 and
    // codes[8] is "ja". A language inserted in only one of the two lists would shift the codes of
    // those after it.
    static constexpr std::array<std::string_view, 17> codes{"en", "es", "fr", "de", "it", "pt", "nl", "hi", "ja",
                                                            "zh", "fi", "ko", "pl", "ru", "tr", "uk", "vi"};
    return codes[static_cast<std::size_t>(language)];
}

std::optional<ModelLanguageType> modelLanguageTypeFromRawValue(std::string_view raw) {
    for (const ModelLanguageType language : allModelLanguageTypes) {
        if (rawValue(language) == raw) return language;
    }
    return std::nullopt;
}

std::string title(ModelLanguageType language) {
    return platform::Localizer::localized("generate_captions_language_" + std::string(rawValue(language)));
}

std::optional<ImageResource> image(ModelLanguageType language) { return ImageResource{std::string(rawValue(language))}; }

const std::vector<ModelLanguageType>& modelLanguagePickerItems() {
    static const std::vector<ModelLanguageType> items(allModelLanguageTypes.begin(), allModelLanguageTypes.end());
    return items;
}

std::string describe(ModelLanguageType language) { return std::string(rawValue(language)); }

}  // namespace tessaloom
