#pragma once

#include <memory>

#include <QWidget>

#include "Modules/MediaGallery/MediaGalleryRouting.h"

namespace tessaloom {

// The views of the media gallery's routes: a preview's route builds its PreviewDetailsContainer on the
// application's store (appStore()). The container's dismissal closes the sheet it is shown in: the
// dialog that is its window when the close button or Esc is used.
struct MediaGalleryRoutingViews {
    using Route = MediaGalleryRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
