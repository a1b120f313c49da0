#pragma once

#include <optional>

#include "Code/Common/Models/MainCatalogRouting.h"
#include "Code/Common/Models/Section.h"
#include "Modules/MainCatalog/MainCatalogFlow.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the main catalog holds: the identifiers of its loaded sections in the backend's order with the
// paging position (25 a page), its alert, and the screen it has pushed, if any. The sections themselves
// live in AllSections.
struct MainCatalogForm {
    static constexpr int perPage = 25;

    unaflow::Paginator<Section, ::Flows::Id> paginator{MainCatalogFlow::id(), perPage, false, 1};
    unaflow::AlertBuilder::AlertStatus alert;
    std::optional<MainCatalogRouting::Route> presentRoute;

    static MainCatalogForm initial() { return {}; }

    // The paginator first, then the first of: an error for the catalog (a failure alert), an alert
    // status for the catalog, a reset of this form (back to initial()), a new route
    // (UpdateMainCatalogRouting), a deep link to a plugin (its page pushed).
    void reduce(const unaflow::AnyAction& action);

    // The page to ask for when the last section comes into view, or none: the shared paging rule.
    std::optional<int> nextPage(const MainCatalogFlow& flow) const;

    friend bool operator==(const MainCatalogForm&, const MainCatalogForm&) = default;
};

namespace MainCatalogFormFields {
inline auto alert() { return UNAFLOW_FIELD(MainCatalogForm, alert); }
}  // namespace MainCatalogFormFields

}  // namespace tessaloom
