#pragma once

#include <array>

#include "Modules/EditTitles/SavedEffect.h"

namespace tessaloom {

// The glow effect as the saved session keeps it: the shared shape and radius.
struct SavedGlowEffect : SavedEffect<SavedGlowEffect> {
    double radius = 0;
    static auto ownNumbers() {
        return std::array{OwnNumber{"radius", &SavedGlowEffect::radius}};
    }

    friend bool operator==(const SavedGlowEffect&, const SavedGlowEffect&) = default;
};

}  // namespace tessaloom
