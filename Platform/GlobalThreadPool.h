#pragma once

#include <chrono>

namespace platform {

// Ends the threads of Qt's global thread pool and waits until the system no longer lists any of
// them; true when they are gone within `limit`. Called at the end of main(), after the last paint.
//
// Qt draws large areas and scales images on that pool. Left alone, its threads end while the process
// exits: the pool deletes each one as soon as it has run its last job, but the thread releases its
// own data only a moment later, as it goes, and Qt removes the slot that data is released from when
// its library unloads. A thread descheduled in between keeps its data for ever, and the leak check of
// a sanitizer build reports it (at random, on a busy machine).
bool endGlobalThreadPool(std::chrono::milliseconds limit = std::chrono::seconds(5));

// How many of the global pool's threads the system lists for this process right now.
int globalThreadPoolThreadsAlive();

}  // namespace platform
