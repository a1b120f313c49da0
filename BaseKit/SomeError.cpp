#include "BaseKit/SomeError.h"

#include "Platform/Localizer.h"

namespace BaseKit {

// Translator comment: "Some error occurred".
SomeError::SomeError() : LocalizedError(platform::Localizer::localized("Some error occurred. Please try again later")) {}

}  // namespace BaseKit
