#pragma once

#include <optional>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Models/Section.h"
#include "Modules/SectionDetails/SectionDetailsFlow.h"
#include "Modules/SectionDetails/SectionDetailsRouting.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the section page holds: the section it shows and the sort order it is listed in, the
// identifiers of its loaded items (plugins or categories) in display order with the paging position
// (25 a page), its alert and the page it has pushed. The items themselves live in AllSectionItems,
// AllPlugins and AllCategories. The screen writes the section and the sort order through field
// updates, each followed by a request for page 1.
struct SectionDetailsForm {
    static constexpr int perPage = 25;

    std::optional<Section::Id> id;
    PluginSortedType sortedType = PluginSortedType::newest;
    unaflow::Paginator<SectionItem, ::Flows::Id> paginator{SectionDetailsFlow::id(), perPage, false, 1};
    unaflow::AlertBuilder::AlertStatus alert;
    std::optional<SectionDetailsRouting::Route> presentRoute;

    static SectionDetailsForm initial() { return {}; }

    // The paginator first, then an error for the page (a failure alert), an alert status for it, or a
    // reset of this form (back to initial()).
    void reduce(const unaflow::AnyAction& action);

    // The page to ask for when the grid's end comes into view, or none: the shared paging rule.
    std::optional<int> nextPage(const SectionDetailsFlow& flow) const;

    friend bool operator==(const SectionDetailsForm&, const SectionDetailsForm&) = default;
};

// The paths the screen writes through field updates.
namespace SectionDetailsFormFields {
inline auto id() { return UNAFLOW_FIELD(SectionDetailsForm, id); }
inline auto sortedType() { return UNAFLOW_FIELD(SectionDetailsForm, sortedType); }
inline auto alert() { return UNAFLOW_FIELD(SectionDetailsForm, alert); }
inline auto presentRoute() { return UNAFLOW_FIELD(SectionDetailsForm, presentRoute); }
}  // namespace SectionDetailsFormFields

}  // namespace tessaloom
