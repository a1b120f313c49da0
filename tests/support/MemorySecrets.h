/*
 * Keeps secrets in a map under one "service/account" string; every operation holds the same mutex,
 * so a lookup sees a store or clear either whole or not at all.
 */
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Storage/SecretBackend.h"

namespace testsupport {

// A secret store that holds its items in memory, safe to use from the keychain's writer thread.
class MemorySecrets final : public platform::SecretBackend {
public:
    std::optional<basekit::Bytes> lookup(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        const auto found = items_.find(service + "/" + account);
        if (found == items_.end()) return std::nullopt;
        // The copy is made while the lock is still held, so a concurrent store or clear cannot
        // disturb it.
        return found->second;
    }
    void store(const std::string& service, const std::string& account, const basekit::Bytes& secret) override {
        std::lock_guard lock(mutex_);
        items_[service + "/" + account] = secret;
    }
    void clear(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        // Erasing an absent key does nothing.
        items_.erase(service + "/" + account);
    }

private:
    std::mutex mutex_;
    std::map<std::string, basekit::Bytes> items_;
};

}  // namespace testsupport
