#pragma once

namespace tessaloom {

// The sign-up screen's routing: one route that nothing presents (its view is an empty text); the
// switch to sign-in goes through the auth switcher's action.
struct SignUpRouting {
    enum class Route { welcome };
};

}  // namespace tessaloom
