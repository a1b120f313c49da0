/*
 * Turns one backend request into one store action: `map` wraps the loaded plugin in a group, and
 * `catchError`, last in the chain, replaces a failure with an error action.
 */
#include "Modules/Root/LoadPluginDetialsDeepLinkEffect.h"

#include <exception>

#include "API/clients/PluginsAPIClient.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/PluginDetails/PluginDetailsForm.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream LoadPluginDetialsDeepLinkEffect::upstream() const {
    // The lambdas capture these copies instead of `this`, so the stream can outlive the effect
    // object.
    const Plugin::Id pluginId = id;
    const ::Flows::Id address = errorId;
    return api::PluginsAPIClient::loadPluginPublisher(pluginId.value, token)
        .map([pluginId, address](const api::PluginStorable& storable) -> unaflow::AnyAction {
            // The opening action carries only the id, so the first action stores the plugin
            // itself; the reset stands before the opening.
            return unaflow::AnyAction(unaflow::ActionGroup{
                unaflow::Actions::DidLoadItem<Plugin>(Plugin(storable), unaflow::AnyHashable(address)),
                Actions::OpenMainCatalog{},
                unaflow::Actions::ResetForm<PluginDetailsForm>{},
                Actions::OpenPluginDetailsFromDeepLink{pluginId},
            });
        })
        .catchError([address](std::exception_ptr error) -> unaflow::AnyAction {
            return unaflow::AnyAction(unaflow::Actions::Error(unaflow::localizedDescription(error), unaflow::AnyHashable(address)));
        });
}

}  // namespace tessaloom
