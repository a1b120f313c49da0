#pragma once

namespace tessaloom {

// The password-reset screen's routing: one route that nothing presents (its view is an empty text);
// the way back to sign-in goes through the auth switcher's action.
struct ForgotPasswordRouting {
    enum class Route { welcome };
};

}  // namespace tessaloom
