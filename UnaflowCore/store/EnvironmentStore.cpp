/*
 * Keeps a per-thread list of stores being reduced, which ReductionMark fills and empties by scope,
 * so a nested dispatch queues instead of relocking.
 */
#include "UnaflowCore/store/EnvironmentStore.h"

#include <algorithm>
#include <vector>

namespace unaflow::detail {

namespace {

std::vector<const void*>& storesReducingOnThisThread() {
    thread_local std::vector<const void*> stores;
    return stores;
}

}  // namespace

bool isReducingOnThisThread(const void* store) noexcept {
    const auto& stores = storesReducingOnThisThread();
    return std::find(stores.begin(), stores.end(), store) != stores.end();
}

ReductionMark::ReductionMark(const void* store) : store_(store) { storesReducingOnThisThread().push_back(store); }

ReductionMark::~ReductionMark() {
    auto& stores = storesReducingOnThisThread();
    const auto it = std::find(stores.rbegin(), stores.rend(), store_);
    // Drops the newest mark of this store: in [A, B, A] the reverse search stops at the last A,
    // and next(it).base() is its forward position, index 2.
    if (it != stores.rend()) stores.erase(std::next(it).base());
}

}  // namespace unaflow::detail
