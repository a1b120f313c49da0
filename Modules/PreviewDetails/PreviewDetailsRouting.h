#pragma once

namespace tessaloom {

// The preview page's one route. Nothing on the page navigates with it; its view is the localised
// "Some" (the views: UI/PreviewDetailsRoutingViews).
struct PreviewDetailsRouting {
    enum class Route { some };
};

}  // namespace tessaloom
