/*
 * Maps install origins to their raw texts and back.
 */
#include "Code/Common/Analytics/AnalyticsOrigin.h"

namespace tessaloom {

std::string_view rawValue(AnalyticsOrigin origin) {
    switch (origin) {
    case AnalyticsOrigin::pluginDetails: return "plugin_details";
    case AnalyticsOrigin::globalRow: return "global_row";
    case AnalyticsOrigin::userLibrary: return "user_library";
    }
    // Only a value outside the enumerators gets here.
    return "plugin_details";
}

std::optional<AnalyticsOrigin> analyticsOriginFromRawValue(std::string_view raw) {
    // Searching through rawValue keeps both directions in step: "global_row" finds globalRow. A
    // new origin must also join allAnalyticsOrigins to be found.
    for (const AnalyticsOrigin origin : allAnalyticsOrigins) {
        if (rawValue(origin) == raw) return origin;
    }
    return std::nullopt;
}

std::string describe(AnalyticsOrigin origin) { return std::string(rawValue(origin)); }

}  // namespace tessaloom
