#pragma once

#include "Platform/FatalError.h"

#include <stdexcept>
#include <string>

namespace platformtests {

// Thrown by the test handler in place of ending the process, carrying the fatal message.
struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns every fatal stop inside its scope into a FatalStop exception.
class ThrowingFatalHandler {
public:
    ThrowingFatalHandler()
        : scoped_([](const std::string& message) { throw FatalStop(message); }) {}

private:
    platform::FatalError::ScopedHandler scoped_;
};

}  // namespace platformtests
