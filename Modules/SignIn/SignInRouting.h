#pragma once

namespace tessaloom {

// The sign-in screen's routes. Its views are empty: the switches to sign-up and to the password reset
// go through the auth switcher's actions, not through this routing (the views: UI/SignInRoutingViews).
struct SignInRouting {
    enum class Route { signUp, forgotPassword };
};

}  // namespace tessaloom
