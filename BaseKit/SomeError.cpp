#include "BaseKit/SomeError.h"

#include "Platform/Localizer.h"

namespace basekit {

// Translator comment: "Some error occurred".
SomeError::SomeError() : LocalizedError(platform::Localizer::localized("Some error occurred. Please try again later")) {}

}  // namespace basekit
