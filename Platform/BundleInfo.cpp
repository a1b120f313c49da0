/*
 * Holds the main bundle of the process behind a mutex and answers typed lookups over an ordered
 * list of entries. main(), setMain() and resetMain() share one slot whose pointer starts at the
 * embedded values and is redirected by the two setters. Typed getters go through object() and copy
 * the value out only when it has the asked type. The identifier and version getters build on
 * string() and turn a miss into empty text.
 */
#include "Platform/BundleInfo.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace platform {

namespace detail {
// Generated at configure time from the CMake cache variables (EmbeddedBundleInfo.cpp.in).
InfoValue::Dictionary embeddedBundleEntries();
}  // namespace detail

namespace {

struct MainBundle {
    std::mutex mutex;
    // Every bundle ever made main stays alive, so references handed out by main() never dangle.
    std::deque<BundleInfo> installed;
    // Runs while the slot is being constructed, so the pointer is never null and the embedded
    // bundle is complete before anyone can read the slot.
    const BundleInfo* current = &BundleInfo::embedded();
};

MainBundle& mainBundle() {
    static MainBundle bundle;
    return bundle;
}

}  // namespace

BundleInfo::BundleInfo(InfoValue::Dictionary entries) {
    // The first occurrence of a key fixes its position and the last one its value: A=1, B=2, A=3
    // is stored as A=3, B=2. Keys are therefore unique, and object() can stop at its first match.
    for (auto& entry : entries) {
        const auto& key = entry.first;
        auto existing = std::find_if(entries_.begin(), entries_.end(),
                                     [&key](const auto& stored) { return stored.first == key; });
        if (existing != entries_.end()) {
            existing->second = std::move(entry.second);
        } else {
            entries_.emplace_back(std::move(entry.first), std::move(entry.second));
        }
    }
}

const BundleInfo& BundleInfo::main() {
    auto& bundle = mainBundle();
    // The lock covers only the read of the pointer. The reference is used after it is released,
    // which works because bundles are never changed or removed once installed.
    std::lock_guard lock(bundle.mutex);
    return *bundle.current;
}

const BundleInfo& BundleInfo::embedded() {
    static const BundleInfo info(detail::embeddedBundleEntries());
    return info;
}

void BundleInfo::setMain(BundleInfo info) {
    auto& bundle = mainBundle();
    std::lock_guard lock(bundle.mutex);
    // push_back on a deque leaves the addresses of its existing elements unchanged; a vector could
    // move them and break references already handed out.
    bundle.installed.push_back(std::move(info));
    bundle.current = &bundle.installed.back();
}

void BundleInfo::resetMain() {
    auto& bundle = mainBundle();
    std::lock_guard lock(bundle.mutex);
    bundle.current = &embedded();
}

std::string BundleInfo::bundleIdentifier() const { return string(identifierKey).value_or(""); }

std::string BundleInfo::shortVersion() const { return string(shortVersionKey).value_or(""); }

std::string BundleInfo::buildVersion() const { return string(versionKey).value_or(""); }

const InfoValue* BundleInfo::object(std::string_view key) const {
    for (const auto& [entryKey, value] : entries_) {
        if (entryKey == key) {
            return &value;
        }
    }
    return nullptr;
}

std::optional<std::string> BundleInfo::string(std::string_view key) const {
    const InfoValue* value = object(key);
    if (value == nullptr || value->text() == nullptr) {
        return std::nullopt;
    }
    return *value->text();
}

std::optional<std::int64_t> BundleInfo::integer(std::string_view key) const {
    const InfoValue* value = object(key);
    if (value == nullptr || value->integer() == nullptr) {
        return std::nullopt;
    }
    return *value->integer();
}

std::optional<bool> BundleInfo::boolean(std::string_view key) const {
    const InfoValue* value = object(key);
    if (value == nullptr || value->boolean() == nullptr) {
        return std::nullopt;
    }
    return *value->boolean();
}

}  // namespace platform
