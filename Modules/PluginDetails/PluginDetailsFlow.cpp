#include "Modules/PluginDetails/PluginDetailsFlow.h"

#include "Code/Common/Models/PluginPreviewSection.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"

namespace tessaloom {

void PluginDetailsFlow::reduce(const unaflow::AnyAction& action) {
    const auto pageId = id();
    if (const auto* load = action.as<unaflow::Actions::LoadPage>()) {
        if (load->id == pageId) value = Value::loading;
    } else if (const auto* loaded = action.as<unaflow::Actions::DidLoadItems<PluginPreviewSection>>()) {
        // Only the section pages end the load: the recommended plugins share the page's identifier
        // but are no page of the list.
        if (loaded->id == pageId) value = Value::none;
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == pageId) value = Value::none;
    }
}

}  // namespace tessaloom
