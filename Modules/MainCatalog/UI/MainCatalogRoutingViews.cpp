/*
 * Maps a catalog route to a newly made screen, choosing the container by the type of id the route
 * carries.
 */
#include "Modules/MainCatalog/UI/MainCatalogRoutingViews.h"

#include <QLabel>

#include "Modules/CategoryDetails/UI/CategoryDetailsContainer.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/AppState.h"
#include "Modules/SectionDetails/UI/SectionDetailsContainer.h"

namespace tessaloom {

namespace {

// Joins several lambdas into one overloaded callable for std::visit.
template <class... F>
struct MainCatalogRouteVisitor : F... {
    using F::operator()...;
};

}  // namespace

MainCatalogRoutingViews::Destination MainCatalogRoutingViews::view(const Route& route) const {
    const auto alive = store.lock();
    // With the store gone there is nothing to show, so the caller gets an empty label rather than
    // null.
    if (!alive) return std::make_unique<QLabel>();
    // A route alternative without a matching lambda here fails to compile.
    return std::visit(MainCatalogRouteVisitor{
                          [&alive](const Plugin::Id& id) -> Destination { return std::make_unique<PluginDetailsContainer>(alive, id); },
                          [&alive](const Category::Id& id) -> Destination {
                              return std::make_unique<CategoryDetailsContainer>(alive, id);
                          },
                          [&alive](const Section::Id& id) -> Destination {
                              return std::make_unique<SectionDetailsContainer>(alive, id);
                          },
                      },
                      route.value());
}

}  // namespace tessaloom
