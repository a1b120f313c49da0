/*
 * Pairs a fixed localised message for the user with the caller's own detail text, which is stored
 * separately and stays out of that message.
 */
#include "BaseKit/StorageUnavailableError.h"

#include "Platform/Localizer.h"

namespace basekit {

StorageUnavailableError::StorageUnavailableError(std::string detail)
    : LocalizedError(platform::Localizer::localized("The saved data can't be reached right now.")),
      detail_(std::move(detail)) {}

}  // namespace basekit
