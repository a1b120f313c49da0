#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

// The application's one store, set once by the start-up right after it made it (the application
// object owns it; this reference does not keep it alive). Screens that a routing builds without
// arguments (the root window's routes) take it from here; everything else gets it handed in.
std::shared_ptr<unaflow::EnvironmentStore<AppState>> appStore();
// Tests and benchmarks that start several applications in one process set it again each time.
void setAppStore(std::shared_ptr<unaflow::EnvironmentStore<AppState>> store);

}  // namespace tessaloom
