/*
 * Forwards storage calls one to one to a shared user-defaults suite; nothing is cached, so every
 * load reads the suite again.
 */
#include "BaseKit/UserDefaultsStorage.h"

#include <stdexcept>

namespace basekit {

UserDefaultsStorage::UserDefaultsStorage(std::shared_ptr<UserDefaults> defaults) : defaults_(std::move(defaults)) {
    // A null suite is refused here because the other methods dereference defaults_ unchecked.
    if (!defaults_) throw std::invalid_argument("UserDefaultsStorage needs a user-defaults suite");
}

void UserDefaultsStorage::remove(const std::string& key) { defaults_->removeObject(key); }

// An absent value removes the entry, while an empty text is still stored as one.
void UserDefaultsStorage::saveString(const std::optional<std::string>& value, const std::string& key) {
    if (value) defaults_->setString(*value, key);
    else defaults_->removeObject(key);
}

std::optional<std::string> UserDefaultsStorage::loadString(const std::string& key) { return defaults_->string(key); }

void UserDefaultsStorage::saveData(const Bytes& data, const std::string& key) { defaults_->setData(data, key); }

std::optional<Bytes> UserDefaultsStorage::loadData(const std::string& key) { return defaults_->data(key); }

}  // namespace basekit
