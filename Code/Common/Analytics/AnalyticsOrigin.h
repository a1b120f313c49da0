#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaloom {

// Where the user started a plugin install or uninstall.
enum class AnalyticsOrigin { pluginDetails, globalRow, userLibrary };

inline constexpr std::array<AnalyticsOrigin, 3> allAnalyticsOrigins{AnalyticsOrigin::pluginDetails,
                                                                    AnalyticsOrigin::globalRow, AnalyticsOrigin::userLibrary};

std::string_view rawValue(AnalyticsOrigin origin);
// Exact match; none for anything else.
std::optional<AnalyticsOrigin> analyticsOriginFromRawValue(std::string_view raw);
std::string describe(AnalyticsOrigin origin);

}  // namespace tessaloom
