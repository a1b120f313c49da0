#pragma once

#include <chrono>

namespace platform {

// Qt's global thread pool at the end of main(). Qt draws large areas and scales images on that pool,
// and the pool's threads otherwise end while the process exits: the pool deletes each one as soon as
// it has run its last job, but the thread releases its own data only a moment later, as it goes,
// while the exit goes on unloading Qt. A thread descheduled in between keeps its data for ever, and
// the leak check of a sanitizer build reports it (at random, on a busy machine).

// Gives the global pool's threads a name of their own ("Qt global pool"), so that the system's list
// of this process's threads tells them from those of Qt's other pools (host name lookups, for one).
// Called at the start of main(), before anything paints.
void nameGlobalThreadPool();

// Waits for the global pool's jobs, ends its threads and waits until the system no longer lists any
// of them; false when that takes longer than `limit`. Called at the end of main(), after the last
// paint.
bool endGlobalThreadPool(std::chrono::milliseconds limit = std::chrono::seconds(5));

// How many threads of the named global pool the system lists for this process right now.
int globalThreadPoolThreadsAlive();

}  // namespace platform
