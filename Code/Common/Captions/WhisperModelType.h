#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// The on-device speech models, largest first.
enum class WhisperModelType { large, medium, small, base, tiny };

inline constexpr std::array<WhisperModelType, 5> allWhisperModelTypes{
    WhisperModelType::large, WhisperModelType::medium, WhisperModelType::small, WhisperModelType::base,
    WhisperModelType::tiny};

std::string_view rawValue(WhisperModelType type);
// Exact match: "large-v1" is a hub name, not a raw value, and gives none.
std::optional<WhisperModelType> whisperModelTypeFromRawValue(std::string_view raw);
// The name on the model hub, used in download addresses; the stored file keeps the raw value.
std::string_view hubName(WhisperModelType type);
// Read from the localisation table on every call.
std::string title(WhisperModelType type);
std::optional<ImageResource> image(WhisperModelType type);
// What the picker offers: every model but `large`.
const std::vector<WhisperModelType>& whisperModelPickerItems();
std::string describe(WhisperModelType type);

}  // namespace tessaloom
