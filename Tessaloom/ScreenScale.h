#pragma once

namespace tessaloom {

// Device pixels per point of the primary screen, read anew at each call (a screen can be changed or
// rescaled while the application runs); 1 without a screen.
double primaryScreenScale();

// Makes primaryScreenScale() the media resources' screen scale (images are asked for at the size the
// screen shows them).
void installScreenScaleProvider();

}  // namespace tessaloom
