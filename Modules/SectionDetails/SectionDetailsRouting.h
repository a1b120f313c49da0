#pragma once

#include <variant>

#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

// Where the section page sends the user: a category's page or a plugin's page, both pushed. The views
// are made on the widget side.
struct SectionDetailsRouting {
    struct Route {
        std::variant<Plugin::Id, Category::Id> value;

        static Route pluginDetails(Plugin::Id id) { return Route{id}; }
        static Route categoryDetails(Category::Id id) { return Route{id}; }

        friend bool operator==(const Route&, const Route&) = default;
    };
};

}  // namespace tessaloom
