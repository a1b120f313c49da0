/*
 * Replaces the flow's value, on each action, with what pageFlowAfter returns for the current
 * value, that action and this flow's id.
 */
#include "Modules/Search/SearchCategoriesFlow.h"

#include "Code/Common/Models/Category.h"

namespace tessaloom {

void SearchCategoriesFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<Category>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
