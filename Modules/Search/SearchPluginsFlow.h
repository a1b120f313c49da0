#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the search screen is fetching a page of plugins: loading(n) from the list's LoadPage for page n until
// that page's plugins or an error for the list arrive, none otherwise. Its identifier ("SearchPluginsFlow")
// addresses every paging, error and alert action meant for the list.
struct SearchPluginsFlow : unaflow::IdentifiableFlow<SearchPluginsFlow> {
    unaflow::PageFlow value;

    static SearchPluginsFlow initial() { return {}; }
    static SearchPluginsFlow none() { return {}; }
    static SearchPluginsFlow loading(int page) { return SearchPluginsFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SearchPluginsFlow&, const SearchPluginsFlow&) = default;
};

}  // namespace tessaloom
