#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/Section.h"

namespace tessaloom {

// The screens the main catalog pushes. Only the route values live here; the view factory belongs
// to the catalog's widgets.
struct MainCatalogRouting {
    class Route {
    public:
        static Route pluginDetails(Plugin::Id id) { return Route(id); }
        static Route categoryDetails(Category::Id id) { return Route(id); }
        static Route sectionDetails(Section::Id id) { return Route(id); }

        const std::variant<Plugin::Id, Category::Id, Section::Id>& value() const { return value_; }

        // "pluginDetails-42", "categoryDetails-7", "sectionDetails-3": equality and hashing go by it.
        std::string id() const;
        std::string description() const { return "Route(" + id() + ")"; }

        friend bool operator==(const Route& a, const Route& b) { return a.id() == b.id(); }

    private:
        template <class Identifier>
        explicit Route(Identifier id) : value_(id) {}

        std::variant<Plugin::Id, Category::Id, Section::Id> value_;
    };
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::MainCatalogRouting::Route> {
    std::size_t operator()(const tessaloom::MainCatalogRouting::Route& route) const noexcept {
        return std::hash<std::string>{}(route.id());
    }
};
