/*
 * Steps the flow by handing the action to the shared paging rule together with this flow's
 * identifier.
 */
#include "Modules/Information/InformationFlow.h"

#include "Code/Common/Catalog/SettingsLink.h"

namespace tessaloom {

void InformationFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<SettingsLink>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
