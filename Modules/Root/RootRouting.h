#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tessaloom {

// The screens the root window can show. The routes are values of the logic layer; the screen each
// one builds comes from the widget layer's factory.
struct RootRouting {
    // One screen of the window. Routes are equal, and hash alike, when their identifiers are equal:
    // "search-" followed by the query, or the fixed text of the case (case-sensitive; "Auth" and
    // "Profile" begin with a capital).
    class Route {
    public:
        enum class Case { search, auth, mainCatalog, titles, effects, transactions, myLibrary, settings, help, headerBar,
                          userProfile, sideBar };

        static Route search(std::string query) { return Route(Case::search, std::move(query)); }
        static Route auth() { return Route(Case::auth); }
        static Route mainCatalog() { return Route(Case::mainCatalog); }
        static Route titles() { return Route(Case::titles); }
        static Route effects() { return Route(Case::effects); }
        static Route transactions() { return Route(Case::transactions); }
        static Route myLibrary() { return Route(Case::myLibrary); }
        static Route settings() { return Route(Case::settings); }
        static Route help() { return Route(Case::help); }
        static Route headerBar() { return Route(Case::headerBar); }
        static Route userProfile() { return Route(Case::userProfile); }
        static Route sideBar() { return Route(Case::sideBar); }

        Case kind() const { return kind_; }
        // The search text; empty for every other case.
        const std::string& query() const { return query_; }
        std::string id() const;

        std::string description() const { return "Route(" + id() + ")"; }

        friend bool operator==(const Route& a, const Route& b) { return a.id() == b.id(); }

    private:
        explicit Route(Case kind, std::string query = {}) : kind_(kind), query_(std::move(query)) {}

        Case kind_;
        std::string query_;
    };
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::RootRouting::Route> {
    std::size_t operator()(const tessaloom::RootRouting::Route& route) const noexcept {
        return std::hash<std::string>{}(route.id());
    }
};
