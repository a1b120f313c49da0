#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the plugin type screen is fetching a page of categories: loading(n) from the list's LoadPage for page n until
// that page's categories or an error for the list arrive, none otherwise. Its identifier ("PluginTypeCategoriesFlow")
// addresses every paging, error and alert action meant for the list.
struct PluginTypeCategoriesFlow : unaflow::IdentifiableFlow<PluginTypeCategoriesFlow> {
    unaflow::PageFlow value;

    static PluginTypeCategoriesFlow initial() { return {}; }
    static PluginTypeCategoriesFlow none() { return {}; }
    static PluginTypeCategoriesFlow loading(int page) { return PluginTypeCategoriesFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const PluginTypeCategoriesFlow&, const PluginTypeCategoriesFlow&) = default;
};

}  // namespace tessaloom
