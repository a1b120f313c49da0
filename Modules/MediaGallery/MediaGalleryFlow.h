#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The media gallery is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct MediaGalleryFlow {
    static MediaGalleryFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const MediaGalleryFlow&, const MediaGalleryFlow&) = default;
};

}  // namespace tessaloom
