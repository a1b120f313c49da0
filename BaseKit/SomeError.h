#pragma once

#include "UnaflowCore/errors/LocalizedError.h"

namespace basekit {

// A failure with nothing more specific to say. Its text is the localised
// "Some error occurred. Please try again later".
class SomeError : public unaflow::LocalizedError {
public:
    SomeError();

    // Present always (the localised text, or the key itself when the table has no entry).
    std::string errorDescription() const { return localizedDescription(); }
};

}  // namespace basekit
