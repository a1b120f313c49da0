/*
 * Gives every encoding failure the same localized text and keeps the specific cause separately in
 * debugDescription_.
 */
#include "BaseKit/EncodingError.h"

#include "Platform/Localizer.h"

namespace basekit {

EncodingError::EncodingError(std::string debugDescription)
    : LocalizedError(platform::Localizer::localized("The data couldn’t be written because it isn’t in the correct format.")),
      debugDescription_(std::move(debugDescription)) {}

}  // namespace basekit
