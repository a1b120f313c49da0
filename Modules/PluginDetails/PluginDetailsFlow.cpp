#include "Modules/PluginDetails/PluginDetailsFlow.h"

#include "Code/Common/Models/PluginPreviewSection.h"
#include "Unaflow/paginator/PagedRequests.h"

namespace tessaloom {

void PluginDetailsFlow::reduce(const unaflow::AnyAction& action) {
    // The paged lists' rule. Only the section pages end the load: the recommended plugins share the
    // page's identifier but are no page of the list. Which page is on its way does not matter here.
    const auto before = isNone() ? unaflow::PageFlow::none() : unaflow::PageFlow::loading(0);
    const auto after = unaflow::pageFlowAfter<PluginPreviewSection>(before, action, unaflow::AnyHashable(id()));
    value = after.isNone() ? Value::none : Value::loading;
}

}  // namespace tessaloom
