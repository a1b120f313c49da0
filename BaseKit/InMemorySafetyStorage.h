#pragma once

#include <map>
#include <mutex>
#include <variant>

#include "BaseKit/SafetyStorage.h"

namespace basekit {

// A SafetyStorage held in memory, standing in for the keychain in tests. It can be made unavailable
// (every operation then throws StorageUnavailableError, as a locked keyring does) and counts writes,
// so tests can prove that nothing was overwritten.
class InMemorySafetyStorage : public SafetyStorage {
public:
    void remove(const std::string& key) override;
    void saveString(const std::optional<std::string>& value, const std::string& key) override;
    std::optional<std::string> loadString(const std::string& key) override;
    void saveData(const Bytes& data, const std::string& key) override;
    std::optional<Bytes> loadData(const std::string& key) override;

    void setAvailable(bool available);
    bool contains(const std::string& key) const;
    // Successful saveData, saveString and remove calls so far.
    int writeCount() const;

private:
    void checkAvailable() const;

    mutable std::mutex mutex_;
    bool available_ = true;
    int writeCount_ = 0;
    std::map<std::string, std::variant<Bytes, std::string>> entries_;
};

}  // namespace basekit
