#pragma once

#include <concepts>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace unaflow {

// A storage for one persisted value under a key: made from the key, it saves any value with a JSON
// form (reporting no failure to the caller), loads a value of the asked type (none when there is
// none or it does not decode) and removes what it holds (ignoring failures). Copies of a storage
// reach the same stored value. Cached<V, Storage> holds one by value.
template <class S>
concept CacheSource = std::constructible_from<S, std::string> && std::copy_constructible<S> &&
                      requires(const S& storage, const nlohmann::json& value) {
                          storage.save(value);
                          { storage.template load<nlohmann::json>() } -> std::same_as<std::optional<nlohmann::json>>;
                          storage.remove();
                      };

}  // namespace unaflow
