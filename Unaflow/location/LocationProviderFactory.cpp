/*
 * Supplies the default factory, which makes a new NullLocationProvider on each call.
 */
#include "Unaflow/location/LocationProviderFactory.h"

#include "Platform/NullLocationProvider.h"

namespace unaflow {

LocationProviderFactory defaultLocationProviderFactory() {
    return [] { return std::make_shared<platform::NullLocationProvider>(); };
}

}  // namespace unaflow
