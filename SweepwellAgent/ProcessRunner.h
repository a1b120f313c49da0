#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sweepwell {

// Runs an external tool and waits for it. The agent's only way to start a process, so tests can
// record the calls instead of touching the real service manager.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Runs `tool` with `arguments` (not counting the program name) and waits until it exits.
    // Returns its exit status, or -1 when it could not be started, did not exit normally, or was
    // killed because it outlived the runner's time-out (where the runner has one).
    virtual int run(const std::filesystem::path& tool, const std::vector<std::string>& arguments) = 0;
};

}  // namespace sweepwell
