#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace basekit {

// A value that cannot be written as JSON: a number that is not finite, a text that is not valid
// UTF-8, nesting too deep, or the value's own conversion failing.
class EncodingError : public unaflow::LocalizedError {
public:
    explicit EncodingError(std::string debugDescription);

    const std::string& debugDescription() const { return debugDescription_; }

private:
    std::string debugDescription_;
};

}  // namespace basekit
