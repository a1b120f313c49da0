#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Section.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Loads a section's items page by page in the page's sort order: on the page's LoadPage it fetches
// that page (25 items, "sort_by" always sent, items limit 4) and answers with DidLoadItems<SectionItem>
// for the page, which also stores the plugins and categories; on any failure, a 401 included, with one
// unaflow::Actions::Error for the page. Without a section in the form it reports "There is no section
// id" and asks nothing.
//
// Requests run through the shared page runner keyed by (section, sort order, page) as the form holds
// them when the request starts: opening another section or changing the sort cancels the running
// request, and a late answer or error of an old key is dropped.
class SectionDetailsMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadSectionDetails };

    static constexpr int perPage = 25;
    static constexpr int itemsLimit = 4;

    struct LoadSectionDetailsEffect {
        Section::Id section;
        PluginSortedType sortedType = PluginSortedType::newest;
        std::string token;
        int page = 1;
        int perPage = SectionDetailsMiddleware::perPage;
        int itemsLimit = SectionDetailsMiddleware::itemsLimit;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    SectionDetailsMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage alone; only the section page's own is acted on.
    std::vector<std::type_index> actionTypes() const override;

    // What the page dispatches when it opens `section`: the items the section already holds in
    // AllSections (shown at once), the section itself, then a request for page 1.
    static unaflow::ActionGroup openingActions(const AppState& state, Section::Id section);
    // What the sort picker dispatches: the new order, then a request for page 1.
    static unaflow::ActionGroup sortChangeActions(PluginSortedType sortedType);

private:
    using Parameters = std::pair<std::optional<Section::Id>, PluginSortedType>;

    unaflow::PageRequestRunner<AppState, Parameters> pages_;
};

}  // namespace tessaloom
