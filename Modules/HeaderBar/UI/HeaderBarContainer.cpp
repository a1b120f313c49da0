/*
 * Maps the application state to the header bar's props each time map() is called. Plain values,
 * such as the user and the signed-in flag, are worked out at once, while the search and profile
 * callbacks act on the store later, when the component calls them. scope() names the three parts
 * of the state that this mapping depends on.
 */
#include "Modules/HeaderBar/UI/HeaderBarContainer.h"

#include "Modules/HeaderBar/SearchQueryActions.h"
#include "Modules/Root/RootForm.h"

namespace tessaloom {

HeaderBarContainer::HeaderBarContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {
    setObjectName(QStringLiteral("headerBarContainer"));
}

unaflow::Scope<AppState> HeaderBarContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::searchForm, &AppState::userForm, &AppState::rootForm);
}

HeaderBarContainer::Props HeaderBarContainer::map(const AppState& state) const {
    const auto& store = this->store();
    const User user = state.userForm.user();
    // The search callback can outlive this call, so it holds the store weakly; text that arrives
    // once the store is gone is dropped.
    std::weak_ptr<Store> weak = store;
    auto profile = store->binding(&AppState::rootForm, RootFormFields::selectedMenuItem());
    // A token that is present but empty counts as signed out.
    return Props{
        .router = unaflow::Router<HeaderBarRoutingViews>(HeaderBarRoutingViews{store}),
        .searchQuery =
            [weak](const std::string& text) {
                if (const auto live = weak.lock()) live->dispatch(unaflow::AnyAction(searchQueryActions(text)));
            },
        .isUserLoggedIn = user.token.has_value() && !user.token->empty(),
        .user = user,
        .profileAction = [profile] { profile.set(MenuItem::Id{RootRouting::Route::userProfile()}); },
        .main = std::dynamic_pointer_cast<unaflow::MainExecutor>(store->runtime().main),
    };
}

}  // namespace tessaloom
