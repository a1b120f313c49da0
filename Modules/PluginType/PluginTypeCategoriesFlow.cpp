/*
 * Moves the category list's page flow on by the shared paging rule, under its own identifier.
 */
#include "Modules/PluginType/PluginTypeCategoriesFlow.h"

#include "Code/Common/Models/Category.h"

namespace tessaloom {

void PluginTypeCategoriesFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<Category>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
