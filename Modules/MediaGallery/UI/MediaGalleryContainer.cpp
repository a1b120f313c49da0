/*
 * Feeds the gallery component from the store for one section and turns its callbacks into actions.
 * map builds the props from the state, the two lifecycle hooks start the first page and reset the
 * form, and the grid's end leads to loadNewPageIfNeeded. That method reads the store's current
 * state and not the props, so its decision does not rest on an older snapshot.
 */
#include "Modules/MediaGallery/UI/MediaGalleryContainer.h"

#include <QPointer>

#include "Modules/MediaGallery/MediaGalleryFlow.h"
#include "Modules/MediaGallery/MediaGalleryForm.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

MediaGalleryContainer::MediaGalleryContainer(std::shared_ptr<Store> store, PluginPreviewSection::Id id,
                                             std::function<void()> dismiss, QWidget* parent)
    : Container(std::move(store), parent), id_(id), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("mediaGalleryContainer"));
}

// Anything further that map starts to read from the state has to be listed here as well, or the
// container does not follow it.
unaflow::Scope<AppState> MediaGalleryContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::allPluginPreviewSections, &AppState::allPluginPreviews,
                                        &AppState::mediaGalleryForm, &AppState::mediaGalleryFlow);
}

MediaGalleryContainer::Props MediaGalleryContainer::map(const AppState& state) const {
    const auto& sections = *state.allPluginPreviewSections.byId;
    const auto section = sections.find(id_);
    const auto& previews = *state.allPluginPreviews.byId;
    // The paginator gives the order and the identifiers, the stored previews give the values. For
    // identifiers 3, 1, 2 with no entry for 1, the grid gets previews 3 and 2.
    std::vector<PluginPreview> items;
    items.reserve(state.mediaGalleryForm.paginator.items().size());
    for (const auto& id : state.mediaGalleryForm.paginator.items()) {
        // Both are filled by the same loaded-items action; an identifier without an entry is skipped.
        if (const auto found = previews.find(id); found != previews.end()) items.push_back(found->second);
    }
    // The component keeps a copy of the props, callbacks included. Weak references keep that copy
    // from holding the store alive and turn the callback into a no-op once the store or this
    // container is gone.
    const std::weak_ptr<Store> weak = store();
    return Props{
        .name = section != sections.end() ? section->second.name : std::string(),
        .items = std::move(items),
        .loadMoreAction =
            [self = QPointer<const MediaGalleryContainer>(this), weak] {
                if (const auto alive = weak.lock(); alive && self) self->loadNewPageIfNeeded(*alive);
            },
        .dismissAction = dismiss_,
        .alertStatus = store()->binding(&AppState::mediaGalleryForm, MediaGalleryFormFields::alert()),
        .router = unaflow::Router<MediaGalleryRoutingViews>(),
        .main = store()->runtime().main,
        .alertStatusValue = state.mediaGalleryForm.alert,
    };
}

void MediaGalleryContainer::loadNewPageIfNeeded(Store& store) const {
    const auto state = store.state();
    const auto page = state->mediaGalleryForm.nextPage(state->mediaGalleryFlow);
    if (!page) return;
    store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, MediaGalleryFlow::id())));
}

void MediaGalleryContainer::onContainerDidLoad(Store& store) {
    // LoadPage names only the page and the flow, so the section has to reach the form separately;
    // it is listed first for that reason.
    store.dispatch(unaflow::AnyAction(unaflow::ActionGroup{
        unaflow::Actions::UpdateFormField(MediaGalleryFormFields::id(), std::optional<PluginPreviewSection::Id>(id_)),
        unaflow::Actions::LoadPage(1, MediaGalleryFlow::id())}));
}

// The destructor calls disappear() in this class's own body because a call made later, from a base
// class destructor, could no longer reach this override.
void MediaGalleryContainer::onContainerDisappear(Store& store) {
    store.dispatch(unaflow::AnyAction(unaflow::ActionGroup{unaflow::Actions::ResetForm<MediaGalleryForm>{}}));
}

}  // namespace tessaloom
