#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Modules/GenerateCaptions/GenerateCaptionsWhisperMiddleware.h"
#include "Modules/Root/AppState.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/TypeName.h"

namespace tessaloom {

// Every middleware of the application, in one table, in a fixed order. Each is made by the
// framework's registration with a serial queue of its own labelled with its type name, and attached
// to the store; the registrations of one store run one after another in table order. The start-up
// waits for all of them (unaflow::waitForSubscriptions) before it shows a window or dispatches
// anything, so no action of the launch reaches a store that lacks the middleware it needs.
class MiddlewareRegistry {
public:
    static constexpr std::size_t count = 23;

    // What the registrations need from the start-up beyond the store.
    struct Context {
        // The application's main executor: the export's dialogs and the recogniser's reports run there.
        std::shared_ptr<unaflow::MainExecutor> mainExecutor;
        GenerateCaptionsWhisperEnvironment whisper;
    };

    // One started registration: the type's name and the queue made for it.
    struct Registration {
        std::string typeName;
        std::shared_ptr<unaflow::DispatchQueue> queue;
    };

    // Starts the registration of every middleware in table order and returns them in that order. The
    // middlewares are attached once unaflow::waitForSubscriptions(store) returns.
    static std::vector<Registration> registerMiddlewares(unaflow::EnvironmentStore<AppState>& store, const Context& context);

    // Starts the registration of M (with its live environment, or the given one) on a queue made for
    // it, and records it in `started`: one row of a table like the one above.
    template <class M>
    static void add(unaflow::EnvironmentStore<AppState>& store, std::vector<Registration>& started) {
        auto queue = unaflow::makeMiddlewareQueue<M>(store);
        unaflow::subscribeAsync<M>(store, queue);
        started.push_back({unaflow::typeName<M>(), std::move(queue)});
    }
    template <class M>
    static void add(unaflow::EnvironmentStore<AppState>& store, typename M::Environment environment,
                    std::vector<Registration>& started) {
        auto queue = unaflow::makeMiddlewareQueue<M>(store);
        unaflow::subscribeAsync<M>(store, std::move(environment), queue);
        started.push_back({unaflow::typeName<M>(), std::move(queue)});
    }
};

}  // namespace tessaloom
