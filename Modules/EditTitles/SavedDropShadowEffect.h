#pragma once

#include <array>

#include "Modules/EditTitles/SavedEffect.h"

namespace tessaloom {

// The drop-shadow effect as the saved session keeps it: the shared shape and distance and angle.
struct SavedDropShadowEffect : SavedEffect<SavedDropShadowEffect> {
    double distance = 0;
    double angle = 0;
    static auto ownNumbers() {
        return std::array{OwnNumber{"distance", &SavedDropShadowEffect::distance},
                          OwnNumber{"angle", &SavedDropShadowEffect::angle}};
    }

    friend bool operator==(const SavedDropShadowEffect&, const SavedDropShadowEffect&) = default;
};

}  // namespace tessaloom
