#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the information screen is fetching a page of settings links: loading(n) from the screen's
// LoadPage for page n until that page's links or an error for it arrive, none otherwise. Its
// identifier ("InformationFlow") addresses every paging, error and alert action of the screen.
struct InformationFlow : unaflow::IdentifiableFlow<InformationFlow> {
    unaflow::PageFlow value;

    static InformationFlow initial() { return {}; }
    static InformationFlow none() { return {}; }
    static InformationFlow loading(int page) { return InformationFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const InformationFlow&, const InformationFlow&) = default;
};

}  // namespace tessaloom
