#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace api {

// The error a failed backend answer carries when its body is a JSON object: the text built from the
// object's error members, one "key - message" line each. Its description is that text unchanged.
class ServerError : public unaflow::LocalizedError {
public:
    explicit ServerError(std::string errorsDescription)
        : LocalizedError(errorsDescription), errorsDescription(std::move(errorsDescription)) {}

    std::string errorDescription() const { return errorsDescription; }

    std::string errorsDescription;
};

}  // namespace api
