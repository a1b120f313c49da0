#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the category page is fetching a page of plugins: loading(n) from the page's LoadPage for
// page n until that page's plugins or an error for the page arrive, none otherwise. Its identifier
// ("CategoryDetailsFlow") addresses every paging, error and alert action meant for the page.
struct CategoryDetailsFlow : unaflow::IdentifiableFlow<CategoryDetailsFlow> {
    unaflow::PageFlow value;

    static CategoryDetailsFlow initial() { return {}; }
    static CategoryDetailsFlow none() { return {}; }
    static CategoryDetailsFlow loading(int page) { return CategoryDetailsFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const CategoryDetailsFlow&, const CategoryDetailsFlow&) = default;
};

}  // namespace tessaloom
