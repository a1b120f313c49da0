/*
 * Checks a form field for emptiness and looks up the localised message only on failure.
 */
#include "Code/Common/Models/ValidationError.h"

#include "Platform/Localizer.h"

namespace tessaloom {

std::optional<ValidationError> validateNotBlank(std::string_view value) {
    if (!value.empty()) return std::nullopt;
    return ValidationError::notValid(platform::Localizer::localized("validation_blank"));
}

}  // namespace tessaloom
