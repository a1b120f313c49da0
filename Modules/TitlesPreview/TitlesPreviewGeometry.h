#pragma once

#include "Modules/Captions/Core/Resolution.h"

namespace tessaloom {

// Where the titles preview draws, in layout points, for the space it is given: the preview area takes
// 0.55 of the height; the canvas is the largest 16:9 rectangle that fits into it (for the vertical
// frame, 9:16 of the area's height, whatever the width); the black box is the canvas 22 points
// narrower, and the title picture, laid out at the full canvas, is cut to it.
struct TitlesPreviewGeometry {
    static constexpr double previewShare = 0.55;
    static constexpr double boxInset = 22;

    double previewHeight = 0;
    double canvasWidth = 0;
    double canvasHeight = 0;
    double boxWidth = 0;  // canvasWidth - boxInset, never below 0

    // True when nothing can be drawn: the title is then not rendered at all.
    bool isEmpty() const { return canvasWidth <= 0 || canvasHeight <= 0; }

    // A width or height of 0, below 0 or not finite gives an empty geometry. A resolution outside the
    // enumeration (a corrupted session) is taken as the landscape frame.
    static TitlesPreviewGeometry make(double width, double height, captions::Resolution resolution);

    struct PixelSize {
        int width = 0;
        int height = 0;
        friend bool operator==(const PixelSize&, const PixelSize&) = default;
    };
    // The frame the renderer draws: 3840 x 2160, or 2160 x 3840 for the vertical frame.
    static PixelSize canvasPixelSize(captions::Resolution resolution);
};

}  // namespace tessaloom
