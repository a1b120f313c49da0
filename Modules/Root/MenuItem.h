#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "AccessibilityIds/SideBar.h"
#include "Modules/Root/RootRouting.h"

namespace tessaloom {

// An entry of the side bar: its title (already localised), its icons when plain and when selected
// (asset names), the root route it selects, the source of its accessibility identifier and, for an
// entry that opens something instead of selecting its route, the action a click runs.
struct MenuItem {
    // Names the entry by the route it opens; equal and hashed by the route's identifier.
    struct Id {
        RootRouting::Route value;

        std::string description() const { return "Id(value: " + value.id() + ")"; }

        friend bool operator==(const Id&, const Id&) = default;
    };

    std::string title;
    std::string image;
    std::string imageFilled;
    RootRouting::Route route;
    AccessibilityIds::SideBar accesibility;
    std::function<void()> customAction;

    Id id() const { return Id{route}; }
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::MenuItem::Id> {
    std::size_t operator()(const tessaloom::MenuItem::Id& id) const noexcept {
        return std::hash<std::string>{}(id.value.id());
    }
};
