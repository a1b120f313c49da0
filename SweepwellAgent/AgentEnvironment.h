#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "SweepwellAgent/AgentPlatform.h"
#include "SweepwellAgent/FileOperations.h"
#include "SweepwellAgent/ProcessRunner.h"

namespace sweepwell {

// Everything one run of the agent takes from the system. main() fills it with the live system;
// tests inject temporary folders, a recording process runner, failing file operations and a
// fixed clock.
struct AgentEnvironment {
    // The current user's home folder; home-relative application locations are appended to it.
    std::string home;
    // The real user id, for launchd's per-user domain ("gui/<uid>").
    uid_t userId = 0;
    AgentPlatform platform;
    // The file of the running program. The agent deletes its first argument only when that
    // argument is this very file, so a run started by hand cannot delete something else.
    std::filesystem::path runningExecutable;
    ProcessRunner& processRunner;
    FileOperations& fileOperations;
    std::function<std::chrono::system_clock::time_point()> now;
    // The log: one line per step, flushed as it is written.
    std::ostream& output;

    // $HOME when set and not empty, else the home folder of the user database.
    static std::string currentHome();
    // The running program's file ("/proc/self/exe" on Linux); empty where it cannot be told.
    static std::filesystem::path currentExecutable();
};

}  // namespace sweepwell
