#pragma once

#include <unordered_map>

#include "Code/Common/Models/Section.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom {

// Every catalog section any screen has loaded, by identifier; a newer copy replaces the stored one.
struct AllSections {
    unaflow::CopyOnWrite<std::unordered_map<Section::Id, Section>> byId;

    static AllSections initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AllSections&, const AllSections&) = default;
};

}  // namespace tessaloom
