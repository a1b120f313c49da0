#pragma once

#include <optional>
#include <string>

namespace tessaloom {

// The plugin page's numbers, from the page width W (points) and the measured widths.
struct PluginDetailsLayout {
    // At or below it the page is compact; at or above it regular (exactly 1200 flips either way).
    static constexpr double compactThreshold = 1200;
    // From this page width on the plugin's name is drawn large.
    static constexpr double largeNameWidth = 1500;
    static constexpr int nameSize = 38;
    static constexpr int largeNameSize = 50;

    // 0.48 × W, kept within 400…774.
    static double videoWidth(double pageWidth);
    // 0.48 × W × 0.57, unbounded: the description column and the tutorial text keep this height
    // whether or not a video shows.
    static double videoHeight(double pageWidth);
    // The gap between a video and its text column: 0.05 × videoWidth, kept within 20…40.
    static double rowSpacing(double videoWidth);
    static int nameFontSize(double pageWidth);

    // The compact flag after a size report of the description block `width` wide: a compact page
    // turns regular from 1200 on, a regular page compact up to 1200.
    static bool compactAfterReport(bool isCompact, double width);

    // A video link the page shows a player for: a non-empty text that is a valid address (the player
    // itself decides whether it can play it). Nothing for anything else: the page shows no video.
    static std::optional<std::string> videoAddress(const std::string& text);
};

// The page's parts that move between two places when the compact flag changes; raw values are the
// case names, and only those exact texts make a value.
enum class PluginDetailsNamespaceId { installArea, userGuideButton, contactSupportButton };

std::optional<PluginDetailsNamespaceId> namespaceIdFromRawValue(const std::string& text);
std::string rawValue(PluginDetailsNamespaceId id);

}  // namespace tessaloom
