#pragma once

namespace tessaloom {

// The direction a numeric input edits: one of the three axes or all of them at once.
enum class Axis { x, y, z, all };

}  // namespace tessaloom
