#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The plugin download is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct DownloadForm {
    static DownloadForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const DownloadForm&, const DownloadForm&) = default;
};

}  // namespace tessaloom
