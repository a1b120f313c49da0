#pragma once

#include <unordered_map>

#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Catalog/SettingsLink.h"
#include "Code/Common/Models/Section.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Every section item any screen has loaded, by identifier. The action's own `id` is not looked at, so
// a load on any screen fills it; a later copy of an item replaces the stored one. Never cleared as a
// whole (signing out keeps it).
struct AllSectionItems {
    std::unordered_map<SectionItem::Id, SectionItem> byId;

    static AllSectionItems initial() { return {}; }
    // Also takes the items of loaded sections, in section order.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AllSectionItems&, const AllSectionItems&) = default;
};

// The links of the information screen, by identifier; the same rules as AllSectionItems.
struct AllSettingsLinks {
    std::unordered_map<SettingsLink::Id, SettingsLink> byId;

    static AllSettingsLinks initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AllSettingsLinks&, const AllSettingsLinks&) = default;
};

}  // namespace tessaloom
