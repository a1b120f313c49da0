#pragma once

namespace tessaloom {

// The widget-free arithmetic of a rendered title frame of W by H pixels. Every input that is NaN or
// infinite counts as 0, so a bad number never reaches the painter.
struct TitleFrameGeometry {
    // A finite value, or 0.
    static double finite(double value);

    // Frame units to pixels: H / 1080.
    static double scaleFactor(double canvasHeight);

    // The title's move and depth: a scale of 1 + z / 1000 about the frame's centre, then a move of
    // W / 1920 x x pixels right and H / 1080 x y pixels up (y is negated for the top-left origin).
    struct Placement {
        double scale = 1;
        double dx = 0;
        double dy = 0;
    };
    static Placement placement(double canvasWidth, double canvasHeight, double x, double y, double z);

    // The corner radius of the background box: `roundness` percent of 1.4 x half its shorter side,
    // capped at half the shorter side; 0 for a roundness of 0 or less.
    static double boxCornerRadius(double boxWidth, double boxHeight, double roundness);

    // The drop shadow's move in pixels for a distance and an angle in degrees counter-clockwise from
    // the positive x axis, in top-left coordinates (90 degrees moves up, so dy is negative).
    struct Offset {
        double dx = 0;
        double dy = 0;
    };
    static Offset shadowOffset(double distance, double angleDegrees);
};

}  // namespace tessaloom
