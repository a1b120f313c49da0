/*
 * Declares a UserDefaults whose values last only as long as the object, with typed accessors over
 * a single guarded map.
 */
#pragma once

#include <map>
#include <mutex>
#include <variant>

#include "BaseKit/UserDefaults.h"

namespace basekit {

// User defaults held in memory, for tests and previews. Thread-safe.
class InMemoryUserDefaults : public UserDefaults {
public:
    std::optional<Bytes> data(const std::string& key) const override;
    std::optional<std::string> string(const std::string& key) const override;
    void setData(const Bytes& data, const std::string& key) override;
    void setString(const std::string& text, const std::string& key) override;
    std::optional<bool> boolean(const std::string& key) const override;
    void setBoolean(bool value, const std::string& key) override;
    void removeObject(const std::string& key) override;

    // Tells whether the key exists whatever its type, so it can be true while a typed getter gives
    // nothing.
    bool contains(const std::string& key) const;

private:
    // Mutable because the const getters lock it too.
    mutable std::mutex mutex_;
    std::map<std::string, std::variant<Bytes, std::string, bool>> entries_;
};

}  // namespace basekit
