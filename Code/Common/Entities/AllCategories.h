#pragma once

#include <unordered_map>

#include <tsl/ordered_set.h>

#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/PluginType.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom {

// Every category any screen has loaded, by identifier (a newer copy replaces the stored one), with
// the categories of each plugin type in the order their pages arrived. Sections and section items
// bring their categories too.
struct AllCategories {
    using Ids = tsl::ordered_set<Category::Id>;

    unaflow::CopyOnWrite<std::unordered_map<Category::Id, Category>> byId;
    unaflow::CopyOnWrite<std::unordered_map<PluginType, Ids>> byPluginType;

    static AllCategories initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AllCategories&, const AllCategories&) = default;
};

}  // namespace tessaloom
