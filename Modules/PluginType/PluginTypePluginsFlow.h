#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the plugin type screen is fetching a page of plugins: loading(n) from the list's LoadPage for page n until
// that page's plugins or an error for the list arrive, none otherwise. Its identifier ("PluginTypePluginsFlow")
// addresses every paging, error and alert action meant for the list.
struct PluginTypePluginsFlow : unaflow::IdentifiableFlow<PluginTypePluginsFlow> {
    unaflow::PageFlow value;

    static PluginTypePluginsFlow initial() { return {}; }
    static PluginTypePluginsFlow none() { return {}; }
    static PluginTypePluginsFlow loading(int page) { return PluginTypePluginsFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const PluginTypePluginsFlow&, const PluginTypePluginsFlow&) = default;
};

}  // namespace tessaloom
