/*
 * Advances the gallery's page flow by applying the shared paging rule to each action.
 */
#include "Modules/MediaGallery/MediaGalleryFlow.h"

#include "Code/Common/Models/PluginPreview.h"

namespace tessaloom {

void MediaGalleryFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<PluginPreview>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
