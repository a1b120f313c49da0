/*
 * Ties each remote model to its raw string, the assembly type its job is sent with and its picker
 * row. The raw string carries the rest: parsing searches by it, and the title key and log text are
 * built from it.
 */
#include "Code/Common/Captions/CloudModelType.h"

#include "Platform/Localizer.h"

namespace tessaloom {

std::string_view rawValue(CloudModelType type) { return type == CloudModelType::regular ? "regular" : "fast"; }

// Exact match over the listed models: "fast" gives `fast`, while "Fast" or an empty string gives
// none.
std::optional<CloudModelType> cloudModelTypeFromRawValue(std::string_view raw) {
    for (const CloudModelType type : allCloudModelTypes) {
        if (rawValue(type) == raw) return type;
    }
    return std::nullopt;
}

api::SubtitlesJobRemote::AssemblyType assemblyType(CloudModelType type) {
    using AssemblyType = api::SubtitlesJobRemote::AssemblyType;
    return type == CloudModelType::regular ? AssemblyType::nano : AssemblyType::best;
}

std::string title(CloudModelType type) {
    return platform::Localizer::localized("generate_captions_model_" + std::string(rawValue(type)));
}

std::optional<ImageResource> image(CloudModelType) { return std::nullopt; }

const std::vector<CloudModelType>& cloudModelPickerItems() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<CloudModelType> items(allCloudModelTypes.begin(), allCloudModelTypes.end());
    return items;
}

std::string describe(CloudModelType type) { return std::string(rawValue(type)); }

}  // namespace tessaloom
