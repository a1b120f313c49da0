#pragma once

#include <array>

#include "Modules/EditTitles/SavedEffect.h"

namespace tessaloom {

// The face effect as the saved session keeps it: the shared shape alone.
struct SavedFaceEffect : SavedEffect<SavedFaceEffect> {
    static std::array<OwnNumber, 0> ownNumbers() { return {}; }

    friend bool operator==(const SavedFaceEffect&, const SavedFaceEffect&) = default;
};

}  // namespace tessaloom
