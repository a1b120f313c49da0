#include "Modules/MediaGallery/UI/MediaGalleryRoutingViews.h"

#include <QDialog>
#include <QPointer>

#include "Modules/PreviewDetails/UI/PreviewDetailsContainer.h"
#include "Modules/Root/AppStore.h"

namespace tessaloom {

MediaGalleryRoutingViews::Destination MediaGalleryRoutingViews::view(const Route& route) const {
    // The sheet is the container's window, known only once the container is shown in one.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto container = std::make_unique<PreviewDetailsContainer>(appStore(), route.previewDetails, [shown] {
        if (!*shown) return;
        if (auto* sheet = qobject_cast<QDialog*>((*shown)->window())) sheet->reject();
    });
    *shown = container.get();
    return container;
}

}  // namespace tessaloom
