#pragma once

#include <filesystem>

namespace platform {

// Where the clean-up agent and what it reads live; the same values go into its three options.
struct AgentFiles {
    std::filesystem::path agent;          // <support>/SweepwellAgent
    std::filesystem::path manifest;       // <support>/installed_plugins.txt
    std::filesystem::path supportFolder;  // <support>
};

}  // namespace platform
