#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Modules/GenerateCaptions/GenerateCaptionsAssemblyMiddleware.h"
#include "Modules/GenerateCaptions/GenerateCaptionsWhisperMiddleware.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/PluginDownloadMiddleware.h"
#include "Tessaloom/MiddlewareRegistry.h"
#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom::loomcut {

// Loomcut's middlewares, in one table, in a fixed order: the account screens', the library's, the
// download's and the captions tool's; none for the catalog, the plugin page, the media gallery, deep
// links or the edit sheets. Registered as Tessaloom's are (tessaloom::MiddlewareRegistry): each on a
// serial queue labelled with its type name, one after another, attached once
// unaflow::waitForSubscriptions(store) returns.
class MiddlewareRegistry {
public:
    static constexpr std::size_t count = 11;
    using Registration = tessaloom::MiddlewareRegistry::Registration;

    // What the registrations need beyond the store. The downloads and both transcriptions run on the
    // task pool named in their environments, so that the store's owner can wait for them.
    struct Context {
        std::shared_ptr<unaflow::MainExecutor> mainExecutor;
        GenerateCaptionsWhisperEnvironment whisper;
        PluginDownloadEnvironment download;
        GenerateCaptionsAssemblyEnvironment assembly;
    };

    static std::vector<Registration> registerMiddlewares(unaflow::EnvironmentStore<AppState>& store, const Context& context);
};

}  // namespace tessaloom::loomcut
