#include "Modules/PluginDetails/UI/PluginDetailsRoutingViews.h"

#include <QLabel>
#include <QPointer>

#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/Captions/UI/CaptionsContrainer.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/AppState.h"

namespace tessaloom {

namespace {

template <class... F>
struct PluginDetailsRouteVisitor : F... {
    using F::operator()...;
};

std::unique_ptr<QWidget> pluginDetailsStandIn(const QString& text) {
    auto label = std::make_unique<QLabel>(text);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(600, 400);
    return label;
}

}  // namespace

PluginDetailsRoutingViews::Destination PluginDetailsRoutingViews::view(const Route& route) const {
    if (!store) return std::make_unique<QLabel>();
    using R = Route;
    return std::visit(
        PluginDetailsRouteVisitor{
            [this](const R::PluginDetails& page) -> Destination { return std::make_unique<PluginDetailsContainer>(store, page.id); },
            // STAND-IN until the media gallery screen lands: MediaGalleryContainer(store, gallery.id).
            [](const R::GalleryDetails& gallery) -> Destination { return pluginDetailsStandIn(QStringLiteral("Media gallery %1").arg(gallery.id.value)); },
            // STAND-IN until the preview details screen lands: PreviewDetailsContainer(store, preview.id).
            [](const R::PreviewDetails& preview) -> Destination { return pluginDetailsStandIn(QStringLiteral("Preview %1").arg(preview.id.value)); },
            [this](const R::SignIn&) -> Destination {
                // The switcher closes the sheet it sits in; the sheet may be gone when a late close arrives.
                auto self = std::make_shared<QPointer<QWidget>>();
                auto auth = std::make_unique<AuthContainer>(store, AuthRouting::Route::Id::signIn, [self] {
                    if (*self) (*self)->window()->close();
                });
                *self = auth.get();
                return auth;
            },
            [](const R::Captions&) -> Destination { return std::make_unique<CaptionsContrainer>(nullptr); },
        },
        route.value);
}

}  // namespace tessaloom
