/*
 * Holds the application's middleware table as a plain sequence of calls, one per row. Each call
 * goes through the header's add(), which makes a queue, starts the subscription on it and appends
 * the type name and queue to the list returned. Subscriptions are only started here, so the
 * function can return before they are attached, and the caller has to wait for them before
 * dispatching.
 */
#include "Tessaloom/MiddlewareRegistry.h"

#include <utility>

#include "Modules/Captions/Middlewares/FCPXMLConvertionMiddleware.h"
#include "Modules/CategoryDetails/CategoryDetailsMiddleware.h"
#include "Modules/EditEmail/EditEmailMiddleware.h"
#include "Modules/EditName/EditNameMiddleware.h"
#include "Modules/EditPassword/EditPasswordMiddleware.h"
#include "Modules/EditTitles/TitlesSettingsMiddleware.h"
#include "Modules/ForgotPassword/ForgotPasswordMiddleware.h"
#include "Modules/GenerateCaptions/GenerateCaptionsAssemblyMiddleware.h"
#include "Modules/Information/InformationMiddleware.h"
#include "Modules/MainCatalog/MainCatalogMiddleware.h"
#include "Modules/MediaGallery/MediaGalleryMiddleware.h"
#include "Modules/PluginDetails/PluginDetailsMiddleware.h"
#include "Modules/PluginType/PluginTypeMiddleware.h"
#include "Modules/Root/DeepLinkMiddleware.h"
#include "Modules/Root/LoadUserMiddleware.h"
#include "Modules/Root/PluginDownloadMiddleware.h"
#include "Modules/Search/SearchMiddleware.h"
#include "Modules/SectionDetails/SectionDetailsMiddleware.h"
#include "Modules/SignIn/SignInMiddleware.h"
#include "Modules/SignUp/SignUpMiddleware.h"
#include "Modules/UserLibrary/UserLibraryMiddleware.h"
#include "Modules/UserProfile/UserProfileMiddleware.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/TypeName.h"

namespace tessaloom {
namespace {

using Store = unaflow::EnvironmentStore<AppState>;
using Registrations = std::vector<MiddlewareRegistry::Registration>;

}  // namespace

// The order of the calls is the order of both the registrations and the returned list, so moving a
// row changes both. A new middleware needs its own row here and a matching change to count.
std::vector<MiddlewareRegistry::Registration> MiddlewareRegistry::registerMiddlewares(Store& store, const Context& context) {
    Registrations started;
    // Room for all 23 rows at once, so recording them does not reallocate the list.
    started.reserve(count);
    add<LoadUserMiddleware>(store, started);
    add<SignInMiddleware>(store, started);
    add<SignUpMiddleware>(store, started);
    add<ForgotPasswordMiddleware>(store, started);
    add<UserProfileMiddleware>(store, started);
    add<EditNameMiddleware>(store, started);
    add<EditEmailMiddleware>(store, started);
    add<EditPasswordMiddleware>(store, started);
    add<MainCatalogMiddleware>(store, started);
    add<PluginTypeMiddleware>(store, started);
    add<CategoryDetailsMiddleware>(store, started);
    add<MediaGalleryMiddleware>(store, started);
    add<PluginDetailsMiddleware>(store, started);
    add<SectionDetailsMiddleware>(store, started);
    add<SearchMiddleware>(store, started);
    add<InformationMiddleware>(store, started);
    add<UserLibraryMiddleware>(store, started);
    add<DeepLinkMiddleware>(store, started);
    add<PluginDownloadMiddleware>(store, started);
    // The three-argument add() takes a ready environment instead of the live default. It is taken
    // by value, and context is const, so the caller's whisper environment is copied and remains
    // usable.
    add<GenerateCaptionsWhisperMiddleware>(store, context.whisper, started);
    // This environment is built here, during registration, because it needs the main executor that
    // only the start-up can supply.
    add<FCPXMLConvertionMiddleware>(store, FCPXMLConvertionEnvironment::live(context.mainExecutor), started);
    add<GenerateCaptionsAssemblyMiddleware>(store, started);
    add<TitlesSettingsMiddleware>(store, started);
    return started;
}

}  // namespace tessaloom
