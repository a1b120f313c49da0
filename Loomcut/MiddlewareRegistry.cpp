/*
 * Attaches Loomcut's middlewares to the store by calling the shared registry's add once for each
 * type, and gathers the registrations in one list for the caller to keep. The order of the calls
 * is the order of registration.
 */
#include "Loomcut/MiddlewareRegistry.h"

#include "Modules/Captions/Middlewares/FCPXMLConvertionMiddleware.h"
#include "Modules/EditTitles/TitlesSettingsMiddleware.h"
#include "Modules/ForgotPassword/ForgotPasswordMiddleware.h"
#include "Modules/Root/LoadUserMiddleware.h"
#include "Modules/SignIn/SignInMiddleware.h"
#include "Modules/SignUp/SignUpMiddleware.h"
#include "Modules/UserLibrary/UserLibraryMiddleware.h"
#include "Modules/UserProfile/UserProfileMiddleware.h"

namespace tessaloom::loomcut {

std::vector<MiddlewareRegistry::Registration> MiddlewareRegistry::registerMiddlewares(
    unaflow::EnvironmentStore<AppState>& store, const Context& context) {
    using Table = tessaloom::MiddlewareRegistry;
    std::vector<Registration> started;
    // Reserves room for the 11 calls below; keep count in step when adding or removing one.
    started.reserve(count);
    Table::add<LoadUserMiddleware>(store, started);
    Table::add<SignInMiddleware>(store, started);
    Table::add<SignUpMiddleware>(store, started);
    Table::add<ForgotPasswordMiddleware>(store, started);
    Table::add<UserProfileMiddleware>(store, started);
    Table::add<UserLibraryMiddleware>(store, started);
    // The download and both transcription middlewares take their environments ready-made from the
    // context.
    Table::add<PluginDownloadMiddleware>(store, context.download, started);
    Table::add<GenerateCaptionsWhisperMiddleware>(store, context.whisper, started);
    // This environment is built on the spot, and needs only the main executor from the context.
    Table::add<FCPXMLConvertionMiddleware>(store, FCPXMLConvertionEnvironment::live(context.mainExecutor), started);
    Table::add<GenerateCaptionsAssemblyMiddleware>(store, context.assembly, started);
    Table::add<TitlesSettingsMiddleware>(store, started);
    return started;
}

}  // namespace tessaloom::loomcut
