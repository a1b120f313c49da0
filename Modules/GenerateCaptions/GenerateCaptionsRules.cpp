/*
 * Decides what the caption setup offers and which words it shows, with no state of its own: two
 * yes/no tests on the chosen file and two lookups of localised text.
 */
#include "Modules/GenerateCaptions/GenerateCaptionsRules.h"

#include "BaseKit/StringFormat.h"
#include "Platform/Localizer.h"

namespace tessaloom {

bool isLargeFile(std::optional<std::uint64_t> sizeInBytes) {
    // Strictly greater: exactly 104,857,600 bytes is not large, one byte more is.
    return sizeInBytes.has_value() && *sizeInBytes > largeFileThresholdBytes;
}

bool offersProcessingChoice(const std::optional<AudioFile>& file) {
    if (!file) return false;
    const std::string extension = file->url.extension().string();
    return extension != ".caf";
}

std::string title(ProccesingType type) {
    return platform::Localizer::localized(type == ProccesingType::local ? "generate_captions_local"
                                                                        : "generate_captions_cloud");
}

std::string downloadStageTitleText(const DownloadStageTitle& title, bool isEncoder) {
    // Custom text returns before the lookup, so isEncoder plays no part in it.
    if (title.kind == DownloadStageTitle::Kind::custom) return title.text;
    const char* key = isEncoder ? "generate_captions_downloading_encoder" : "generate_captions_downloading_model";
    return basekit::format(platform::Localizer::localized(key), title.text);
}

}  // namespace tessaloom
