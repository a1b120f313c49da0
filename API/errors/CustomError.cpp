/*
 * Looks up the description first, then moves the untranslated text into the member.
 */
#include "API/errors/CustomError.h"

#include "Platform/Localizer.h"

namespace api {

CustomError::CustomError(std::string text)
    : LocalizedError(platform::Localizer::localized(text)), text(std::move(text)) {}

}  // namespace api
