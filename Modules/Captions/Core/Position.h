#pragma once

namespace captions {

// Where a title sits, in units of a centred title frame 1080 high (the renderer and the export scale
// to the real frame). Positive y is up. z is carried along untouched.
struct Position {
    double x = 0;
    double y = 0;
    double z = 0;

    friend constexpr bool operator==(const Position&, const Position&) = default;
};

}  // namespace captions
