/*
 * Turns a route into the page widget to push, handing the caller ownership.
 */
#include "Modules/SectionDetails/UI/SectionDetailsRoutingViews.h"

#include <QLabel>

#include "Modules/CategoryDetails/UI/CategoryDetailsContainer.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/AppState.h"

namespace tessaloom {

SectionDetailsRoutingViews::Destination SectionDetailsRoutingViews::view(const Route& route) const {
    const auto alive = store.lock();
    // With the store gone, an empty label stands in, so the caller still gets a widget. Below, a
    // route without a plugin id must hold a category id.
    if (!alive) return std::make_unique<QLabel>();
    if (const auto* plugin = std::get_if<Plugin::Id>(&route.value)) return std::make_unique<PluginDetailsContainer>(alive, *plugin);
    return std::make_unique<CategoryDetailsContainer>(alive, std::get<Category::Id>(route.value));
}

}  // namespace tessaloom
