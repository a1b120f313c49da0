#pragma once

#include <optional>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/CategoryDetails/CategoryDetailsFlow.h"
#include "Modules/CategoryDetails/CategoryDetailsRouting.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the category page holds: the category it shows and the sort order it is listed in, the
// identifiers of its loaded plugins in display order with the paging position (25 a page), its alert
// and the plugin page it has pushed. The plugins themselves live in AllPlugins. The screen writes the
// category and the sort order through field updates, each followed by a request for page 1.
struct CategoryDetailsForm {
    static constexpr int perPage = 25;

    std::optional<Category::Id> id;
    PluginSortedType sortedType = PluginSortedType::newest;
    unaflow::Paginator<Plugin, ::Flows::Id> paginator{CategoryDetailsFlow::id(), perPage, false, 1};
    unaflow::AlertBuilder::AlertStatus alert;
    std::optional<CategoryDetailsRouting::Route> presentRoute;

    static CategoryDetailsForm initial() { return {}; }

    // The paginator first, then an error for the page (a failure alert), an alert status for it, or a
    // reset of this form (back to initial()).
    void reduce(const unaflow::AnyAction& action);

    // The page to ask for when the grid's end comes into view, or none: the shared paging rule.
    std::optional<int> nextPage(const CategoryDetailsFlow& flow) const;

    friend bool operator==(const CategoryDetailsForm&, const CategoryDetailsForm&) = default;
};

// The paths the screen writes through field updates.
namespace CategoryDetailsFormFields {
inline auto id() { return UNAFLOW_FIELD(CategoryDetailsForm, id); }
inline auto sortedType() { return UNAFLOW_FIELD(CategoryDetailsForm, sortedType); }
inline auto alert() { return UNAFLOW_FIELD(CategoryDetailsForm, alert); }
inline auto presentRoute() { return UNAFLOW_FIELD(CategoryDetailsForm, presentRoute); }
}  // namespace CategoryDetailsFormFields

}  // namespace tessaloom
