#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// The transcription languages, by their two-letter code (sent with a remote job as it stands).
enum class ModelLanguageType { en, es, fr, de, it, pt, nl, hi, ja, zh, fi, ko, pl, ru, tr, uk, vi };

inline constexpr std::array<ModelLanguageType, 17> allModelLanguageTypes{
    ModelLanguageType::en, ModelLanguageType::es, ModelLanguageType::fr, ModelLanguageType::de,
    ModelLanguageType::it, ModelLanguageType::pt, ModelLanguageType::nl, ModelLanguageType::hi,
    ModelLanguageType::ja, ModelLanguageType::zh, ModelLanguageType::fi, ModelLanguageType::ko,
    ModelLanguageType::pl, ModelLanguageType::ru, ModelLanguageType::tr, ModelLanguageType::uk,
    ModelLanguageType::vi};

std::string_view rawValue(ModelLanguageType language);
// Exact match: codes are lower case, so "EN" gives none.
std::optional<ModelLanguageType> modelLanguageTypeFromRawValue(std::string_view raw);
std::string title(ModelLanguageType language);
// The flag named by the code.
std::optional<ImageResource> image(ModelLanguageType language);
const std::vector<ModelLanguageType>& modelLanguagePickerItems();
std::string describe(ModelLanguageType language);

}  // namespace tessaloom
