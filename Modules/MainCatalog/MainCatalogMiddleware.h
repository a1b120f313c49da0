#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Loads the main catalog's sections page by page: on the catalog's LoadPage it fetches that page (25
// sections, each with its first 4 items) with the signed-in user's token or "" and answers with one
// DidLoadItems<Section> for the catalog, which fills AllSections, AllSectionItems and the catalog's
// paginator; on any failure, a 401 included, with one unaflow::Actions::Error for the catalog.
//
// Requests run through the shared page runner, keyed by the page alone (the catalog has no other
// parameter): page 1 cancels a running request and starts anew; a later page while one runs starts
// nothing; a result reaches the store only while the catalog still loads that page.
class MainCatalogMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadSections };

    static constexpr int perPage = 25;
    static constexpr int itemsLimit = 4;

    struct LoadSectionsEffect {
        std::string token;
        int page = 1;
        int perPage = MainCatalogMiddleware::perPage;
        int itemsLimit = MainCatalogMiddleware::itemsLimit;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    MainCatalogMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage alone; only the catalog's own is acted on.
    std::vector<std::type_index> actionTypes() const override;

private:
    unaflow::PageRequestRunner<AppState, std::monostate> pages_;
};

}  // namespace tessaloom
