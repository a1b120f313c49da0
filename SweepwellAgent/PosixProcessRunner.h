#pragma once

#include <chrono>
#include <optional>

#include "SweepwellAgent/ProcessRunner.h"

namespace sweepwell {

// posix_spawn + waitpid. The child reads nothing and writes nowhere (/dev/null on all three
// standard streams): the agent's standard output is its log, and it writes nothing to standard error.
//
// With a time-out, a tool still running when it expires is killed together with everything it
// started (it runs in a process group of its own), reaped, and the run gives -1: a hung service
// manager must not hold its caller forever. The agent itself waits without a time-out.
class PosixProcessRunner final : public ProcessRunner {
public:
    PosixProcessRunner() = default;
    explicit PosixProcessRunner(std::optional<std::chrono::milliseconds> timeout) : timeout_(timeout) {}

    int run(const std::filesystem::path& tool, const std::vector<std::string>& arguments) override;

private:
    std::optional<std::chrono::milliseconds> timeout_;
};

}  // namespace sweepwell
