#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the section page is fetching a page of items: loading(n) from the page's LoadPage for
// page n until that page's items or an error for the page arrive, none otherwise. Its identifier
// ("SectionDetailsFlow") addresses every paging, error and alert action meant for the page.
struct SectionDetailsFlow : unaflow::IdentifiableFlow<SectionDetailsFlow> {
    unaflow::PageFlow value;

    static SectionDetailsFlow initial() { return {}; }
    static SectionDetailsFlow none() { return {}; }
    static SectionDetailsFlow loading(int page) { return SectionDetailsFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SectionDetailsFlow&, const SectionDetailsFlow&) = default;
};

}  // namespace tessaloom
