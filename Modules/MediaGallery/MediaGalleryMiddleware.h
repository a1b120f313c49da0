#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Code/Common/Models/PluginPreviewSection.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Loads the media gallery's previews page by page: on the gallery's LoadPage it fetches that page of
// the form's section and answers with DidLoadItems<PluginPreview> for the gallery (the backend's order
// kept), or with one unaflow::Actions::Error for the gallery on any failure, a 401 included (the gallery
// does not sign the user out). Without a section in the form it reports "There is no plugin preview
// section id" and asks the backend nothing.
//
// Requests run through the shared page runner, keyed by (section, page) as the form holds them when
// the request starts. A request for page 1 cancels the one still running; a later page while one runs
// starts nothing. A result or error reaches the store only while the form still stands on its key:
// one that arrives after another section was opened, or after the gallery closed and reset its form,
// is dropped, so a gallery never shows another section's previews.
class MediaGalleryMiddleware : public unaflow::BaseMiddleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    enum class Cancelation { loadPluginPreviews };

    static constexpr int perPage = 25;

    // One page of a section's previews through the preview client: DidLoadItems<PluginPreview> with
    // `errorId` as its identifier, or an error for it.
    struct LoadPluginPreviewsEffect {
        PluginPreviewSection::Id id;
        std::string token;
        int page = 1;
        int perPage = MediaGalleryMiddleware::perPage;
        unaflow::AnyHashable errorId;
        unaflow::EffectStream upstream() const;
    };

    MediaGalleryMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // LoadPage alone; only the gallery's own is acted on.
    std::vector<std::type_index> actionTypes() const override;

    // The signed-in user's token, or "" when there is none.
    static std::string token(const AppState& state);

private:
    using Parameters = std::optional<PluginPreviewSection::Id>;

    unaflow::PageRequestRunner<AppState, Parameters> pages_;
};

}  // namespace tessaloom
