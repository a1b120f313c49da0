#pragma once

#include <optional>
#include <vector>

#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginPreviewSection.h"
#include "Modules/PluginDetails/PluginDetailsFlow.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// What the plugin page holds of its own: which plugin it shows, the plugins recommended with it, its
// alert and the identifiers of its media sections, page by page. The plugin, the sections and the
// recommended plugins themselves live in the entity forms. One page's state exists at a time: opening
// a recommended plugin reuses it.
struct PluginDetailsForm {
    static constexpr int sectionsPerPage = 25;

    std::optional<Plugin::Id> plugin;
    std::vector<Plugin::Id> recommendations;
    unaflow::AlertBuilder::AlertStatus alert;
    unaflow::Paginator<PluginPreviewSection, ::Flows::Id> paginator{PluginDetailsFlow::id(), sectionsPerPage, false, 1};

    static PluginDetailsForm initial() { return {}; }

    // The paginator first, then the first of: an error for the page (a failure alert), an alert
    // status for the page, LoadPluginDetails (any plugin), the page's recommended plugins, the reset.
    void reduce(const unaflow::AnyAction& action);

    // The section page to ask for when the list's end comes into view, or none: the shared paging
    // rule, with the page's flow standing for the page the paginator is on.
    std::optional<int> nextPage(const PluginDetailsFlow& flow) const;

    friend bool operator==(const PluginDetailsForm&, const PluginDetailsForm&) = default;
};

}  // namespace tessaloom
