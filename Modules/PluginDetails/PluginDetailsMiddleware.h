#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Code/Common/Models/Plugin.h"
#include "Modules/PluginDetails/PluginDetailsForm.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Loads what the plugin page shows: the plugin itself, its media sections page by page, and the
// plugins recommended with it. Each load ends in one action: its results, or one unaflow::Actions::Error for
// the page's flow (a 401 included; the page does not sign the user out).
//
// The three loads belong to one plugin. Opening another plugin (LoadPluginDetails with another id)
// cancels whatever still runs for the previous one, and every result or error is dispatched only
// while the page still shows the plugin it was loaded for (nothing once the page has closed). Section
// pages run through the shared page runner keyed by (plugin, page), so a stale page never lands on
// another plugin's list. A second LoadPluginDetails for the plugin whose details still load starts
// nothing, and so does a second request of its recommendations.
class PluginDetailsMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { details, previewSections, reccomendations };

    static constexpr int perPage = PluginDetailsForm::sectionsPerPage;  // the pages its paginator counts
    static constexpr int itemsLimit = 4;

    // The plugin through the plugins client: DidLoadItem<Plugin> for `errorId`, or an error for it.
    struct LoadPluginDetialsEffect {
        Plugin::Id id;
        std::string token;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    // One page of the plugin's sections: DidLoadItems<PluginPreviewSection>, then
    // DidLoadNestedItems<Plugin::Id, PluginPreviewSection> under the plugin, both for `errorId`.
    struct LoadPreviewSectionsEffect {
        Plugin::Id id;
        std::string token;
        int page = 1;
        int perPage = PluginDetailsMiddleware::perPage;
        int itemsLimit = PluginDetailsMiddleware::itemsLimit;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    // The first page of recommended plugins: DidLoadItems<Plugin> for `errorId`.
    struct LoadReccomendedEffect {
        Plugin::Id id;
        std::string token;
        int page = 1;
        int perPage = PluginDetailsMiddleware::perPage;
        int itemsLimit = PluginDetailsMiddleware::itemsLimit;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    PluginDetailsMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPluginDetails, LoadPage and LoadPluginReccomendations.
    std::vector<std::type_index> actionTypes() const override;

    // The signed-in user's token, or "" when there is none.
    static std::string token(const AppState& state);

private:
    using SectionParameters = std::optional<Plugin::Id>;

    void loadDetails(Plugin::Id plugin, const AppState& state);
    void loadRecommendations(Plugin::Id plugin, const AppState& state);
    void loadSections(const unaflow::AnyAction& action, const AppState& state);
    // A result or error of a load for `plugin` reaches the store only while the page shows it.
    static DispatchFilter whileShowing(Plugin::Id plugin);

    unaflow::PageRequestRunner<AppState, SectionParameters> sections_;
    // The plugin the running loads are for; touched only on the queue.
    std::optional<Plugin::Id> loadingFor_;
};

}  // namespace tessaloom
