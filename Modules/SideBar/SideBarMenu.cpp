/*
 * Holds the side bar's entries and decides what a click on one does. An entry carries either a
 * route to select or an action of its own, and activate chooses between them. The selection itself
 * is kept by the caller and comes in as an optional identifier.
 */
#include "Modules/SideBar/SideBarMenu.h"

#include "Modules/SideBar/HelpPage.h"
#include "Platform/Localizer.h"

namespace tessaloom {

const std::vector<MenuItem>& sideBarMenuItems() {
    using AccessibilityIds::SideBar;
    using Route = RootRouting::Route;
    // The lambda runs on the first call, and the language makes that initialisation thread-safe.
    // Later calls return the same list, so its titles do not follow a change of language while the
    // program runs.
    static const std::vector<MenuItem> items = [] {
        const auto text = [](const char* key) { return platform::Localizer::localized(key); };
        return std::vector<MenuItem>{
            {text("sideBar_mainCatalog"), "iconHouse", "iconHouseFilled", Route::mainCatalog(), SideBar::buttonForMainCatalog, {}},
            {text("sideBar_titles"), "iconText", "iconTextFilled", Route::titles(), SideBar::buttonForTitles, {}},
            {text("sideBar_effects"), "iconStar", "iconStarFilled", Route::effects(), SideBar::buttonForEffects, {}},
            {text("sideBar_transactions"), "iconTransition", "iconTransitionFilled", Route::transactions(),
             SideBar::buttonForTransactions, {}},
            {text("sideBar_myLibrary"), "iconLibrary", "iconLibraryFilled", Route::myLibrary(), SideBar::buttonForMyLibrary, {}},
            {text("sideBar_information"), "iconInfo", "iconInfoFilled", Route::settings(), SideBar::buttonForInformation, {}},
            {text("sideBar_help"), "iconQuestion", "iconQuestionActive", Route::help(), SideBar::buttonForHelp,
             [] { HelpPage::open(); }},
        };
    }();
    return items;
}

bool isSelected(const MenuItem& item, const std::optional<MenuItem::Id>& selection) {
    // With no selection the answer is false for any entry.
    return selection && *selection == item.id();
}

void activate(const MenuItem& item, const std::function<void(const MenuItem::Id&)>& select) {
    if (item.customAction) {
        item.customAction();
        // Returning here keeps `select` from being called, so opening the help page leaves the
        // current screen in place.
        return;
    }
    // An empty `select` is allowed and makes the click do nothing.
    if (select) select(item.id());
}

}  // namespace tessaloom
