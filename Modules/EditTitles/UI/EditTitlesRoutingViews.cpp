#include "Modules/EditTitles/UI/EditTitlesRoutingViews.h"

#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

EditTitlesRoutingViews::Destination EditTitlesRoutingViews::view(const Route& route) const {
    switch (route) {
        case Route::subtitlesList:
            return std::make_unique<StandInScreen>(QStringLiteral("Cues"), QStringLiteral("The cue list comes here."));
        default:
            return std::make_unique<StandInScreen>(QStringLiteral("Edit titles"),
                                                   QStringLiteral("This panel of the edit-titles screen comes here."));
    }
}

}  // namespace tessaloom
