#pragma once

#include <optional>
#include <string>

#include "BaseKit/Bytes.h"

namespace basekit {

// A persistent key-value store of the kind user defaults are: per key a byte-data entry, a text
// entry or a Boolean entry, kept across launches. Each suite (the standard store, the application group's suite) is
// its own instance. The Linux implementation keeps one INI file per suite; InMemoryUserDefaults serves
// tests.
//
// Reads return nothing for a missing key and for an entry of the other kind. An implementation that
// cannot read its backing store throws StorageUnavailableError rather than answering "nothing".
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual std::optional<Bytes> data(const std::string& key) const = 0;
    virtual std::optional<std::string> string(const std::string& key) const = 0;
    virtual void setData(const Bytes& data, const std::string& key) = 0;
    virtual void setString(const std::string& text, const std::string& key) = 0;
    virtual std::optional<bool> boolean(const std::string& key) const = 0;
    virtual void setBoolean(bool value, const std::string& key) = 0;
    virtual void removeObject(const std::string& key) = 0;
};

}  // namespace basekit
