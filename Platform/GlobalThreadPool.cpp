#include "Platform/GlobalThreadPool.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <QThreadPool>

namespace platform {

namespace {

// The name Qt gives the threads of a pool without a name of its own.
constexpr const char* kPooledThreadName = "Thread (pooled)";

}  // namespace

int globalThreadPoolThreadsAlive() {
    int alive = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A task that ended between the listing and the read has no name left to read.
        if (std::getline(comm, name) && name == kPooledThreadName) ++alive;
    }
    return alive;
}

bool endGlobalThreadPool(std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    // Waits for the jobs, then wakes the idle threads, waits until each has finished and deletes it.
    auto* pool = QThreadPool::globalInstance();
    if (!pool->waitForDone(static_cast<int>(limit.count()))) return false;
    // The threads have finished running but may still be releasing their data; the system lists a
    // thread until that is done.
    while (globalThreadPoolThreadsAlive() > 0) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace platform
