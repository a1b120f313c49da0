#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Runs the two searches of the search results, 25 a page, with the form's text as the name filter
// and neither type nor order: on the categories' LoadPage the categories, on the plugins' LoadPage
// the plugins. A page answers with DidLoadNestedItems (no parent) followed by DidLoadItems for the
// list, and the plugin page, for a non-empty text, with the search analytics last; any failure, a 401
// included, with one unaflow::Actions::Error for that list.
//
// Requests run through the shared page runner, keyed when they start by (text, page): a new text
// cancels the list's running search, and a late answer or error of an old text is dropped, so "ab"
// results never show for "abc", nor after the text was cleared.
class SearchMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadCategories, loadPlugins };

    static constexpr int perPage = 25;

    struct LoadCategoriesEffect {
        std::string token;
        std::string query;
        int page = 1;
        int perPage = SearchMiddleware::perPage;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };
    struct LoadPluginsEffect {
        std::string token;
        std::string query;
        int page = 1;
        int perPage = SearchMiddleware::perPage;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    SearchMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage alone; only the two lists' own are acted on.
    std::vector<std::type_index> actionTypes() const override;

private:
    unaflow::PageRequestRunner<AppState, std::string> categories_;
    unaflow::PageRequestRunner<AppState, std::string> plugins_;
};

}  // namespace tessaloom
