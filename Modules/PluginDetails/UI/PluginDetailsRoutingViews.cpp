#include "Modules/PluginDetails/UI/PluginDetailsRoutingViews.h"

#include <QLabel>
#include <QPointer>

#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/Captions/UI/CaptionsContrainer.h"
#include "Modules/MediaGallery/UI/MediaGalleryContainer.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/PreviewDetails/UI/PreviewDetailsContainer.h"
#include "Modules/Root/AppState.h"

namespace tessaloom {

namespace {

template <class... F>
struct PluginDetailsRouteVisitor : F... {
    using F::operator()...;
};

// A sheet's screen closes the window it sits in; the sheet may be gone when a late close arrives.
template <class Screen, class Id>
std::unique_ptr<QWidget> pluginDetailsSheet(const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store, Id id) {
    auto self = std::make_shared<QPointer<QWidget>>();
    auto screen = std::make_unique<Screen>(store, id, [self] {
        if (*self) (*self)->window()->close();
    });
    *self = screen.get();
    return screen;
}

}  // namespace

PluginDetailsRoutingViews::Destination PluginDetailsRoutingViews::view(const Route& route) const {
    if (!store) return std::make_unique<QLabel>();
    using R = Route;
    return std::visit(
        PluginDetailsRouteVisitor{
            [this](const R::PluginDetails& page) -> Destination { return std::make_unique<PluginDetailsContainer>(store, page.id); },
            [this](const R::GalleryDetails& gallery) -> Destination {
                return pluginDetailsSheet<MediaGalleryContainer>(store, gallery.id);
            },
            [this](const R::PreviewDetails& preview) -> Destination {
                return pluginDetailsSheet<PreviewDetailsContainer>(store, preview.id);
            },
            [this](const R::SignIn&) -> Destination {
                return pluginDetailsSheet<AuthContainer>(store, AuthRouting::Route::Id::signIn);
            },
            // The tool without a way back; nothing on the page presents it yet, and the clean-up
            // agent's registration is refreshed by the window's own captions tool, which has the service.
            [this](const R::Captions&) -> Destination {
                return std::make_unique<CaptionsContrainer>(store, std::nullopt, nullptr);
            },
        },
        route.value);
}

}  // namespace tessaloom
