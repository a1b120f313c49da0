#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "SweepwellAgent/AgentEnvironment.h"
#include "SweepwellAgent/AgentPlatform.h"
#include "SweepwellAgent/PosixProcessRunner.h"
#include "SweepwellAgent/SweepwellAgent.h"
#include "SweepwellAgent/SystemFileOperations.h"

// SWEEPWELL_SERVICE_TOOL, SWEEPWELL_INSTALLED_DATA_LOCATION and SWEEPWELL_SYSTEM_ROOT come from
// the build (SweepwellAgent/CMakeLists.txt). They are compiled in so that nothing in the
// environment of a run can point the agent at another tool or other locations.

int main(int argc, char* argv[]) {
    // A log pipe closed under the agent must not end the run with a signal: the exit status is
    // always 0 or 1.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> arguments(argv, argv + argc);

    sweepwell::AgentPlatform platform =
        sweepwell::AgentPlatform::current(SWEEPWELL_SERVICE_TOOL, SWEEPWELL_INSTALLED_DATA_LOCATION);
    // Empty in the installed agent; the test build moves the system-wide locations into its
    // build folder, so its runs never depend on what is installed on the machine.
    const std::string systemRoot = SWEEPWELL_SYSTEM_ROOT;
    for (auto& location : platform.applicationLocations) {
        if (!location.underHome) location.path = systemRoot + location.path;
    }

    sweepwell::PosixProcessRunner processRunner;
    sweepwell::SystemFileOperations fileOperations;
    sweepwell::AgentEnvironment environment{
        .home = sweepwell::AgentEnvironment::currentHome(),
        .userId = getuid(),
        .platform = platform,
        .runningExecutable = sweepwell::AgentEnvironment::currentExecutable(),
        .processRunner = processRunner,
        .fileOperations = fileOperations,
        .now = [] { return std::chrono::system_clock::now(); },
        .output = std::cout,
    };
    try {
        return sweepwell::runAgent(arguments, environment);
    } catch (...) {
        // Only running out of memory gets here; never report it as a finished clean-up.
        return 1;
    }
}
