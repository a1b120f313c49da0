#pragma once

#include "Platform/Storage/SecretBackend.h"

namespace platform {

// The Secret Service (GNOME Keyring, KWallet's bridge, KeePassXC) through libsecret's synchronous
// calls. Every item carries the attributes "service" and "account" under one schema shared by
// Tessaloom and Loomcut, so both see the same items.
//
// Locked collections are never unlocked from here: that would show a password prompt from whatever
// thread asked, or hang where no prompter exists. A lookup that finds only locked items, or a store
// into a locked default collection, is "unavailable" — never "absent", so callers do not replace the
// user's data with defaults because the keyring happened to be locked.
class LibsecretBackend final : public SecretBackend {
public:
    static constexpr const char* schemaName = "com.norlith.Tessaloom.Keychain";

    std::optional<basekit::Bytes> lookup(const std::string& service, const std::string& account) override;
    void store(const std::string& service, const std::string& account, const basekit::Bytes& secret) override;
    void clear(const std::string& service, const std::string& account) override;
};

}  // namespace platform
