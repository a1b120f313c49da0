/*
 * Turns a link into a plugin load. The reducer parses the link, clears the main catalog's route,
 * then starts the effect under a single cancelation key. A link that names no plugin only yields a
 * diagnostic line, written through a process-wide printer that a mutex guards.
 */
#include "Modules/Root/DeepLinkMiddleware.h"

#include <iostream>
#include <mutex>

#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/Root/DeepLinkURL.h"
#include "Modules/Root/LoadPluginDetialsDeepLinkEffect.h"
#include "Modules/Root/RootFlow.h"

namespace tessaloom {
namespace {

std::mutex& printMutex() {
    static std::mutex mutex;
    return mutex;
}

DeepLinkMiddleware::Print& printer() {
    static DeepLinkMiddleware::Print print;
    return print;
}

// Copies the printer under the lock and calls it after the lock is released, so a printer that
// itself calls setPrintForTesting does not deadlock.
void print(const std::string& line) {
    DeepLinkMiddleware::Print current;
    {
        const std::lock_guard lock(printMutex());
        current = printer();
    }
    if (current) {
        current(line);
    } else {
        std::cout << line << std::endl;
    }
}

}  // namespace

DeepLinkMiddleware::DeepLinkMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                       std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)) {}

std::optional<Plugin::Id> DeepLinkMiddleware::pluginId(std::string_view url) { return pluginIdFromDeepLink(url); }

// An empty function brings back standard output, because print falls back to it when no printer is
// set.
void DeepLinkMiddleware::setPrintForTesting(Print replacement) {
    const std::lock_guard lock(printMutex());
    printer() = std::move(replacement);
}

std::vector<std::type_index> DeepLinkMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<Actions::HandleDeepLink>();
}

void DeepLinkMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    const auto* link = action.as<Actions::HandleDeepLink>();
    if (!link) return;
    const auto id = pluginId(link->url);
    if (!id) {
        print("Catch Unowned Action " + link->url);
        return;
    }
    const auto store = this->store();
    // With the store gone there is nothing to navigate, so the load is not started either.
    if (!store) return;
    // Comes before the load starts, so the request to clear the catalog's route precedes the
    // load's results.
    store->dispatch(Actions::UpdateMainCatalogRouting{std::nullopt});
    execute(LoadPluginDetialsDeepLinkEffect{*id, state.userForm.user().token.value_or(std::string()), RootFlow::id()},
            unaflow::AnyHashable(Cancelation::loadPluginDetails));
}

}  // namespace tessaloom
