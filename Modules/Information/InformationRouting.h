#pragma once

namespace tessaloom {

// Where the information screen sends the user: the licences, pushed over its list. The view is made
// on the widget side.
struct InformationRouting {
    enum class Route { licenses };
};

}  // namespace tessaloom
