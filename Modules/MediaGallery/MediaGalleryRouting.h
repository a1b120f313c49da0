#pragma once

#include <string>

#include "Code/Common/Models/PluginPreview.h"

namespace tessaloom {

// The one way out of the media gallery: the preview page of one of its previews, shown in a sheet over
// the gallery (the views: UI/MediaGalleryRoutingViews).
struct MediaGalleryRouting {
    struct Route {
        PluginPreview::Id previewDetails;

        static Route previewDetailsOf(PluginPreview::Id id) { return Route{id}; }
        std::string description() const { return "previewDetails(" + std::to_string(previewDetails.value) + ")"; }

        friend bool operator==(const Route&, const Route&) = default;
    };
};

}  // namespace tessaloom
