#pragma once

#include <array>

#include "Modules/EditTitles/SavedEffect.h"

namespace tessaloom {

// The outline effect as the saved session keeps it: the shared shape and width.
struct SavedOutlineEffect : SavedEffect<SavedOutlineEffect> {
    double width = 0;
    static auto ownNumbers() {
        return std::array{OwnNumber{"width", &SavedOutlineEffect::width}};
    }

    friend bool operator==(const SavedOutlineEffect&, const SavedOutlineEffect&) = default;
};

}  // namespace tessaloom
