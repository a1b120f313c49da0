#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/User.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// The library's backend work: loading the signed-in user's plugins page by page in the form's sort
// order, and deleting a plugin from the account. Both end through catchError: a 401 signs the user
// out (Actions::Logout alone, no alert), any other failure is one Actions::Error for the library.
// Without a signed-in user nothing is asked of the backend.
//
// Loads start on the library's LoadPage and on a sign-in (page 1). They run through the shared page
// runner, keyed by (user, sort, page) as the state holds them when the load starts: a request for
// page 1 (a sort change, a sign-in, the screen opening) cancels the running load, a later page while
// one runs starts nothing, and an answer or error reaches the store only while the state still stands
// on its key, so an old sort order never shows under a new one.
//
// A deletion answers LoadPage of the paginator's current page and then PluginDeleted; a second
// DeletePlugin while one runs starts nothing. A load and a deletion may run at the same time.
class UserLibraryMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadUserLibrary, deletePlugin };

    static constexpr int perPage = 25;

    // One page of the user's plugins: DidLoadItems<Plugin> for `errorId` in the backend's order.
    struct LoadUserLibraryEffect {
        std::string token;
        User::Id userId;
        PluginSortedType sortBy = PluginSortedType::newest;
        int page = 1;
        int perPage = UserLibraryMiddleware::perPage;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    // Deletes the plugin from the account, then one group: LoadPage(pagePaginator) for the library
    // and PluginDeleted.
    struct DeletePluginEffect {
        Plugin::Id id;
        int pagePaginator = 1;
        std::string token;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    UserLibraryMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage (the library's own only), SetUserSignedIn and DeletePlugin.
    std::vector<std::type_index> actionTypes() const override;

    // The signed-in user's token, or "" when there is none.
    static std::string token(const AppState& state);

private:
    struct Parameters {
        User::Id user;
        PluginSortedType sortBy = PluginSortedType::newest;
        friend bool operator==(const Parameters&, const Parameters&) = default;
    };

    void load(const unaflow::AnyAction& loadPage, const AppState& state);

    unaflow::PageRequestRunner<AppState, Parameters> pages_;
};

}  // namespace tessaloom
