#include "Modules/SideBar/UI/SideBarContainer.h"

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/SideBar.h"
#include "Modules/Root/RootForm.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::SideBar;
using Route = RootRouting::Route;

SideBarContainer::SideBarContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {}

std::vector<SideBarComponent::Item> SideBarContainer::items() {
    const auto text = [](const char* key) { return platform::Localizer::localized(key); };
    return {
        {"Main catalog", Route::mainCatalog(), AccessibilityIds::elementValue(SideBar::buttonForMainCatalog)},
        {text("sideBar_titles"), Route::titles(), AccessibilityIds::elementValue(SideBar::buttonForTitles)},
        {text("sideBar_effects"), Route::effects(), AccessibilityIds::elementValue(SideBar::buttonForEffects)},
        {text("sideBar_transactions"), Route::transactions(), AccessibilityIds::elementValue(SideBar::buttonForTransactions)},
        {"My library", Route::myLibrary(), AccessibilityIds::elementValue(SideBar::buttonForMyLibrary)},
        {"Information", Route::settings(), AccessibilityIds::elementValue(SideBar::buttonForInformation)},
        {"Help", Route::help(), AccessibilityIds::elementValue(SideBar::buttonForHelp)},
    };
}

unaflow::Scope<AppState> SideBarContainer::scope() const { return unaflow::Scope<AppState>::of(&AppState::rootForm); }

SideBarContainer::Props SideBarContainer::map(const AppState& state) const {
    Props props;
    props.items = items();
    if (state.rootForm.selectedMenuItem) props.selectedRouteId = state.rootForm.selectedMenuItem->value.id();
    auto selection = store()->binding(&AppState::rootForm, RootFormFields::selectedMenuItem());
    props.select = [selection](const Route& route) { selection.set(MenuItem::Id{route}); };
    return props;
}

}  // namespace tessaloom
