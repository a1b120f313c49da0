#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

// A refused archive or a failed placement of a plugin. The text names what was refused (the rule
// and the archive entry, or the path and the system's reason), so the alert says what went wrong.
class InstallationError : public unaflow::LocalizedError {
public:
    explicit InstallationError(std::string description) : LocalizedError(std::move(description)) {}
};

}  // namespace tessaloom
