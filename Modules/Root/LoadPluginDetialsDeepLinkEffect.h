#pragma once

#include <string>

#include "Code/Common/Models/Plugin.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/middleware/EffectStream.h"

namespace tessaloom {

// Loads the plugin a link names and opens its page over the main catalog. It emits exactly one
// action and finishes: on success one group of four (store the plugin, select the main catalog,
// reset the plugin page's form, present that plugin's page), on any failure (a 401 included: the
// link does not sign anybody out) one unaflow::Actions::Error with the failure's text, addressed to `errorId`.
struct LoadPluginDetialsDeepLinkEffect {
    Plugin::Id id;
    std::string token;  // the signed-in user's, empty when signed out
    ::Flows::Id errorId;

    unaflow::EffectStream upstream() const;

    friend bool operator==(const LoadPluginDetialsDeepLinkEffect&, const LoadPluginDetialsDeepLinkEffect&) = default;
};

}  // namespace tessaloom
