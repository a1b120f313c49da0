#pragma once

#include <functional>
#include <memory>

#include "Platform/LocationProvider.h"

namespace unaflow {

// Makes the location provider of one subscription of a location effect.
using LocationProviderFactory = std::function<std::shared_ptr<platform::LocationProvider>()>;

// The provider of the platform: on Linux a NullLocationProvider (off, not determined, silent).
LocationProviderFactory defaultLocationProviderFactory();

}  // namespace unaflow
