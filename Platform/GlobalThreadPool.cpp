#include "Platform/GlobalThreadPool.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <QString>
#include <QThreadPool>

namespace platform {

namespace {

// At most 15 characters: the system keeps no more of a thread's name.
constexpr const char* kGlobalPoolThreadName = "Qt global pool";

}  // namespace

void nameGlobalThreadPool() { QThreadPool::globalInstance()->setObjectName(QString::fromUtf8(kGlobalPoolThreadName)); }

int globalThreadPoolThreadsAlive() {
    int alive = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread that ended between the listing and the read has no name left to read.
        if (std::getline(comm, name) && name == kGlobalPoolThreadName) ++alive;
    }
    return alive;
}

bool endGlobalThreadPool(std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    // Waits for the jobs, then wakes the idle threads, waits until each has finished and deletes it.
    if (!QThreadPool::globalInstance()->waitForDone(static_cast<int>(limit.count()))) return false;
    // Finished threads may still be releasing their data; the system lists a thread until it is gone.
    while (globalThreadPoolThreadsAlive() > 0) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace platform
