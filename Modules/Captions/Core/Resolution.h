#pragma once

#include <array>

namespace captions {

// The title frame: landscape 4K (3840 x 2160) or its portrait counterpart (2160 x 3840).
// It has no raw value; the saved session stores the case names.
enum class Resolution { ultraHD, verticalUltraHD };

// Every case, in declaration order.
inline constexpr std::array<Resolution, 2> allResolutions{Resolution::ultraHD, Resolution::verticalUltraHD};

}  // namespace captions
