#pragma once

namespace tessaloom {

// The profile screen's routes: the three sheets that edit the account (the views:
// UI/UserProfileRoutingViews).
struct UserProfileRouting {
    enum class Route { updateName, updateEmail, updatePassword };
};

}  // namespace tessaloom
