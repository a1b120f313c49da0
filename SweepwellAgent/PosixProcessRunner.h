#pragma once

#include "SweepwellAgent/ProcessRunner.h"

namespace sweepwell {

// posix_spawn + waitpid. The child reads nothing and writes nowhere (/dev/null on all three
// standard streams): the agent's standard output is its log, and it writes nothing to standard error.
class PosixProcessRunner final : public ProcessRunner {
public:
    int run(const std::filesystem::path& tool, const std::vector<std::string>& arguments) override;
};

}  // namespace sweepwell
