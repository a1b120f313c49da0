#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/PluginType.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Loads the plugin type screen's two lists page by page, 25 a page, filtered by the form's type and
// sent with its sort order: on the categories' LoadPage the categories, on the plugins' LoadPage the
// plugins. Each page answers with DidLoadNestedItems under the type (so AllPlugins and AllCategories
// remember the list of each type) followed by DidLoadItems for the list; any failure, a 401 included,
// with one unaflow::Actions::Error for that list.
//
// Requests run through the shared page runner, keyed when they start by (type, sort order, page) for
// the plugins and (type, page) for the categories: opening another type or choosing another order
// cancels the list's running request, and a late answer or error of an old key is dropped, so effects
// never show under titles and the plugins never show in an order the user left.
class PluginTypeMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadCategories, loadPlugins };

    static constexpr int perPage = 25;

    // One request of either list; the name filter is always empty on this screen.
    struct LoadCategoriesEffect {
        std::string token;
        PluginSortedType sortBy = PluginSortedType::newest;
        PluginType type = PluginType::title;
        int page = 1;
        int perPage = PluginTypeMiddleware::perPage;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };
    struct LoadPluginsEffect {
        std::string token;
        PluginSortedType sortBy = PluginSortedType::newest;
        PluginType type = PluginType::title;
        int page = 1;
        int perPage = PluginTypeMiddleware::perPage;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    PluginTypeMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage alone; only the two lists' own are acted on.
    std::vector<std::type_index> actionTypes() const override;

    // What the screen dispatches when it opens on `type`: the form reset, the plugins and categories
    // AllPlugins and AllCategories keep for the type (shown at once), the type, then page 1 of the
    // categories and page 1 of the plugins.
    static unaflow::ActionGroup openingActions(const AppState& state, PluginType type);
    // What the sort picker dispatches: the new order, then page 1 of the plugins only.
    static unaflow::ActionGroup sortChangeActions(PluginSortedType sortBy);

private:
    using PluginParameters = std::pair<PluginType, PluginSortedType>;

    unaflow::PageRequestRunner<AppState, PluginType> categories_;
    unaflow::PageRequestRunner<AppState, PluginParameters> plugins_;
};

}  // namespace tessaloom
