/*
 * Fits the canvas into the preview's share of the space and names the pixel frame for the same
 * resolution. Both functions branch on the same value, so shape and frame agree.
 */
#include "Modules/TitlesPreview/TitlesPreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace tessaloom {

TitlesPreviewGeometry TitlesPreviewGeometry::make(double width, double height, captions::Resolution resolution) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return {};
    TitlesPreviewGeometry geometry;
    geometry.previewHeight = height * previewShare;
    const double available = geometry.previewHeight;
    if (resolution == captions::Resolution::verticalUltraHD) {
        geometry.canvasHeight = available;
        geometry.canvasWidth = available * 9.0 / 16.0;
    } else if (available < width * 9.0 / 16.0) {
        // Height is the limit: 1600 by 1000 leaves 550, less than 900, so the canvas is about 978
        // by 550.
        geometry.canvasHeight = available;
        geometry.canvasWidth = available * 16.0 / 9.0;
    } else {
        // Width is the limit: 800 by 1000 gives 800 by 450.
        geometry.canvasWidth = width;
        geometry.canvasHeight = width * 9.0 / 16.0;
    }
    geometry.boxWidth = std::max(0.0, geometry.canvasWidth - boxInset);
    return geometry;
}

TitlesPreviewGeometry::PixelSize TitlesPreviewGeometry::canvasPixelSize(captions::Resolution resolution) {
    if (resolution == captions::Resolution::verticalUltraHD) return {2160, 3840};
    return {3840, 2160};
}

}  // namespace tessaloom
