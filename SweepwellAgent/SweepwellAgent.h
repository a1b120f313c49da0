#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "SweepwellAgent/AgentEnvironment.h"

// The clean-up agent. The service manager starts it at login and whenever one of the
// application's install locations changes. While the application is installed it does nothing.
// Once it is gone, one run deletes the plugins listed in the install manifest and the manifest;
// the next run (no manifest) unregisters the agent and deletes its registration, its build stamp
// and its own executable.
namespace sweepwell {

// One run of the agent over `arguments` (the whole command line, program path first).
// Returns the exit status: 1 when --manifest, --app-support or --plist is missing, else 0.
// Everything it reports goes to environment.output as log lines; failures of deletions and of the
// service-manager tool are logged or ignored, never thrown.
int runAgent(const std::vector<std::string>& arguments, AgentEnvironment& environment);

// Writes "[<time as YYYY-MM-DDTHH:MM:SSZ in UTC>] <message>\n" and flushes: under the service
// manager the output is a file that must hold every line even if the run ends abruptly.
void logLine(std::ostream& output, std::chrono::system_clock::time_point time, std::string_view message);

// The argument after the first one equal to `name` (exact and case-sensitive; the program path is
// searched too), or none when `name` does not occur or its first occurrence is the last argument.
std::optional<std::string> argumentValue(const std::vector<std::string>& arguments, std::string_view name);

}  // namespace sweepwell
