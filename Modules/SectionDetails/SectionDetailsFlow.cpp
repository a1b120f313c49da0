/*
 * Advances the section page's loading state by passing each action to the shared paging rule.
 */
#include "Modules/SectionDetails/SectionDetailsFlow.h"

#include "Code/Common/Catalog/SectionItem.h"

namespace tessaloom {

void SectionDetailsFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<SectionItem>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
