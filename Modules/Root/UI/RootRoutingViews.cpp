/*
 * Turns a root route into a newly built widget that the caller owns. Apart from help, each case
 * first asks appStore() for the application's store: with one it builds the real container on it,
 * and without one it falls back to a StandInScreen that names the screen, so the route still has
 * something to show. Nothing is kept between calls, so asking twice for the same route gives two
 * separate widgets, and any state held only in the first is not carried over to the second.
 */
#include "Modules/Root/UI/RootRoutingViews.h"

#include <QLabel>

#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/HeaderBar/UI/HeaderBarContainer.h"
#include "Modules/Information/UI/InformationContainer.h"
#include "Modules/MainCatalog/UI/MainCatalogContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/PluginType/UI/PluginTypeContainer.h"
#include "Modules/Root/UI/StandInScreen.h"
#include "Modules/Search/UI/SearchContainer.h"
#include "Modules/SideBar/UI/SideBarContainer.h"
#include "Modules/UserLibrary/UI/UserLibraryContainer.h"
#include "Modules/UserProfile/UI/UserProfileContainer.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

// Where a case names its real container, it passes the same name here, so a lookup by object name
// finds whichever of the two was built.
std::unique_ptr<QWidget> standIn(const QString& identity, const QString& title, const QString& detail) {
    auto screen = std::make_unique<StandInScreen>(title, detail);
    screen->setObjectName(identity);
    return screen;
}

// Looks up a localisation key for Qt. Only the plugin-type headings and the help label go through
// it; the other headings below are fixed literals.
QString text(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// A new container for each of the three routes, so switching type opens the page afresh.
std::unique_ptr<QWidget> pluginTypeRouteScreen(const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store, PluginType type,
                                          const QString& identity) {
    auto screen = std::make_unique<PluginTypeContainer>(store, type);
    screen->setObjectName(identity);
    return screen;
}

}  // namespace

RootRoutingViews::Destination RootRoutingViews::view(const Route& route) const {
    const QString identity = QString::fromStdString(route.id());
    switch (route.kind()) {
        case Route::Case::search:
            // Made anew for each text ("search-" + text): a new search starts on the results page itself.
            if (const auto store = appStore()) {
                auto results = std::make_unique<SearchContainer>(store);
                results->setObjectName(identity);
                return results;
            }
            return standIn(identity, QStringLiteral("Search"), QStringLiteral("No store to follow."));
        case Route::Case::auth:
            // Shown in place, not presented: there is no presentation for its screens to close.
            if (const auto store = appStore()) return std::make_unique<AuthContainer>(store, AuthRouting::Route::Id::signUp, nullptr);
            return standIn(identity, QStringLiteral("Create an account"), QStringLiteral("No store to follow."));
        case Route::Case::mainCatalog:
            if (const auto store = appStore()) {
                auto catalog = std::make_unique<MainCatalogContainer>(store);
                catalog->setObjectName(identity);
                return catalog;
            }
            return standIn(identity, QStringLiteral("Main catalog"), QStringLiteral("No store to follow."));
        case Route::Case::titles:
            // This route and the next two differ only in the plugin type and in the heading shown
            // without a store. The type is handed to the container's constructor, while the
            // identity only becomes its object name.
            if (const auto store = appStore()) return pluginTypeRouteScreen(store, PluginType::title, identity);
            return standIn(identity, text("sideBar_titles"), QStringLiteral("No store to follow."));
        case Route::Case::effects:
            if (const auto store = appStore()) return pluginTypeRouteScreen(store, PluginType::effect, identity);
            return standIn(identity, text("sideBar_effects"), QStringLiteral("No store to follow."));
        case Route::Case::transactions:
            // The route is called transactions, but the page it opens is the one for
            // PluginType::transition.
            if (const auto store = appStore()) return pluginTypeRouteScreen(store, PluginType::transition, identity);
            return standIn(identity, text("sideBar_transactions"), QStringLiteral("No store to follow."));
        case Route::Case::myLibrary:
            if (const auto store = appStore()) {
                auto library = std::make_unique<UserLibraryContainer>(store, ScreenType::app);
                library->setObjectName(identity);
                return library;
            }
            return standIn(identity, QStringLiteral("My library"), QStringLiteral("No store to follow."));
        case Route::Case::settings: {
            if (const auto store = appStore()) {
                auto information = std::make_unique<InformationContainer>(store);
                information->setObjectName(QStringLiteral("information"));
                information->setAccessibleName(QStringLiteral("information"));
                return information;
            }
            return standIn(QStringLiteral("information"), QStringLiteral("Information"), QStringLiteral("No store to follow."));
        }
        // Needs no store, so there is no fallback: this localised label is the whole screen, with
        // or without the application behind it.
        case Route::Case::help: {
            auto label = std::make_unique<QLabel>(text("help"));
            label->setAlignment(Qt::AlignCenter);
            label->setObjectName(QStringLiteral("help"));
            label->setAccessibleName(QStringLiteral("help"));
            return label;
        }
        case Route::Case::headerBar:
            if (const auto store = appStore()) return std::make_unique<HeaderBarContainer>(store);
            return standIn(identity, QStringLiteral("Header bar"), QStringLiteral("No store to follow."));
        case Route::Case::userProfile:
            if (const auto store = appStore()) return std::make_unique<UserProfileContainer>(store);
            return standIn(identity, QStringLiteral("Profile"), QStringLiteral("No store to follow."));
        case Route::Case::sideBar:
            if (const auto store = appStore()) return std::make_unique<SideBarContainer>(store);
            return standIn(identity, QStringLiteral("Side bar"), QStringLiteral("No store to follow."));
    }
    // Each case above returns, so this is reached only for a kind that none of them lists, and the
    // caller then gets a null widget. Leaving out a default label lets compilers that check
    // switches over enums point out a newly added case.
    return nullptr;
}

}  // namespace tessaloom
