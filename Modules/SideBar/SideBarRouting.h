#pragma once

namespace tessaloom {

// The side bar opens no screen of its own: its routing has the one route `some`, which shows nothing.
struct SideBarRouting {
    enum class Route { some };
};

}  // namespace tessaloom
