#pragma once

#include <ranges>

#include "UnaflowCore/store/AnyHashable.h"

namespace unaflow {

// True when an element of `collection`, taken as an identifier, equals `value` (same type and equal value: a list of texts never contains a Flows::Id).
template <std::ranges::input_range Collection>
    requires Hashable<std::ranges::range_value_t<Collection>>
bool contains(const Collection& collection, const AnyHashable& value) {
    for (const auto& element : collection) {
        if (value == element) return true;
    }
    return false;
}

}  // namespace unaflow
