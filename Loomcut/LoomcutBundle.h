#pragma once

#include "Platform/BundleInfo.h"

namespace tessaloom::loomcut {

// Loomcut's bundle: the build's embedded entries with Loomcut's own identifier (the CMake cache
// variable LOOMCUT_BUNDLE_IDENTIFIER), which names its support folder and its standard defaults, and
// its name "Loomcut". main() makes it the main bundle first thing.
platform::BundleInfo bundle();

}  // namespace tessaloom::loomcut
