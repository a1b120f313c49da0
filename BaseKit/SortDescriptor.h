#pragma once

#include <string>
#include <utility>

namespace basekit {

// Sorting by a named key, as a comparator. `byId` compares the elements' `id` members.
struct SortDescriptor {
    std::string key;
    bool ascending = true;

    static SortDescriptor byId(bool asending) { return SortDescriptor{"id", asending}; }

    // For the "id" key: true when `a` goes before `b`.
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return ascending ? a.id < b.id : b.id < a.id;
    }

    bool operator==(const SortDescriptor&) const = default;
};

}  // namespace basekit
