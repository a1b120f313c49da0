#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The media gallery is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct MediaGalleryForm {
    static MediaGalleryForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const MediaGalleryForm&, const MediaGalleryForm&) = default;
};

}  // namespace tessaloom
