/*
 * Steps the stored page flow forward by one action, matched against this flow's identifier.
 */
#include "Modules/MainCatalog/MainCatalogFlow.h"

#include "Code/Common/Models/Section.h"

namespace tessaloom {

void MainCatalogFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<Section>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
