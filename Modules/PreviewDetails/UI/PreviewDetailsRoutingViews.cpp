/*
 * Builds the same localised label whatever the route, and passes ownership of the widget to the
 * caller.
 */
#include "Modules/PreviewDetails/UI/PreviewDetailsRoutingViews.h"

#include <QLabel>

#include "Platform/Localizer.h"

namespace tessaloom {

PreviewDetailsRoutingViews::Destination PreviewDetailsRoutingViews::view(const Route&) const {
    return std::make_unique<QLabel>(QString::fromStdString(platform::Localizer::localized("Some")));
}

}  // namespace tessaloom
