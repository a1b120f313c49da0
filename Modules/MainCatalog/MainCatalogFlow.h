#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the main catalog is fetching a page of sections: loading(n) from the catalog's LoadPage for
// page n until that page's sections or an error for the catalog arrive, none otherwise. Its identifier
// ("MainCatalogFlow") addresses every paging, error and alert action meant for the catalog.
struct MainCatalogFlow : unaflow::IdentifiableFlow<MainCatalogFlow> {
    unaflow::PageFlow value;

    static MainCatalogFlow initial() { return {}; }
    static MainCatalogFlow none() { return {}; }
    static MainCatalogFlow loading(int page) { return MainCatalogFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const MainCatalogFlow&, const MainCatalogFlow&) = default;
};

}  // namespace tessaloom
