#include "Modules/Root/AppStore.h"

#include <mutex>
#include <utility>

namespace tessaloom {
namespace {

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

// Weak: the application object owns the store and ends it before the process's statics go.
std::weak_ptr<unaflow::EnvironmentStore<AppState>>& stored() {
    static std::weak_ptr<unaflow::EnvironmentStore<AppState>> store;
    return store;
}

}  // namespace

std::shared_ptr<unaflow::EnvironmentStore<AppState>> appStore() {
    const std::lock_guard lock(storeMutex());
    return stored().lock();
}

void setAppStore(std::shared_ptr<unaflow::EnvironmentStore<AppState>> store) {
    const std::lock_guard lock(storeMutex());
    stored() = std::move(store);
}

}  // namespace tessaloom
