#pragma once

#include <string>

#include "Code/Common/Models/Plugin.h"
#include "Modules/Auth/AuthRouting.h"

namespace tessaloom {

// Where the library is shown: inside Tessaloom's window, or as a screen of the workflow extension
// (whose catalog button brings Tessaloom up instead of switching the window's menu).
enum class ScreenType { app, workflowExtension };

// The ways out of the library: a plugin's page, and the sign-in screens opened on one of them (the
// views: UI/UserLibraryRoutingViews).
struct UserLibraryRouting {
    struct Route {
        enum class Case { pluginDetails, auth };

        Case kind = Case::pluginDetails;
        Plugin::Id plugin;
        AuthRouting::Route::Id auth = AuthRouting::Route::Id::signIn;

        static Route pluginDetails(Plugin::Id id) { return Route{Case::pluginDetails, id, AuthRouting::Route::Id::signIn}; }
        static Route authOn(AuthRouting::Route::Id id) { return Route{Case::auth, {}, id}; }

        std::string description() const {
            return kind == Case::pluginDetails ? "pluginDetails(" + std::to_string(plugin.value) + ")"
                                               : "auth(" + AuthRouting::Route::rawValue(auth) + ")";
        }

        friend bool operator==(const Route&, const Route&) = default;
    };
};

}  // namespace tessaloom
