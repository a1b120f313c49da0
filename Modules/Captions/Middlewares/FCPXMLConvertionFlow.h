#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The FCPXML export is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct FCPXMLConvertionFlow {
    static FCPXMLConvertionFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const FCPXMLConvertionFlow&, const FCPXMLConvertionFlow&) = default;
};

}  // namespace tessaloom
