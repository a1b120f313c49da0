#pragma once

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

// Where the category page sends the user: a plugin's page, pushed. The view is made on the widget side.
struct CategoryDetailsRouting {
    struct Route {
        Plugin::Id pluginId;

        static Route pluginDetails(Plugin::Id id) { return Route{id}; }

        friend bool operator==(const Route&, const Route&) = default;
    };
};

}  // namespace tessaloom
