#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "API/models/SubtitlesJobRemote.h"
#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// The remote transcription models.
enum class CloudModelType { regular, fast };

inline constexpr std::array<CloudModelType, 2> allCloudModelTypes{CloudModelType::regular, CloudModelType::fast};

std::string_view rawValue(CloudModelType type);
std::optional<CloudModelType> cloudModelTypeFromRawValue(std::string_view raw);
// What the job is sent with: `regular` travels as "nano", `fast` as "best".
api::SubtitlesJobRemote::AssemblyType assemblyType(CloudModelType type);
std::string title(CloudModelType type);
std::optional<ImageResource> image(CloudModelType type);
const std::vector<CloudModelType>& cloudModelPickerItems();
std::string describe(CloudModelType type);

}  // namespace tessaloom
