#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the search screen is fetching a page of categories: loading(n) from the list's LoadPage for page n until
// that page's categories or an error for the list arrive, none otherwise. Its identifier ("SearchCategoriesFlow")
// addresses every paging, error and alert action meant for the list.
struct SearchCategoriesFlow : unaflow::IdentifiableFlow<SearchCategoriesFlow> {
    unaflow::PageFlow value;

    static SearchCategoriesFlow initial() { return {}; }
    static SearchCategoriesFlow none() { return {}; }
    static SearchCategoriesFlow loading(int page) { return SearchCategoriesFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SearchCategoriesFlow&, const SearchCategoriesFlow&) = default;
};

}  // namespace tessaloom
