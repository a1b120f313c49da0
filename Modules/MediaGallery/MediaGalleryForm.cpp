/*
 * Applies store actions to the gallery's form and works out the next page from its paginator and
 * flow.
 */
#include "Modules/MediaGallery/MediaGalleryForm.h"

#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void MediaGalleryForm::reduce(const unaflow::AnyAction& action) {
    // Stands outside the chain below, so the paginator sees every action.
    unaflow::reducePart(paginator, action);
    const auto galleryId = MediaGalleryFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == galleryId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == galleryId) alert = update->status;
    } else if (action.is<unaflow::Actions::ResetForm<MediaGalleryForm>>()) {
        *this = initial();
    }
}

std::optional<int> MediaGalleryForm::nextPage(const MediaGalleryFlow& flow) const {
    return unaflow::nextPage(paginator, flow.value);
}

}  // namespace tessaloom
