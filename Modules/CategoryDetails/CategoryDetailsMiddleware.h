#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Category.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Loads a category's plugins page by page in the page's sort order: on the page's LoadPage it fetches
// that page (25 plugins, "sort_by" always sent, items limit 4) and answers with
// DidLoadNestedItems<Category::Id, Plugin> (so AllPlugins remembers them for the category) followed by
// DidLoadItems<Plugin> for the page; on any failure, a 401 included, with one unaflow::Actions::Error for
// the page. Without a category in the form it reports "There is no category id" and asks nothing.
//
// Requests run through the shared page runner keyed by (category, sort order, page) as the form holds
// them when the request starts: opening another category or changing the sort cancels the running
// request, and a late answer or error of an old key is dropped, so a list never shows under the wrong
// category or in the wrong order.
class CategoryDetailsMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadPluginsByCategory };

    static constexpr int perPage = 25;
    static constexpr int itemsLimit = 4;

    struct LoadPluginsByCategoryEffect {
        Category::Id category;
        PluginSortedType sortedType = PluginSortedType::newest;
        std::string token;
        int page = 1;
        int perPage = CategoryDetailsMiddleware::perPage;
        int itemsLimit = CategoryDetailsMiddleware::itemsLimit;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    CategoryDetailsMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage alone; only the category page's own is acted on.
    std::vector<std::type_index> actionTypes() const override;

    // What the page dispatches when it opens `category`: the plugins AllPlugins already keeps for the
    // category (shown at once), the category itself, then a request for page 1.
    static unaflow::ActionGroup openingActions(const AppState& state, Category::Id category);
    // What the sort picker dispatches: the new order, then a request for page 1.
    static unaflow::ActionGroup sortChangeActions(PluginSortedType sortedType);

private:
    using Parameters = std::pair<std::optional<Category::Id>, PluginSortedType>;

    unaflow::PageRequestRunner<AppState, Parameters> pages_;
};

}  // namespace tessaloom
