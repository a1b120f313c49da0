#pragma once

#include "Code/Common/Catalog/SettingsLink.h"
#include "Modules/Information/InformationFlow.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the information screen holds: the identifiers of the loaded settings links in the backend's
// order with the paging position (25 a page), and its alert. The links themselves live in
// AllSettingsLinks. The identifiers stay between visits; each visit asks for page 1 again and the
// paginator merges the answer in.
struct InformationForm {
    static constexpr int perPage = 25;

    unaflow::AlertBuilder::AlertStatus alert;
    unaflow::Paginator<SettingsLink, ::Flows::Id> paginator{InformationFlow::id(), perPage, false, 1};

    static InformationForm initial() { return {}; }

    // The paginator first, then an error for the screen (a failure alert), an alert status for it, or
    // a reset of the whole form.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const InformationForm&, const InformationForm&) = default;
};

namespace InformationFormFields {
inline auto alert() { return UNAFLOW_FIELD(InformationForm, alert); }
}  // namespace InformationFormFields

}  // namespace tessaloom
