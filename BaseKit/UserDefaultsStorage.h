#pragma once

#include <memory>

#include "BaseKit/SafetyStorage.h"
#include "BaseKit/UserDefaults.h"

namespace basekit {

// SafetyStorage over a user-defaults suite: `save` keeps the value's JSON as a byte-data entry,
// `saveString` a text entry. Failures of the suite (StorageUnavailableError) reach the caller.
class UserDefaultsStorage : public SafetyStorage {
public:
    explicit UserDefaultsStorage(std::shared_ptr<UserDefaults> defaults);

    void remove(const std::string& key) override;
    void saveString(const std::optional<std::string>& value, const std::string& key) override;
    std::optional<std::string> loadString(const std::string& key) override;
    void saveData(const Bytes& data, const std::string& key) override;
    std::optional<Bytes> loadData(const std::string& key) override;

    const std::shared_ptr<UserDefaults>& defaults() const { return defaults_; }

private:
    std::shared_ptr<UserDefaults> defaults_;
};

}  // namespace basekit
