#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Modules/Root/MenuItem.h"

namespace tessaloom {

// The side bar's seven entries, in order. Built once, the first time it is asked for, with the
// titles of the localisation table at that moment. The information entry selects `settings`, and
// the help entry opens the help page instead of selecting its route.
const std::vector<MenuItem>& sideBarMenuItems();

// Whether `item` is the selected one: the identity texts of the two routes are equal.
bool isSelected(const MenuItem& item, const std::optional<MenuItem::Id>& selection);

// A click on `item`: runs its own action if it has one (the selection stays as it is), otherwise
// writes its identifier through `select`, also when it is selected already.
void activate(const MenuItem& item, const std::function<void(const MenuItem::Id&)>& select);

}  // namespace tessaloom
