#pragma once

#include "UnaflowCore/errors/LocalizedError.h"

namespace api {

// The error a failed backend answer carries when its body is not a JSON object (an HTML error page,
// an empty body, a JSON array). Not to be confused with basekit::SomeError: this one's text is fixed.
class SomeError : public unaflow::LocalizedError {
public:
    static constexpr const char* text = "Some error occurred. Please try again later";

    SomeError() : LocalizedError(text) {}

    std::string errorDescription() const { return localizedDescription(); }
};

}  // namespace api
