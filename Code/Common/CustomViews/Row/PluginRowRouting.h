#pragma once

namespace tessaloom {

// Where a plugin card can send the user: only the sign-in sheet, which a signed-out tap on the install
// control opens. The sheet's screen is made on the widget side (PluginRowRoutingViews).
struct PluginRowRouting {
    enum class Route { signIn };
};

}  // namespace tessaloom
