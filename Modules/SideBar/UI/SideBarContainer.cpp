/*
 * Turns the root form's state into the side bar's props. The scope names that form, and the
 * mapping pairs the selection of the given state with a binding that writes a new one back to the
 * store.
 */
#include "Modules/SideBar/UI/SideBarContainer.h"

#include "Modules/Root/RootForm.h"
#include "Modules/SideBar/HelpPage.h"
#include "Modules/SideBar/SideBarMenu.h"

namespace tessaloom {

SideBarContainer::SideBarContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {
    setObjectName(QStringLiteral("sideBarContainer"));
}

unaflow::Scope<AppState> SideBarContainer::scope() const { return unaflow::Scope<AppState>::of(&AppState::rootForm); }

SideBarContainer::Props SideBarContainer::map(const AppState& state) const {
    auto selection = store()->binding(&AppState::rootForm, RootFormFields::selectedMenuItem());
    // Help counts as available only while HelpPage has an address, which is looked up again on
    // each mapping.
    return Props{
        .items = sideBarMenuItems(),
        .selectedMenuItem = state.rootForm.selectedMenuItem,
        .selectMenuItem = [selection](const MenuItem::Id& id) { selection.set(id); },
        .isHelpAvailable = HelpPage::address().has_value(),
    };
}

}  // namespace tessaloom
