#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Modules/Root/RootRouting.h"

namespace tessaloom {

// An entry of the side bar.
struct MenuItem {
    // Names the entry by the route it opens; equal and hashed by the route's identifier.
    struct Id {
        RootRouting::Route value;

        std::string description() const { return "Id(value: " + value.id() + ")"; }

        friend bool operator==(const Id&, const Id&) = default;
    };
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::MenuItem::Id> {
    std::size_t operator()(const tessaloom::MenuItem::Id& id) const noexcept {
        return std::hash<std::string>{}(id.value.id());
    }
};
