#pragma once

#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/location/LocationProviderFactory.h"

namespace unaflow::Effects {

// Reports whether location services are on and what the application may do with the user's
// location: once when subscribed, and again after every authorization change, as
// Actions::DidUpdateLocationAccess. It never asks the user for permission.
//
// Each subscription owns its own provider from `providerFactory`. Status and accuracy are read when
// the change is seen; whether services are on is asked in a block on unaflow::globalQueue(), which
// also delivers the action (never on the caller's or the provider's thread). A block that runs after
// the subscription was cancelled or released sends nothing. The stream never ends and never fails.
//
// Our publishers ask for unlimited demand, so the one request is made at subscription; the demand of
// zero that would hold the first answer back cannot arise.
struct LocationAccessEffect {
    unaflow::LocationProviderFactory providerFactory;

    explicit LocationAccessEffect(unaflow::LocationProviderFactory factory = unaflow::defaultLocationProviderFactory());

    unaflow::EffectStream upstream() const;
};

}  // namespace unaflow::Effects
