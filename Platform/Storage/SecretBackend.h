#pragma once

#include <optional>
#include <string>

#include "BaseKit/Bytes.h"

namespace platform {

// The secret store under KeychainStorage: one item per (service, account). Each call is synchronous.
// A store that cannot answer (no session bus, no Secret Service, a locked collection) throws
// basekit::StorageUnavailableError; "no such item" is an empty answer, never an error.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;

    virtual std::optional<basekit::Bytes> lookup(const std::string& service, const std::string& account) = 0;
    // Creates the item or replaces its secret.
    virtual void store(const std::string& service, const std::string& account, const basekit::Bytes& secret) = 0;
    // Deletes the item; an absent item is not an error.
    virtual void clear(const std::string& service, const std::string& account) = 0;
};

}  // namespace platform
