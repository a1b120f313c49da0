#pragma once

#include <memory>

#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/runtime/Timer.h"

namespace unaflow {

// Where a store's asynchronous hand-offs run: `main` gets the coalesced state-changed notifications
// (the Qt main executor in the applications, a ManualExecutor in tests); `pool` carries the serial
// queues of the logging and of the middlewares (the application's ThreadPool, or a ManualExecutor in
// tests); `timer` serves those queues' delayed work (nullptr: Timer::shared()).
struct StoreRuntime {
    std::shared_ptr<Executor> main;
    std::shared_ptr<Executor> pool;
    std::shared_ptr<Timer> timer;
};

}  // namespace unaflow
