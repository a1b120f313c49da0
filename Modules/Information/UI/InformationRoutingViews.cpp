/*
 * Makes a new widget for a route of the information screen and passes its ownership to the caller;
 * a value outside the enumeration gives null.
 */
#include "Modules/Information/UI/InformationRoutingViews.h"

#include "Modules/Licenses/UI/LicensesContainer.h"
#include "Modules/Root/AppStore.h"

namespace tessaloom {

InformationRoutingViews::Destination InformationRoutingViews::view(const Route& route) const {
    switch (route) {
        case Route::licenses:
            return std::make_unique<LicensesContainer>(appStore());
    }
    return nullptr;
}

}  // namespace tessaloom
