/*
 * Answers the gallery's page requests by fetching previews and turning the outcome into actions.
 * reduce filters the requests and reports a missing section; the rest go to the page runner, which
 * reads the section and page from the form through the constructor's two lambdas. For a request it
 * starts, the runner gets a LoadPluginPreviewsEffect whose stream yields the loaded items or an
 * error.
 */
#include "Modules/MediaGallery/MediaGalleryMiddleware.h"

#include <utility>

#include "API/clients/PluginPreviewAPIClient.h"
#include "Code/Common/Models/PluginPreview.h"
#include "Modules/MediaGallery/MediaGalleryFlow.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream MediaGalleryMiddleware::LoadPluginPreviewsEffect::upstream() const {
    // Both handlers copy errorId because they can run after this effect object is gone.
    return unaflow::eraseToEffectable(
        api::PluginPreviewAPIClient::loadSectionDetailsPublisher(id.value, token, page, perPage),
        [errorId = errorId](const std::vector<api::PluginPreviewStorable>& records) {
            std::vector<PluginPreview> previews;
            previews.reserve(records.size());
            for (const auto& record : records) previews.push_back(PluginPreview::fromStorable(record));
            return unaflow::ActionGroup{unaflow::Actions::DidLoadItems<PluginPreview>(std::move(previews), errorId, true)};
        },
        [errorId = errorId](const std::exception_ptr& error) {
            return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
        });
}

// The first lambda supplies the section and the second the page, which together make up the
// runner's key.
MediaGalleryMiddleware::MediaGalleryMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                               std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      pages_(MediaGalleryFlow::id(), Cancelation::loadPluginPreviews, 1,
             [](const AppState& state) -> Parameters { return state.mediaGalleryForm.id; },
             [](const AppState& state) -> std::optional<int> {
                 const auto& paginator = state.mediaGalleryForm.paginator;
                 // A page number is given only while the paginator is loading; otherwise there is
                 // no current page.
                 if (!paginator.isLoading()) return std::nullopt;
                 return paginator.page().pageNumber();
             }) {}

std::vector<std::type_index> MediaGalleryMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage>();
}

std::string MediaGalleryMiddleware::token(const AppState& state) { return state.userForm.user().token.value_or(""); }

void MediaGalleryMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    const auto* load = action.as<unaflow::Actions::LoadPage>();
    // LoadPage is shared by other paged screens, so the identifier decides whether this one is
    // meant.
    if (load == nullptr || load->id != MediaGalleryFlow::id()) return;
    // Checked before the runner is involved, so without a section no request starts.
    if (!state.mediaGalleryForm.id) {
        // The store may already be gone, in which case the error is dropped.
        if (const auto store = this->store()) {
            store->dispatch(unaflow::AnyAction(
                unaflow::Actions::Error(std::string("There is no plugin preview section id"), MediaGalleryFlow::id())));
        }
        return;
    }
    const std::string userToken = token(state);
    pages_.handle(*this, action, state, [&](const auto& key) {
        // Dereferencing the key's parameters relies on the section check above, as they are the
        // form's section id.
        return LoadPluginPreviewsEffect{*key.parameters, userToken, key.page, perPage, MediaGalleryFlow::id()};
    });
}

}  // namespace tessaloom
