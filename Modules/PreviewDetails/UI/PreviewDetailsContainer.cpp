/*
 * Feeds one stored preview to its component. The lookup by identifier serves both the props and
 * the analytics event, so the two agree on what counts as stored.
 */
#include "Modules/PreviewDetails/UI/PreviewDetailsContainer.h"

#include "Code/Common/Actions/AnalyticsActions.h"

namespace tessaloom {

namespace {

// Returns a copy, so the result does not depend on the state object staying alive; an unknown
// identifier gives nothing.
std::optional<PluginPreview> storedPreview(const AppState& state, PluginPreview::Id id) {
    const auto& previews = *state.allPluginPreviews.byId;
    const auto found = previews.find(id);
    if (found == previews.end()) return std::nullopt;
    return found->second;
}

}  // namespace

PreviewDetailsContainer::PreviewDetailsContainer(std::shared_ptr<Store> store, PluginPreview::Id id,
                                                 std::function<void()> dismiss, QWidget* parent)
    : Container(std::move(store), parent), id_(id), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("previewDetailsContainer"));
}

// Has to cover what map reads from the state, which is allPluginPreviews alone; if map reads
// another member, add it here too.
unaflow::Scope<AppState> PreviewDetailsContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::allPluginPreviews);
}

PreviewDetailsContainer::Props PreviewDetailsContainer::map(const AppState& state) const {
    return Props{
        .preview = storedPreview(state, id_),
        .dismissAction = dismiss_,
        .router = unaflow::Router<PreviewDetailsRoutingViews>(),
    };
}

void PreviewDetailsContainer::onContainerDidLoad(Store& store) {
    const auto preview = storedPreview(*store.state(), id_);
    if (!preview) return;
    store.dispatch(unaflow::AnyAction(Actions::ApluginPreviewOpened{preview->id, preview->name}));
}

}  // namespace tessaloom
