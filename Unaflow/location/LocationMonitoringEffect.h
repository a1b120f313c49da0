#pragma once

#include <functional>

#include "Platform/LocationProvider.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/location/LocationProviderFactory.h"

namespace unaflow::Effects {

// Starts location updates and reports each valid position as Actions::DidUpdateUserLocation,
// synchronously on the thread the provider calls back on. Of an update with several positions only
// the last is sent; a position whose coordinate is not valid is dropped. Each subscription owns its
// own provider from `providerFactory`, adjusted by the configuration before updates start;
// cancelling stops the updates and nothing is sent afterwards. The stream never ends and never fails.
struct LocationMonitoringEffect {
    using Configure = std::function<void(platform::LocationProvider&)>;

    unaflow::LocationProviderFactory providerFactory;

    explicit LocationMonitoringEffect(Configure configure = {},
                                      unaflow::LocationProviderFactory factory = unaflow::defaultLocationProviderFactory());

    // Sets the provider's distance filter to `metres` and nothing else.
    static LocationMonitoringEffect distanceFilter(double metres,
                                                   unaflow::LocationProviderFactory factory = unaflow::defaultLocationProviderFactory());

    unaflow::EffectStream upstream() const;

private:
    Configure locationManagerConfigurator;
};

}  // namespace unaflow::Effects
