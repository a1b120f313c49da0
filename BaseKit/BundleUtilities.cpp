/*
 * Reads the version and build number from a bundle's entries and joins them for display. An entry
 * that is absent or not text gets a fallback, and leadingInteger turns the build text into a
 * number without failing.
 */
#include "BaseKit/BundleUtilities.h"

#include <charconv>
#include <limits>

namespace basekit {

// Skips white space, takes one optional sign and reads digits up to the first other character: "
// 42b" gives 42, "1.2.3" gives 1 and "abc" gives 0.
std::int32_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!saturated) {
            value = value * 10 + (text[i] - '0');
            // The limit is one above the int32 maximum so that "-2147483648" stays exact. Past it,
            // digits are still consumed but no longer added, which keeps the 64-bit value from
            // overflowing.
            if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) saturated = true;
        }
    }
    if (negative) value = -value;
    if (saturated || value > std::numeric_limits<std::int32_t>::max()) {
        return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string appVersion(const platform::BundleInfo& bundle) {
    const auto* entry = bundle.object(platform::BundleInfo::shortVersionKey);
    if (entry == nullptr || entry->text() == nullptr) return {};
    return *entry->text();
}

std::int32_t buildNumber(const platform::BundleInfo& bundle) {
    const auto* entry = bundle.object(platform::BundleInfo::versionKey);
    // The "1" stands in only for an absent or non-text entry; text without leading digits gives 0.
    const std::string text = entry != nullptr && entry->text() != nullptr ? *entry->text() : std::string("1");
    return leadingInteger(text);
}

std::string appVersionWithBuildNumber(const platform::BundleInfo& bundle) {
    // The longest int32 text, "-2147483648", has 11 characters, so 16 suffice.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, buildNumber(bundle));
    return appVersion(bundle) + " (" + std::string(buffer, result.ptr) + ")";
}

}  // namespace basekit
