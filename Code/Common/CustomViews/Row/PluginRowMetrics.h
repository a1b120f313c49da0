#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessaloom {

// The layout numbers of the two plugin cards. The medium card's preview follows the card's width
// within bounds; the large card's takes a share of it with no bound and a fixed height.
struct PluginRowMetrics {
    int height = 0;
    int padding = 0;
    int spacing = 0;  // between the preview and the texts
    double previewShare = 0;
    std::optional<int> previewMinimum;
    std::optional<int> previewMaximum;
    int previewHeight = 0;
    int previewCornerRadius = 20;
    int imageRequestWidth = 0;  // the size the picture is asked for
    int imageRequestHeight = 0;
    int descriptionLines = 0;
    int descriptionHeight = 0;
    int descriptionBottom = 0;
    int cornerRadius = 30;

    static const PluginRowMetrics& medium() {
        static const PluginRowMetrics metrics{200, 14, 18, 0.37, 172, 222, 172, 20, 172, 172, 2, 48, 12, 30};
        return metrics;
    }
    static const PluginRowMetrics& large() {
        static const PluginRowMetrics metrics{286, 16, 26, 0.54, std::nullopt, std::nullopt, 256, 20, 428, 254, 3, 72, 17, 30};
        return metrics;
    }

    // The preview's width on a card `cardWidth` wide, rounded to whole points.
    int previewWidth(int cardWidth) const {
        double width = previewShare * std::max(0, cardWidth);
        if (previewMinimum) width = std::max(width, static_cast<double>(*previewMinimum));
        if (previewMaximum) width = std::min(width, static_cast<double>(*previewMaximum));
        return static_cast<int>(std::lround(width));
    }
};

}  // namespace tessaloom
