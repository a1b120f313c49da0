/*
 * Builds the screen for a captions route; the caller owns the returned widget.
 */
#include "Modules/Captions/UI/CaptionsRouting.h"

#include "Modules/EditTitles/UI/EditTitlesScreen.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsContrainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/SelectFile/UI/SelectFileScreen.h"

namespace tessaloom {

CaptionsRouting::Destination CaptionsRouting::view(const Route& route) const {
    switch (route.kind) {
        case Route::Kind::editTitles:
            // A route without captions opens the titles editor on a default CaptionsInfo.
            return makeEditTitlesScreen(route.captions.value_or(CaptionsInfo{}));
        case Route::Kind::selectFile:
            return makeSelectFileScreen();
        case Route::Kind::generateCaptions:
            return std::make_unique<GenerateCaptionsContrainer>(appStore());
    }
    // Reached when the kind matches no case, so callers can receive a null pointer.
    return nullptr;
}

}  // namespace tessaloom
