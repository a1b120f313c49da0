#pragma once

#include <optional>

#include "Modules/Root/MenuItem.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the root window remembers: the selected screen, the screen to return to when the search
// text is cleared (`reservedMenuItem`), the window-wide alert and whether the captions tool fills
// the window.
//
// Selecting a screen also reserves it, except a search: a search selection keeps the reservation,
// so clearing the search text returns to the screen the search started from. The rule holds for
// the reducer and for field updates of `selectedMenuItem` (RootFormFields::selectedMenuItem).
struct RootForm {
    unaflow::AlertBuilder::AlertStatus alert;
    std::optional<MenuItem::Id> selectedMenuItem = MenuItem::Id{RootRouting::Route::mainCatalog()};
    std::optional<MenuItem::Id> reservedMenuItem = MenuItem::Id{RootRouting::Route::mainCatalog()};
    bool isCaptionsPresented = false;

    // The identifier under which the header bar's search field reports its text.
    static constexpr const char* searchFormId = "SearchForm";

    static RootForm initial() { return {}; }

    // Sets `selectedMenuItem` and, unless it is a search, `reservedMenuItem`.
    void select(std::optional<MenuItem::Id> item);

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const RootForm&, const RootForm&) = default;
};

// The paths other screens write through field updates.
namespace RootFormFields {
// Writes through RootForm::select, so the reservation follows.
unaflow::FieldPath<RootForm, std::optional<MenuItem::Id>> selectedMenuItem();
inline auto alert() { return UNAFLOW_FIELD(RootForm, alert); }
inline auto isCaptionsPresented() { return UNAFLOW_FIELD(RootForm, isCaptionsPresented); }
}  // namespace RootFormFields

}  // namespace tessaloom
