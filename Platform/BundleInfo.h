#pragma once

#include "Platform/InfoValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The application's bundle information: identifier, versions and the information keys read through
// EnvironmentConfig. The main bundle's values are fixed when the executable is built (CMake cache
// variables, see Platform/CMakeLists.txt); there is no file to edit after installation.
class BundleInfo {
public:
    static constexpr std::string_view identifierKey = "CFBundleIdentifier";
    static constexpr std::string_view shortVersionKey = "CFBundleShortVersionString";
    static constexpr std::string_view versionKey = "CFBundleVersion";

    // An empty bundle: no identifier, no versions, no keys.
    BundleInfo() = default;
    // A bundle with these entries; a key given twice keeps its last value.
    explicit BundleInfo(InfoValue::Dictionary entries);

    // The running executable's bundle: the values embedded at build time unless setMain() replaced them.
    static const BundleInfo& main();
    // The values embedded at build time, whatever setMain() did.
    static const BundleInfo& embedded();
    // Makes `info` the main bundle for the rest of the process (an executable with its own
    // identifier calls this first thing in main(); tests call it to inject a dictionary).
    // References returned earlier by main() stay valid.
    static void setMain(BundleInfo info);
    // Back to the embedded values.
    static void resetMain();

    // The identifier, "" when the bundle has none (callers treat that as "no identifier").
    std::string bundleIdentifier() const;
    // The short version text ("1.0.0"), "" when absent or not a text.
    std::string shortVersion() const;
    // The build version text ("42"), "" when absent or not a text.
    std::string buildVersion() const;

    // The raw entry under `key`, nullptr when there is none.
    const InfoValue* object(std::string_view key) const;
    // Typed access to the information keys ("BASE_API_KEY", ...). Each returns nothing when the
    // key is absent or holds a value of another type; no conversion between types happens here.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;

    const InfoValue::Dictionary& entries() const { return entries_; }

private:
    InfoValue::Dictionary entries_;
};

}  // namespace platform
