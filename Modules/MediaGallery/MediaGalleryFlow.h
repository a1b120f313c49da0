#pragma once

#include <optional>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the media gallery is fetching a page of previews: loading(n) from the gallery's LoadPage for
// page n until that page's previews or an error for the gallery arrive, none otherwise. The screen asks
// for another page only while it is none. Its identifier ("MediaGalleryFlow") addresses every paging,
// error and alert action meant for the gallery.
struct MediaGalleryFlow : unaflow::IdentifiableFlow<MediaGalleryFlow> {
    unaflow::PageFlow value;

    static MediaGalleryFlow initial() { return {}; }
    static MediaGalleryFlow none() { return {}; }
    static MediaGalleryFlow loading(int page) { return MediaGalleryFlow{{}, unaflow::PageFlow::loading(page)}; }

    bool isNone() const { return value.isNone(); }
    std::optional<int> loadingPage() const { return value.loadingPage; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const MediaGalleryFlow&, const MediaGalleryFlow&) = default;
};

}  // namespace tessaloom
