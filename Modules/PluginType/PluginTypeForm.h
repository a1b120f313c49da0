#pragma once

#include <optional>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginType.h"
#include "Modules/PluginType/PluginTypeCategoriesFlow.h"
#include "Modules/PluginType/PluginTypePluginsFlow.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the plugin type screen holds: the type it shows and the order its plugins are listed in, the
// identifiers of its loaded plugins and categories in display order with their paging positions (25
// a page each), and its alert. The entities live in AllPlugins and AllCategories. Only the plugin
// list raises the alert; a failed category page just ends that list's loading.
struct PluginTypeForm {
    static constexpr int perPage = 25;

    PluginType type = PluginType::title;
    PluginSortedType sortBy = PluginSortedType::newest;
    unaflow::Paginator<Plugin, ::Flows::Id> paginatorPlugins{PluginTypePluginsFlow::id(), perPage, false, 1};
    unaflow::Paginator<Category, ::Flows::Id> paginatorCategories{PluginTypeCategoriesFlow::id(), perPage, false, 1};
    unaflow::AlertBuilder::AlertStatus alert;

    static PluginTypeForm initial() { return {}; }

    // The paginators first, then an error or an alert status of the plugin list, then ResetForm.
    void reduce(const unaflow::AnyAction& action);

    // The page to ask for when a grid's end comes into view, or none: the shared paging rule.
    std::optional<int> nextPluginsPage(const PluginTypePluginsFlow& flow) const;
    std::optional<int> nextCategoriesPage(const PluginTypeCategoriesFlow& flow) const;

    friend bool operator==(const PluginTypeForm&, const PluginTypeForm&) = default;
};

// The paths the screen writes through field updates.
namespace PluginTypeFormFields {
inline auto type() { return UNAFLOW_FIELD(PluginTypeForm, type); }
inline auto sortBy() { return UNAFLOW_FIELD(PluginTypeForm, sortBy); }
inline auto alert() { return UNAFLOW_FIELD(PluginTypeForm, alert); }
}  // namespace PluginTypeFormFields

}  // namespace tessaloom
