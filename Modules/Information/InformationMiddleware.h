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

// Loads the settings links of the information screen: on the screen's LoadPage it fetches that page
// (25 links) with the signed-in user's token, or none, and answers with DidLoadItems<SettingsLink>
// in the backend's order; on any failure, a 401 included, with one unaflow::Actions::Error for the
// screen.
//
// Requests run through the shared page runner keyed by the page alone (the list has no other
// parameter): a new page 1 cancels a running request, and a late answer or error of a request that
// no longer matches the loading page is dropped.
class InformationMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadSettingsLinks };

    static constexpr int perPage = 25;

    struct LoadSettingsLinksEffect {
        std::string token;
        int page = 1;
        int perPage = InformationMiddleware::perPage;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    InformationMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage alone; only the information screen's own is acted on.
    std::vector<std::type_index> actionTypes() const override;

private:
    struct NoParameters {
        friend bool operator==(const NoParameters&, const NoParameters&) = default;
    };

    unaflow::PageRequestRunner<AppState, NoParameters> pages_;
};

}  // namespace tessaloom
