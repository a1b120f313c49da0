#pragma once

#include <memory>
#include <optional>
#include <string>

#include "BaseKit/EquatableNoop.h"
#include "Code/Common/Models/MainCatalogRouting.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

struct AppState;

}  // namespace tessaloom

// The actions of the root window, search and deep links.
namespace tessaloom::Actions {

struct OpenMainCatalog {
    friend bool operator==(const OpenMainCatalog&, const OpenMainCatalog&) = default;
};

struct OpenLibrary {
    friend bool operator==(const OpenLibrary&, const OpenLibrary&) = default;
};

struct UpdateSearchQuery {
    unaflow::AnyHashable id;
    std::string value;
    std::string description() const {
        return unaflow::RecordDescription("UpdateSearchQuery").field("id", id).field("value", value).str();
    }
    friend bool operator==(const UpdateSearchQuery&, const UpdateSearchQuery&) = default;
};

// Compares only `url`. The store is a non-owning handle: an action may sit in a log queue or a
// test's recording long after the store is gone, and must never keep it alive.
struct HandleDeepLink {
    basekit::EquatableNoop<std::weak_ptr<unaflow::EnvironmentStore<AppState>>> envStore;
    std::string url;
    std::string description() const { return unaflow::RecordDescription("HandleDeepLink").field("url", url).str(); }
    friend bool operator==(const HandleDeepLink&, const HandleDeepLink&) = default;
};

struct UpdateMainCatalogRouting {
    std::optional<MainCatalogRouting::Route> presentRoute;
    std::string description() const {
        return unaflow::RecordDescription("UpdateMainCatalogRouting").field("presentRoute", presentRoute).str();
    }
    friend bool operator==(const UpdateMainCatalogRouting&, const UpdateMainCatalogRouting&) = default;
};

struct OpenPluginDetailsFromDeepLink {
    Plugin::Id id;
    std::string description() const {
        return unaflow::RecordDescription("OpenPluginDetailsFromDeepLink").field("id", id).str();
    }
    friend bool operator==(const OpenPluginDetailsFromDeepLink&, const OpenPluginDetailsFromDeepLink&) = default;
};

}  // namespace tessaloom::Actions
