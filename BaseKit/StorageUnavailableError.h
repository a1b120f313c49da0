#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace basekit {

// The storage could not answer (a locked keyring, an unreachable service, an unreadable file). Not
// the same as "nothing stored under this key": callers must never replace stored data because of it.
class StorageUnavailableError : public unaflow::LocalizedError {
public:
    explicit StorageUnavailableError(std::string detail = {});

    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

}  // namespace basekit
