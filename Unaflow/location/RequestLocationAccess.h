#pragma once

#include <string>

#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

// Asks UserLocationFlow to move to requestPermissions. Nothing in the applications sends it.
struct RequestLocationAccess {
    std::string description() const { return unaflow::RecordDescription("RequestLocationAccess").str(); }
    friend bool operator==(const RequestLocationAccess&, const RequestLocationAccess&) { return true; }
};

}  // namespace unaflow::Actions
