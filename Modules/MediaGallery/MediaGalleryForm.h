#pragma once

#include <optional>

#include "Code/Common/Models/PluginPreview.h"
#include "Code/Common/Models/PluginPreviewSection.h"
#include "Modules/MediaGallery/MediaGalleryFlow.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the media gallery holds: the media section it shows, the identifiers of that section's loaded
// previews in display order with the paging position (25 a page), and its alert. The previews
// themselves live in AllPluginPreviews. The screen writes the section through a field update when it
// opens and resets the form when it closes, so a second gallery never starts with the first one's
// previews.
struct MediaGalleryForm {
    static constexpr int perPage = 25;

    std::optional<PluginPreviewSection::Id> id;
    unaflow::Paginator<PluginPreview, ::Flows::Id> paginator{MediaGalleryFlow::id(), perPage, false, 1};
    unaflow::AlertBuilder::AlertStatus alert;

    static MediaGalleryForm initial() { return {}; }

    // The paginator first, then the first of: an error for the gallery (a failure alert), an alert
    // status for the gallery, the form's reset (a fresh form with a new alert identifier).
    void reduce(const unaflow::AnyAction& action);

    // The page to ask for when the grid's end comes into view, or none: the shared paging rule.
    std::optional<int> nextPage(const MediaGalleryFlow& flow) const;

    friend bool operator==(const MediaGalleryForm&, const MediaGalleryForm&) = default;
};

// The paths the screen writes through field updates.
namespace MediaGalleryFormFields {
inline auto id() { return UNAFLOW_FIELD(MediaGalleryForm, id); }
inline auto alert() { return UNAFLOW_FIELD(MediaGalleryForm, alert); }
}  // namespace MediaGalleryFormFields

}  // namespace tessaloom
